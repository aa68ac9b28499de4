#pragma once
// Makes a folder unwritable for as long as the object lives, even for root
// (through the immutable attribute, where chmod alone does not stop root).

#include <QFile>
#include <QProcess>
#include <QString>

namespace testing_support {

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder) : folder_(folder) {
        QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (!writable())
            return;
        immutable_ = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), folder_}) == 0;
    }
    ~ReadOnlyFolder() { release(); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // False when this machine gave no way to stop writes to the folder.
    bool active() const { return !writable(); }

    void release() {
        if (immutable_)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), folder_});
        immutable_ = false;
        QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

private:
    bool writable() const {
        QFile probe(folder_ + QStringLiteral("/.probe"));
        if (!probe.open(QIODevice::WriteOnly))
            return false;
        probe.close();
        probe.remove();
        return true;
    }

    QString folder_;
    bool immutable_ = false;
};

// Makes a file that cannot be changed, renamed or deleted, even by root, for as
// long as the object lives (the immutable attribute).
class ImmutableFile {
public:
    explicit ImmutableFile(const QString& file) : file_(file) {
        immutable_ = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), file_}) == 0;
    }
    ~ImmutableFile() { release(); }
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;

    // False when this machine gave no way to keep the file.
    bool active() const { return immutable_; }

    void release() {
        if (immutable_)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), file_});
        immutable_ = false;
    }

private:
    QString file_;
    bool immutable_ = false;
};

}  // namespace testing_support
