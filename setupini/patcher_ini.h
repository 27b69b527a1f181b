// PatcherIni: the settings of "patcher.ini", section "setup", shared by the
// launcher and the updater. Loading (the inherited load) fails unless all
// five settings are present and not empty.
#pragma once

#include <string>

#include "setupini/ini_parser.h"

namespace ns_SetupIni {

class PatcherIni : public IniParser {
public:
    // getValue in the section "setup".
    std::u16string getSetupValue(const std::u16string& key,
                                 const std::u16string& defaultValue) const;

    // The five settings; empty when missing or empty in the file.
    std::u16string getProductTitle() const;   // "product_title"
    std::u16string getProductKey() const;     // "product_key"
    std::u16string getOldVersionKey() const;  // "old_version_key"
    std::u16string getNewVersionKey() const;  // "new_version_key"
    std::u16string getPatchRoot() const;      // "patch_root"

protected:
    // Checks the settings in the order above; the first empty one fails the
    // load with "<key>が空です" (e.g. "product_keyが空です").
    bool validate(std::u16string& errorMessage) override;
};

}  // namespace ns_SetupIni
