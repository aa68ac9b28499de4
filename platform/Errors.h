#pragma once
// Run-time errors of the game: a number with a description text, thrown by the
// checked arithmetic, the array bounds checks and the file access, and caught by
// each event handler, which reports it through ReportError.

#include <QString>
#include <cstdint>
#include <limits>
#include <utility>

namespace platform {

// Error numbers the game raises. An arithmetic overflow is always 6.
enum ErrorNumber : int32_t {
    ErrInvalidCall = 5,
    ErrOverflow = 6,
    ErrOutOfMemory = 7,
    ErrSubscript = 9,
    ErrDivisionByZero = 11,
    ErrTypeMismatch = 13,
    ErrFileNotFound = 53,
    ErrBadFileMode = 54,
    ErrPastEndOfFile = 62,
    ErrPermissionDenied = 70,
    ErrPathFileAccess = 75,
    ErrPathNotFound = 76,
};

struct GameError {
    int32_t number = 0;
    QString detail;  // optional extra words for a log; never shown in the dialogs
};

[[noreturn]] void Raise(int32_t number, const QString& detail = {});

// The description text of an error number; every number has one.
QString ErrorDescription(int32_t number);

// Checked narrowing and arithmetic: a result outside the target type raises
// error 6 and the caller's target keeps its value.
template <typename T>
T Checked(long long value) {
    if (value < static_cast<long long>(std::numeric_limits<T>::min()) ||
        value > static_cast<long long>(std::numeric_limits<T>::max()))
        Raise(ErrOverflow);
    return static_cast<T>(value);
}

inline int32_t Add32(int32_t a, long long b) { return Checked<int32_t>(static_cast<long long>(a) + b); }
inline int32_t Sub32(int32_t a, long long b) { return Checked<int32_t>(static_cast<long long>(a) - b); }
inline int32_t Mul32(int32_t a, long long b) { return Checked<int32_t>(static_cast<long long>(a) * b); }
inline int16_t Add16(int16_t a, long long b) { return Checked<int16_t>(static_cast<long long>(a) + b); }

// Bounds-checked element access for the game's fixed and dynamic arrays.
template <typename Array>
auto& At(Array& array, long long index) {
    if (index < 0 || index >= static_cast<long long>(std::size(array)))
        Raise(ErrSubscript);
    return array[static_cast<size_t>(index)];
}

}  // namespace platform
