#include "rules/SaveFile.h"

#include "platform/Errors.h"
#include "platform/Platform.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryFile>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::Raise;

namespace savefile {
namespace {

// Fixed part of the file: DrawCount, four array headers, Money, BarSpeed,
// BonusWait, SoundOn, EndingState, the length of MoneyCheck and ChatIndex.
constexpr qsizetype kFixedBytes = 2 + 4 * 2 + 4 + 2 + 2 + 1 + 1 + 2 + 2;
// Least bytes of one round: its numbers, best hits, winnings and date length.
constexpr qsizetype kRoundBytes = 5 + 1 + 4 + 2;

// A byte that is not part of valid UTF-8 (a damaged or hand-edited file) stays
// in the text as the lone surrogate U+DC80 + byte and is written back as that
// byte, so every text of a file that reads is written back byte for byte.
constexpr char16_t kRawByteBase = 0xDC00;

bool continuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at p (1 to 4), or 0 when the byte at
// p does not begin one: no overlong form, no surrogate, nothing past U+10FFFF.
qsizetype sequenceLength(const uint8_t* p, qsizetype left) {
    const uint8_t b = p[0];
    if (b < 0x80)
        return 1;
    if (b >= 0xC2 && b <= 0xDF)
        return left >= 2 && continuation(p[1]) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        if (left < 3 || !continuation(p[1]) || !continuation(p[2]))
            return 0;
        if ((b == 0xE0 && p[1] < 0xA0) || (b == 0xED && p[1] > 0x9F))
            return 0;
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (left < 4 || !continuation(p[1]) || !continuation(p[2]) || !continuation(p[3]))
            return 0;
        if ((b == 0xF0 && p[1] < 0x90) || (b == 0xF4 && p[1] > 0x8F))
            return 0;
        return 4;
    }
    return 0;
}

QString textFromBytes(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    const qsizetype size = bytes.size();
    // The usual date is plain ASCII: one character a byte.
    qsizetype ascii = 0;
    while (ascii < size && p[ascii] < 0x80)
        ++ascii;
    if (ascii == size)
        return QString::fromLatin1(bytes.data(), size);
    // Never more characters than bytes: written in place, then cut to length.
    QString text(size, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    char16_t* const begin = out;
    for (qsizetype i = 0; i < ascii; ++i)
        *out++ = p[i];
    for (qsizetype i = ascii; i < size;) {
        const qsizetype n = sequenceLength(p + i, size - i);
        if (n == 0) {
            *out++ = static_cast<char16_t>(kRawByteBase + p[i]);
            ++i;
            continue;
        }
        char32_t c = n == 1 ? p[i] : n == 2 ? p[i] & 0x1Fu : n == 3 ? p[i] & 0x0Fu : p[i] & 0x07u;
        for (qsizetype k = 1; k < n; ++k)
            c = (c << 6) | (p[i + k] & 0x3Fu);
        if (QChar::requiresSurrogates(c)) {
            *out++ = QChar::highSurrogate(c);
            *out++ = QChar::lowSurrogate(c);
        } else {
            *out++ = static_cast<char16_t>(c);
        }
        i += n;
    }
    text.resize(out - begin);
    return text;
}

// Writes c as UTF-8 at out; where the writing ends.
char* putUtf8(char* out, char32_t c) {
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// The most bytes a text of `units` UTF-16 units takes: three a unit (a pair of
// surrogates takes four bytes for two units, a kept byte one).
constexpr qsizetype kMostBytesPerUnit = 3;

// Writes the bytes of a text at out; where the writing ends.
char* putText(char* out, const QString& text) {
    const char16_t* u = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = u[i];
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(u[i + 1])) {
            out = putUtf8(out, QChar::surrogateToUcs4(c, u[i + 1]));
            ++i;
        } else if (c >= kRawByteBase + 0x80 && c <= kRawByteBase + 0xFF) {
            *out++ = static_cast<char>(c - kRawByteBase);
        } else if (QChar::isSurrogate(c)) {
            // Not one of the kept bytes: no text the game makes holds one.
            out = putUtf8(out, QChar::ReplacementCharacter);
        } else {
            out = putUtf8(out, c);
        }
    }
    return out;
}

// Writes the file into one buffer sized for the most it can take, cut to what
// was written at the end.
class Writer {
public:
    explicit Writer(qsizetype most) : bytes_(most, Qt::Uninitialized), out_(bytes_.data()) {}

    void u8(uint8_t v) { *out_++ = static_cast<char>(v); }
    void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
    void u16(uint16_t v) {
        out_[0] = static_cast<char>(v & 0xFF);
        out_[1] = static_cast<char>(v >> 8);
        out_ += 2;
    }
    void i32(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        out_[0] = static_cast<char>(u & 0xFF);
        out_[1] = static_cast<char>((u >> 8) & 0xFF);
        out_[2] = static_cast<char>((u >> 16) & 0xFF);
        out_[3] = static_cast<char>(u >> 24);
        out_ += 4;
    }
    // Its length, then its bytes; a text longer than the length can say raises
    // error 6.
    void text(const QString& s) {
        char* const length = out_;
        char* const end = putText(out_ + 2, s);
        const auto size = platform::Checked<uint16_t>(end - (length + 2));
        u16(size);
        out_ = end;
    }
    QByteArray take() {
        bytes_.resize(out_ - bytes_.constData());
        return std::move(bytes_);
    }

private:
    QByteArray bytes_;
    char* out_;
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
        const QString s = textFromBytes(bytes_.sliced(pos_, length));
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

bool Present(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QByteArray ReadFile(const QString& path) {
    // A folder or any other thing that is not a plain file is never read as a save.
    if (!QFileInfo(path).isFile())
        Raise(platform::ErrPathFileAccess, path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Raise(platform::ErrPermissionDenied, path);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        Raise(platform::ErrPathFileAccess, path);
    return bytes;
}

namespace {

// The game's own temporary files: the save's name, this mark and six random
// letters or digits. No other name is ever taken for one of them.
const QString kTemporaryMark = QStringLiteral(".fenyra-tmp-");
constexpr qsizetype kTemporaryRandom = 6;

bool asciiLetterOrDigit(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

}  // namespace

bool IsLeftover(const QString& fileName, const QString& saveName) {
    const QString prefix = saveName + kTemporaryMark;
    if (fileName.size() != prefix.size() + kTemporaryRandom || !fileName.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < fileName.size(); ++i) {
        if (!asciiLetterOrDigit(fileName[i].unicode()))
            return false;
    }
    return true;
}

namespace {

// The text of a symbolic link as it stands, unresolved: a relative one is
// followed from the folder the link lies in.
QString linkText(const QString& link) {
    std::array<char, PATH_MAX> text{};
    const ssize_t length = ::readlink(QFile::encodeName(link).constData(), text.data(), text.size());
    if (length <= 0 || static_cast<size_t>(length) >= text.size())
        return QString();
    return QFile::decodeName(QByteArray(text.data(), length));
}

// The folder part of a path and its last name, split as they stand.
std::pair<QString, QString> splitLast(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {QStringLiteral("."), path};
    return {slash == 0 ? QStringLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

}  // namespace

QString RealPlace(const QString& path) {
    QString at = path;
    // As many links as the kernel follows before it gives up on a loop.
    for (int hops = 0; hops <= 40; ++hops) {
        const QFileInfo info(at);
        const QString existing = info.canonicalFilePath();
        if (!existing.isEmpty())
            return existing;
        const auto [folderText, name] = splitLast(at);
        // The folder is resolved on disk, its ".." after a link included.
        const QString folder = QFileInfo(folderText).canonicalFilePath();
        if (folder.isEmpty())
            return QString();
        if (!info.isSymLink())
            return QDir(folder).filePath(name);  // nothing there yet: the save will be made here
        // A link to what is not there yet.
        const QString text = linkText(at);
        if (text.isEmpty())
            return QString();
        at = QDir::isAbsolutePath(text) ? text : folder + QLatin1Char('/') + text;
    }
    return QString();
}

void RemoveLeftovers(const QString& place) {
    const QFileInfo save(place);
    const QString saveName = save.fileName();
    const QDir folder = save.dir();
    const QFileInfoList entries = folder.entryInfoList({saveName + kTemporaryMark + QStringLiteral("*")},
                                                       QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        // Case matters: only the game's own names, never a look-alike.
        if (IsLeftover(entry.fileName(), saveName) && entry.isFile() && !entry.isSymLink())
            QFile::remove(entry.filePath());
    }
}

void WriteFile(const QString& place, const QByteArray& bytes) {
    const QFileInfo save(place);
    // A save the player made read-only is not replaced behind the player's back.
    if (save.exists() && (!save.isFile() || !(save.permissions() & QFileDevice::WriteOwner) ||
                          ::access(QFile::encodeName(save.filePath()).constData(), W_OK) != 0))
        Raise(platform::ErrPathFileAccess, save.isFile() ? QString::fromLocal8Bit(std::strerror(EACCES))
                                                         : QStringLiteral("not a plain file"));
    // The new save is written beside the old one under a name of the game's own,
    // made durable, and only then put in the old one's place in one step.
    QTemporaryFile file(save.dir().filePath(save.fileName() + kTemporaryMark + QStringLiteral("XXXXXX")));
    if (!file.open())
        Raise(platform::ErrPathFileAccess, file.errorString());
    const QString temporary = file.fileName();
    const auto fail = [&file](const QString& why) {
        file.remove();
        Raise(platform::ErrPathFileAccess, why);
    };
    if (file.write(bytes) != bytes.size() || !file.flush())
        fail(file.errorString());
    if (::fsync(file.handle()) != 0)
        fail(QString::fromLocal8Bit(std::strerror(errno)));
    // The save keeps the permissions of the file it replaces; a first save gets
    // the usual ones of a new file.
    const QFileDevice::Permissions permissions =
        save.isFile() ? save.permissions()
                      : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                            QFileDevice::ReadOther;
    file.setPermissions(permissions);
    file.close();
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(save.filePath()).constData()) != 0)
        fail(QString::fromLocal8Bit(std::strerror(errno)));
    file.setAutoRemove(false);
}

namespace {
// A lock that cannot be read is someone's only while it is being made.
constexpr qint64 kUnreadableLockMs = 5000;
// How long a start waits for another start that is taking a leftover over.
constexpr int kTakeOverWaitMs = 10000;
// How many times a start looks again at a lock that changed under it (one that
// went away, one removed or replaced) before it takes the save for someone
// else's: games starting and ending around it.
constexpr int kLockAttempts = 10;

// Changed more than a few seconds ago, on either side of the clock: a clock
// set back does not keep a leftover young for ever.
bool old(const struct stat& status) {
    const qint64 changed = qint64{status.st_mtim.tv_sec} * 1000 + status.st_mtim.tv_nsec / 1000000;
    return std::abs(QDateTime::currentMSecsSinceEpoch() - changed) > kUnreadableLockMs;
}

// An open file that closes itself.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};
}  // namespace

GameLock::GameLock(const QString& place) {
    const QFileInfo save(place);
    path_ = save.dir().filePath(QLatin1Char('.') + save.fileName() + QStringLiteral(".lock"));
    lock_ = std::make_unique<QLockFile>(path_);
    // Held for a whole run, however long: a lock is never stale by its age alone.
    // (A lock that names a process no longer running on this computer is taken
    // over by tryLock itself.)
    lock_->setStaleLockTime(0);
    state_ = take();
}

GameLock::State GameLock::take() {
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        if (lock_->tryLock(0))
            return State::Held;
        if (lock_->error() != QLockFile::LockFailedError)
            return State::Unavailable;
        Found found = look();
        if (found == Found::Leftover)
            found = takeOver();
        switch (found) {
        case Found::Gone:
            continue;
        case Found::Game:
            return State::HeldByAnother;
        case Found::Stuck:
            return State::Stuck;
        case Found::Leftover:
            break;
        }
    }
    return State::HeldByAnother;
}

GameLock::Found GameLock::look() const {
    qint64 pid = 0;
    QString host;
    QString application;
    if (lock_->getLockInfo(&pid, &host, &application))
        return Found::Game;
    struct stat status {};
    if (::lstat(QFile::encodeName(path_).constData(), &status) != 0)
        return errno == ENOENT ? Found::Gone : Found::Game;
    return old(status) ? Found::Leftover : Found::Game;
}

GameLock::Found GameLock::takeOver() {
    // Qt's own name for it: its takeover of a lock naming a process that no
    // longer runs waits for this one, and this one for it.
    QLockFile guard(path_ + QStringLiteral(".rmlock"));
    if (!guard.tryLock(kTakeOverWaitMs))
        return guard.error() == QLockFile::LockFailedError ? Found::Game : Found::Stuck;
    // Looked at again now that no other start can take it over: the leftover may
    // be gone, or be a game's lock made meanwhile.
    const QByteArray name = QFile::encodeName(path_);
    struct stat standing {};
    if (::lstat(name.constData(), &standing) != 0)
        return errno == ENOENT ? Found::Gone : Found::Game;
    if (!old(standing))
        return Found::Game;
    // What no game makes: a folder (removed only when empty), a link or anything
    // else that is not a plain file.
    if (S_ISDIR(standing.st_mode))
        return ::rmdir(name.constData()) == 0 || errno == ENOENT ? Found::Gone : Found::Stuck;
    if (!S_ISREG(standing.st_mode))
        return ::unlink(name.constData()) == 0 || errno == ENOENT ? Found::Gone : Found::Stuck;
    // A file: locked first, so that a game which holds it (one that has made it
    // and not yet written who it is) keeps it, and removed only while the file
    // locked is still the one at the name.
    const Descriptor file(::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0)
        return errno == ENOENT ? Found::Gone : Found::Stuck;
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? Found::Game : Found::Stuck;
    const auto stillThere = [&file, &name] {
        struct stat locked {};
        struct stat atName {};
        return ::fstat(file.get(), &locked) == 0 && ::lstat(name.constData(), &atName) == 0 &&
               locked.st_dev == atName.st_dev && locked.st_ino == atName.st_ino && old(locked);
    };
    if (!stillThere())
        return Found::Gone;
    qint64 pid = 0;
    QString host;
    QString application;
    if (lock_->getLockInfo(&pid, &host, &application) || !stillThere())
        return Found::Gone;  // written meanwhile: looked at from the start again
    return ::unlink(name.constData()) == 0 || errno == ENOENT ? Found::Gone : Found::Stuck;
}

GameLock::~GameLock() = default;

qsizetype MinimumSize(int16_t drawCount) { return kFixedBytes + kRoundBytes * drawCount; }

QByteArray Encode(int16_t drawCount, const SaveRecord& r) {
    if (drawCount < 0)
        Raise(platform::ErrSubscript);
    requireRounds(r.Numbers.size(), drawCount);
    requireRounds(r.BestHits.size(), drawCount);
    requireRounds(r.Winnings.size(), drawCount);
    requireRounds(r.Dates.size(), drawCount);

    qsizetype textUnits = r.MoneyCheck.size();
    for (const QString& date : r.Dates)
        textUnits += date.size();
    Writer w(MinimumSize(drawCount) + kMostBytesPerUnit * textUnits);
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
    w.u8(static_cast<uint8_t>(r.EndingState));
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
    r.EndingState = static_cast<EndingState>(in.u8());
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

// Made on first use and never destroyed, so that it outlives whatever runs at
// exit, in whatever order static objects are built and destroyed (the game's
// end when the display goes away writes a check text).
const Table& GameTable() {
    static const auto* table = new Table([] {
        Table codes;
        for (int k = 0; k < 100; ++k)
            codes[static_cast<size_t>(k)] = Code(k);
        return codes;
    }());
    return *table;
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
