// What both programs do with "patcher.ini" in their own folder: load it,
// or say why not in the words the user is shown; and the window title made
// from the product's title.
#pragma once

#include <string>

#include "setupini/patcher_ini.h"

namespace ns_SetupIni {

// The start of the message when the settings cannot be loaded.
inline constexpr char16_t kSettingsLoadFailed[] = u"patcher.ini ファイルの読み込みに失敗しました:";

// `exeDir` ("/" form) + "/" + "patcher.ini", joined without normalising.
std::u16string settingsPathIn(const std::u16string& exeDir);

// Loads the settings file of the program in `exeDir`. False when it cannot
// be read or is incomplete; `failureMessage` is then the message box text:
// "patcher.ini ファイルの読み込みに失敗しました:" + the loader's error text +
// ":" + the settings path.
bool loadProgramSettings(PatcherIni& settings, const std::u16string& exeDir,
                         std::u16string& failureMessage);

// `productTitle` + " アップデータ" (an ordinary space first): the title of
// both windows and, once set, the caption of every message box.
std::u16string programTitle(const std::u16string& productTitle);

}  // namespace ns_SetupIni
