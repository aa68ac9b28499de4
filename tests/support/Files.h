#pragma once
// A file read or written whole, as the tests look at saves and make them.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtTest>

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

}  // namespace testing_support
