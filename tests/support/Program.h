#pragma once
// The real program laid out in a folder as an install lays it out: the program
// and, beside it, the sound library it loads. The test that includes this names
// both built files (FENYRA_PROGRAM, FENYRA_SOUND_LIBRARY, see tests/CMakeLists.txt).

#include <QFile>
#include <QString>

namespace testing_support {

// Copies the program (and its sound library, unless withSound is false) into
// folder; the program's path there, or empty when a copy failed.
inline QString CopyProgram(const QString& folder, bool withSound = true) {
    const QString program = folder + QStringLiteral("/fenyra");
    const QString library = folder + QStringLiteral("/libfenyra_sound.so");
    QFile::remove(program);
    QFile::remove(library);
    if (!QFile::copy(QStringLiteral(FENYRA_PROGRAM), program))
        return QString();
    if (withSound && !QFile::copy(QStringLiteral(FENYRA_SOUND_LIBRARY), library))
        return QString();
    return program;
}

}  // namespace testing_support
