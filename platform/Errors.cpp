/*
 * Turns an error number and optional detail into a thrown GameError, and gives each error number
 * its Japanese description text for the error reports and the log.
 */
#include "platform/Errors.h"

namespace platform {

void Raise(int32_t number, const QString& detail) {
    // Throws rather than returns, so code after a call to Raise never runs; the event handler that
    // catches it reports the error.
    throw GameError{number, detail};
}

QString ErrorDescription(int32_t number) {
    switch (number) {
    case ErrInvalidCall: return QStringLiteral("呼び出しの引数が正しくありません");
    case ErrOverflow: return QStringLiteral("数値が型の範囲を超えました");
    case ErrOutOfMemory: return QStringLiteral("メモリが足りません");
    case ErrSubscript: return QStringLiteral("配列の範囲外を参照しました");
    case ErrDivisionByZero: return QStringLiteral("0で割り算をしました");
    case ErrTypeMismatch: return QStringLiteral("値の型が合いません");
    case ErrFileNotFound: return QStringLiteral("ファイルが見つかりません");
    case ErrBadFileMode: return QStringLiteral("ファイルを開く方法が正しくありません");
    case ErrPastEndOfFile: return QStringLiteral("ファイルの終わりを越えて読もうとしました");
    case ErrPermissionDenied: return QStringLiteral("ファイルへのアクセスが許可されていません");
    case ErrPathFileAccess: return QStringLiteral("ファイルまたはフォルダにアクセスできません");
    case ErrPathNotFound: return QStringLiteral("フォルダが見つかりません");
    // Any number not listed, including GameError's default 0, falls here, which is how every
    // number gets a text.
    default: return QStringLiteral("不明なエラーです");
    }
}

}  // namespace platform
