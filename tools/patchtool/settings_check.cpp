/*
 * Checks a settings file in three layers. The updater's own parser, PatcherIni, decides whether
 * the settings load. lintSettings reads the raw bytes for the causes of trouble. checkValues
 * judges values that did load. Findings name the file by `file` rather than by its path. The
 * returned settings hold whatever the parser read, even when loading failed.
 */
#include "tools/patchtool/settings_check.h"

#include "setupini/patcher_ini.h"
#include "setupini/program_settings.h"
#include "tools/patchtool/file_io.h"
#include "tools/patchtool/path_rules.h"
#include "tools/patchtool/settings_lint.h"
#include "updater/update_messages.h"

namespace {

// Each empty setting, the first with the message the updater stops with.
void emptySettings(const ns_SetupIni::PatcherIni& ini, const std::u16string& file,
                   Findings& findings) {
    // The order must match kSettingKeys, which supplies the key name for each value in the
    // messages.
    const std::u16string values[5] = {ini.getProductTitle(), ini.getProductKey(),
                                      ini.getOldVersionKey(), ini.getNewVersionKey(),
                                      ini.getPatchRoot()};
    // `first` picks the empty setting whose message the updater shows now. Each later one gets its
    // message for after the earlier ones are filled.
    bool first = true;
    for (int i = 0; i < 5; ++i) {
        if (!values[i].empty()) continue;
        const std::u16string said = std::u16string(kSettingKeys[i]) + u"が空です";
        findings.error(file, u"setting-missing",
                       std::u16string(kSettingKeys[i]) + u" is missing or empty in [setup]; " +
                           (first ? u"the updater and the launcher stop with \"" + said + u"\""
                                  : u"(\"" + said + u"\" once the settings before it are fixed)"));
        first = false;
    }
}

void checkValues(const PatchSettings& settings, const std::u16string& file, Findings& findings) {
    for (const PathProblem& problem : patchPathProblems(settings.patchRoot)) {
        findings.error(file, u"patch-root", u"patch_root \"" + settings.patchRoot + u"\" " +
                                                problem.message);
    }
    // For a key "Prod\Sub", the message names "Prod", the part before the first backslash.
    if (settings.productKey.find(u'\\') != std::u16string::npos) {
        findings.warning(file, u"product-key",
                         u"product_key holds \"\\\": the updater looks for a key below the "
                         u"uninstall key of \"" + settings.productKey.substr(0, settings.productKey.find(u'\\')) + u"\"");
    }
    // Compared exactly, so versions that differ only in case or in blanks pass.
    if (settings.oldVersion == settings.newVersion) {
        findings.warning(file, u"same-version",
                         u"old_version_key equals new_version_key: the patch applies again and "
                         u"again");
    }
}

}  // namespace

PatchSettings checkSettings(const std::u16string& path, const std::u16string& file,
                            Findings& findings) {
    PatchSettings settings;
    ns_SetupIni::PatcherIni ini;
    std::u16string message;
    // The parser runs before the file is read, so its message is available for the unreadable-file
    // error.
    settings.loaded = ini.load(path, message);
    ByteArray bytes;
    std::u16string error;
    // If the bytes cannot be read, the lint and value checks are skipped. The settings come back
    // with the parser's loaded flag and all values empty.
    if (!readWholeFile(path, bytes, error)) {
        findings.error(file, u"settings-unreadable",
                       file + u" " + error + u"; the updater stops with \"" + ns_SetupIni::kSettingsLoadFailed +
                           message + u":...\"");
        return settings;
    }
    lintSettings(bytes, file, findings);
    // Empty settings are reported only when loading failed, and checkValues runs only when it
    // succeeded, so at most one of the two runs.
    if (!settings.loaded) emptySettings(ini, file, findings);
    settings.title = ini.getProductTitle();
    settings.productKey = ini.getProductKey();
    settings.oldVersion = ini.getOldVersionKey();
    settings.newVersion = ini.getNewVersionKey();
    settings.patchRoot = ini.getPatchRoot();
    if (settings.loaded) checkValues(settings, file, findings);
    return settings;
}
