// The messages with which the updater stops, shared with the tools that
// tell in advance where an update would stop.
#pragma once

#include <string>

inline constexpr char16_t kWrongVersion[] =
    u"このパッチは、インストールされているバージョン用ではありません。\n終了します。";
inline constexpr char16_t kLogLoadFailed[] =
    u"uninst.log ファイルの読み込みに失敗しました。\nアップデートを中断して終了します。";
inline constexpr char16_t kListLoadFailed[] =
    u"patcher.lst ファイルの読み込みに失敗しました。\nアップデートを中断して終了します。";
inline constexpr char16_t kConfirm[] = u"アップデートを開始しますか？";
inline constexpr char16_t kListError[] =
    u"ファイルリストにエラーがあります。\nアップデートを中断して終了します。";
// Followed by the folder in Windows form.
inline constexpr char16_t kFolderFailed[] =
    u"ディレクトリの作成に失敗しました。\nアップデートを中断して終了します。\n";
// Followed by the source, "\n" and the destination.
inline constexpr char16_t kCopyFailed[] =
    u"ファイルのコピーに失敗しました。\nアップデートを中断して終了します。\n";
inline constexpr char16_t kLogSaveFailed[] =
    u"uninst.log ファイルの保存に失敗しました。\nアップデートを中断して終了します。";
// Another updater works on the same installation (exit status 8).
inline constexpr char16_t kInstallationBusy[] =
    u"このインストール先では、ほかのアップデートが実行中です。\n終了します。";
inline constexpr char16_t kVersionWriteFailed[] =
    u"VERSION ファイルの更新に失敗しました。\nアップデートを中断して終了します。";

// "「" + title + "」はインストールされていません。終了します。"
inline std::u16string notInstalledMessage(const std::u16string& title) {
    return u"「" + title + u"」はインストールされていません。終了します。";
}
