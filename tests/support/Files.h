#pragma once
// A file read or written whole, as the tests look at saves and make them.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtTest>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace testing_support {

// The whole content of the file at path; empty when there is none or it cannot be read.
inline QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the file at path hold exactly these bytes.
inline void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Sets the time a file or folder was last changed to `seconds` ago.
inline void MakeOld(const QString& path, int seconds) {
    struct timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

}  // namespace testing_support
