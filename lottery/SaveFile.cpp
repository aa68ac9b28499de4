#include "lottery/SaveFile.h"

#include "platform/Errors.h"
#include "platform/Platform.h"

#include <QFile>
#include <QSaveFile>

using platform::Raise;

namespace savefile {
namespace {

// Fixed part of the file: DrawCount, four array headers, Money, BarSpeed,
// BonusWait, SoundOn, EndingState, the length of MoneyCheck and ChatIndex.
constexpr qsizetype kFixedBytes = 2 + 4 * 2 + 4 + 2 + 2 + 1 + 1 + 2 + 2;
// Least bytes of one round: its numbers, best hits, winnings and date length.
constexpr qsizetype kRoundBytes = 5 + 1 + 4 + 2;

class Writer {
public:
    explicit Writer(qsizetype reserve) { bytes_.reserve(reserve); }

    void u8(uint8_t v) { bytes_.append(static_cast<char>(v)); }
    void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
    void u16(uint16_t v) {
        u8(static_cast<uint8_t>(v & 0xFF));
        u8(static_cast<uint8_t>(v >> 8));
    }
    void i32(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8)
            u8(static_cast<uint8_t>((u >> shift) & 0xFF));
    }
    void text(const QString& s) {
        const QByteArray utf8 = s.toUtf8();
        u16(platform::Checked<uint16_t>(utf8.size()));
        bytes_.append(utf8);
    }
    QByteArray take() { return std::move(bytes_); }

private:
    QByteArray bytes_;
};

class Reader {
public:
    explicit Reader(QByteArrayView bytes) : bytes_(bytes) {}

    qsizetype remaining() const { return bytes_.size() - pos_; }
    // Raises "past end of file" unless n more bytes are there.
    void need(qsizetype n) const {
        if (n < 0 || remaining() < n)
            Raise(platform::ErrPastEndOfFile);
    }
    uint8_t u8() {
        need(1);
        return static_cast<uint8_t>(bytes_[pos_++]);
    }
    uint16_t u16() {
        need(2);
        const uint16_t lo = static_cast<uint8_t>(bytes_[pos_]);
        const uint16_t hi = static_cast<uint8_t>(bytes_[pos_ + 1]);
        pos_ += 2;
        return static_cast<uint16_t>(lo | (hi << 8));
    }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    int32_t i32() {
        need(4);
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[pos_ + i])) << (8 * i);
        pos_ += 4;
        return static_cast<int32_t>(u);
    }
    // The next n bytes, checked once for the whole block.
    const uint8_t* block(qsizetype n) {
        need(n);
        const auto* p = reinterpret_cast<const uint8_t*>(bytes_.data() + pos_);
        pos_ += n;
        return p;
    }
    QString text() {
        const uint16_t length = u16();
        need(length);
        const QString s = QString::fromUtf8(bytes_.sliced(pos_, length));
        pos_ += length;
        return s;
    }
    // An array header: its element count, which must be the file's DrawCount.
    // Before the array is sized, the remaining bytes must hold at least n
    // elements of their smallest size.
    void header(int16_t drawCount, qsizetype leastElementBytes) {
        if (i16() != drawCount)
            Raise(platform::ErrSubscript);
        need(leastElementBytes * drawCount);
    }

private:
    QByteArrayView bytes_;
    qsizetype pos_ = 0;
};

void requireRounds(size_t size, int16_t drawCount) {
    if (size != static_cast<size_t>(drawCount))
        Raise(platform::ErrSubscript);
}

}  // namespace

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Raise(platform::ErrPermissionDenied, path);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        Raise(platform::ErrPathFileAccess, path);
    return bytes;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        Raise(platform::ErrPathFileAccess, file.errorString());
    if (file.write(bytes) != bytes.size())
        Raise(platform::ErrPathFileAccess, file.errorString());
    if (!file.commit())
        Raise(platform::ErrPathFileAccess, file.errorString());
}

qsizetype MinimumSize(int16_t drawCount) { return kFixedBytes + kRoundBytes * drawCount; }

QByteArray Encode(int16_t drawCount, const SaveRecord& r) {
    if (drawCount < 0)
        Raise(platform::ErrSubscript);
    requireRounds(r.Numbers.size(), drawCount);
    requireRounds(r.BestHits.size(), drawCount);
    requireRounds(r.Winnings.size(), drawCount);
    requireRounds(r.Dates.size(), drawCount);

    // The dates are usually 20 bytes or so; reserving for that saves regrowth.
    Writer w(MinimumSize(drawCount) + 24 * qsizetype{drawCount} + r.MoneyCheck.size());
    w.i16(drawCount);
    w.i16(drawCount);
    for (const DrawNumbers& round : r.Numbers)
        for (uint8_t n : round.n)
            w.u8(n);
    w.i16(drawCount);
    for (uint8_t hits : r.BestHits)
        w.u8(hits);
    w.i32(r.Money);
    w.i16(drawCount);
    for (int32_t won : r.Winnings)
        w.i32(won);
    w.i16(r.BarSpeed);
    w.i16(r.BonusWait);
    w.u8(r.SoundOn);
    w.u8(r.EndingState);
    w.i16(drawCount);
    for (const QString& date : r.Dates)
        w.text(date);
    w.text(r.MoneyCheck);
    w.i16(r.ChatIndex);
    return w.take();
}

SavedGame Decode(QByteArrayView bytes) {
    Reader in(bytes);
    SavedGame game;
    const int16_t n = in.i16();
    if (n < 0)
        Raise(platform::ErrSubscript);
    // The rest of the file must be able to hold the whole record before any
    // array is sized from n.
    in.need(MinimumSize(n) - 2);
    const auto count = static_cast<size_t>(n);
    SaveRecord& r = game.record;

    in.header(n, 5);
    r.Numbers.resize(count);
    const uint8_t* numbers = in.block(5 * qsizetype{n});
    for (DrawNumbers& round : r.Numbers)
        for (uint8_t& v : round.n)
            v = *numbers++;
    in.header(n, 1);
    const uint8_t* hits = in.block(n);
    r.BestHits.assign(hits, hits + count);
    r.Money = in.i32();
    in.header(n, 4);
    r.Winnings.resize(count);
    const uint8_t* won = in.block(4 * qsizetype{n});
    for (int32_t& w : r.Winnings) {
        w = static_cast<int32_t>(uint32_t{won[0]} | uint32_t{won[1]} << 8 | uint32_t{won[2]} << 16 |
                                 uint32_t{won[3]} << 24);
        won += 4;
    }
    r.BarSpeed = in.i16();
    r.BonusWait = in.i16();
    r.SoundOn = in.u8();
    r.EndingState = in.u8();
    in.header(n, 2);
    r.Dates.reserve(count);
    for (size_t k = 0; k < count; ++k)
        r.Dates.push_back(in.text());
    r.MoneyCheck = in.text();
    r.ChatIndex = in.i16();
    game.drawCount = n;
    return game;
}

}  // namespace savefile

namespace moneycheck {
namespace {

// The first character of a code tells the tens digit of its group, the second
// the units digit. Both alphabets lie within '#' .. '}' and hold no blank and
// no double quote.
constexpr char kTens[] = "K7q#Xd(M3}";
constexpr char kUnits[] = "p$Zg8<rB^w";

QString tenDigits(long long magnitude) {
    return QString::number(magnitude).rightJustified(10, QLatin1Char('0'));
}

}  // namespace

QString Code(int k) {
    if (k < 0 || k > 99)
        Raise(platform::ErrSubscript);
    const char code[2] = {kTens[k / 10], kUnits[k % 10]};
    return QString::fromLatin1(code, 2);
}

QString NegativeMark() { return QStringLiteral("-="); }

QString Encode(int32_t money, const Table& table) {
    const bool negative = money < 0;
    const long long magnitude = negative ? -static_cast<long long>(money) : money;
    const QString digits = tenDigits(magnitude);
    QString check;
    check.reserve(CheckLength);
    for (int i = 0; i < 10; i += 2)
        check += platform::At(table, digits.mid(i, 2).toInt());
    int filler = 21;
    if (negative) {
        check += NegativeMark();
        --filler;
    }
    for (int i = 0; i < filler; ++i)
        check += platform::At(table, platform::RndInt(100));
    return check;
}

int32_t Decode(const QString& check, const Table& table) {
    QString digits;
    for (int i = 0; i < 10; i += 2) {
        const QString pair = check.mid(i, 2);
        if (pair.size() < 2)
            continue;
        for (int k = 0; k < 100; ++k) {
            if (table[static_cast<size_t>(k)] == pair) {
                digits += QString::number(k).rightJustified(2, QLatin1Char('0'));
                break;
            }
        }
    }
    // At most ten digits: the value fits a 64-bit integer before the check.
    const long long value = digits.isEmpty() ? 0 : digits.toLongLong();
    const bool negative = check.mid(10, 2) == NegativeMark();
    return platform::Checked<int32_t>(negative ? -value : value);
}

}  // namespace moneycheck
