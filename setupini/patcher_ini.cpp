/*
 * Every lookup of PatcherIni goes through getSetupValue into the section "setup", and each named
 * getter passes an empty default so that a missing key and an empty value read alike. validate,
 * run by the inherited load, walks a fixed table of those getters and stops at the first empty
 * result, leaving that entry's message for load to return.
 */
#include "setupini/patcher_ini.h"

namespace ns_SetupIni {

std::u16string PatcherIni::getSetupValue(const std::u16string& key,
                                         const std::u16string& defaultValue) const {
    return getValue(u"setup", key, defaultValue);
}

// The empty default is what lets validate treat an absent key as a failure.
std::u16string PatcherIni::getProductTitle() const { return getSetupValue(u"product_title", u""); }
std::u16string PatcherIni::getProductKey() const { return getSetupValue(u"product_key", u""); }
std::u16string PatcherIni::getOldVersionKey() const { return getSetupValue(u"old_version_key", u""); }
std::u16string PatcherIni::getNewVersionKey() const { return getSetupValue(u"new_version_key", u""); }
std::u16string PatcherIni::getPatchRoot() const { return getSetupValue(u"patch_root", u""); }

bool PatcherIni::validate(std::u16string& errorMessage) {
    struct Setting {
        std::u16string (PatcherIni::*get)() const;
        const char16_t* message;
    };
    // Both programs need all five, whatever each of them then uses.
    static const Setting kRequired[] = {
        {&PatcherIni::getProductTitle, u"product_titleが空です"},
        {&PatcherIni::getProductKey, u"product_keyが空です"},
        {&PatcherIni::getOldVersionKey, u"old_version_keyが空です"},
        {&PatcherIni::getNewVersionKey, u"new_version_keyが空です"},
        {&PatcherIni::getPatchRoot, u"patch_rootが空です"},
    };
    // Table order decides the report: a file lacking both product_key and patch_root fails with
    // the product_key message only.
    for (const Setting& setting : kRequired) {
        if ((this->*setting.get)().empty()) {
            errorMessage = setting.message;
            return false;
        }
    }
    return true;
}

}  // namespace ns_SetupIni
