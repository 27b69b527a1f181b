// The texts Japanese Windows gives for the codes this backend can report,
// plus the ones the programs name (1223: elevation declined).
#include "platform/system_error.h"

#include <iterator>

namespace platform {
namespace {

// Pairs an error code with the text shown for it; every text in the table ends in "\r\n".
struct ErrorText {
    unsigned code;
    const char16_t* text;
};

// Each code appears once, so the order of the entries does not affect lookups; a code not listed
// here has no text.
constexpr ErrorText kErrorTexts[] = {
    {0, u"この操作を正しく終了しました。\r\n"},
    {1, u"ファンクションが間違っています。\r\n"},
    {2, u"指定されたファイルが見つかりません。\r\n"},
    {3, u"指定されたパスが見つかりません。\r\n"},
    {5, u"アクセスが拒否されました。\r\n"},
    {6, u"ハンドルが無効です。\r\n"},
    {8, u"このコマンドを実行するのに十分な記憶域がありません。\r\n"},
    {31, u"システムに接続されたデバイスが機能していません。\r\n"},
    {32, u"プロセスはファイルにアクセスできません。別のプロセスが使用中です。\r\n"},
    {123, u"ファイル名、ディレクトリ名、またはボリューム ラベルの構文が間違っています。\r\n"},
    {183, u"既に存在するファイルを作成することはできません。\r\n"},
    {193, u"%1 は有効な Win32 アプリケーションではありません。\r\n"},
    {206, u"ファイル名または拡張子が長すぎます。\r\n"},
    {267, u"ディレクトリ名が無効です。\r\n"},
    {1117, u"I/O デバイス エラーが発生したため、要求を実行できませんでした。\r\n"},
    {1155, u"指定されたファイルに関連付けられたアプリケーションがありません。\r\n"},
    {1223, u"この操作はユーザーによって取り消されました。\r\n"},
};

}  // namespace

// Scans the table in order; on a match it overwrites *text and returns true, otherwise it returns
// false and leaves *text as it was. `text` is written without a null check, so callers must pass a
// valid string.
bool systemErrorText(unsigned code, std::u16string* text) {
    for (const ErrorText& entry : kErrorTexts) {
        if (entry.code == code) {
            *text = entry.text;
            return true;
        }
    }
    return false;
}

}  // namespace platform
