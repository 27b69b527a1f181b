/*
 * Locates and loads the settings shared by both programs, turning a failed load into one message
 * text, and builds the window title.
 */
#include "setupini/program_settings.h"

namespace ns_SetupIni {

std::u16string settingsPathIn(const std::u16string& exeDir) {
    return exeDir + u"/" + u"patcher.ini";
}

bool loadProgramSettings(PatcherIni& settings, const std::u16string& exeDir,
                         std::u16string& failureMessage) {
    const std::u16string path = settingsPathIn(exeDir);
    std::u16string errorMessage;
    if (settings.load(path, errorMessage)) return true;
    // Example: an unopenable file gives the fixed prefix, then "ファイルオープンに失敗", then ":" and the
    // path.
    failureMessage = kSettingsLoadFailed + errorMessage + u":" + path;
    return false;
}

std::u16string programTitle(const std::u16string& productTitle) {
    return productTitle + u" アップデータ";
}

}  // namespace ns_SetupIni
