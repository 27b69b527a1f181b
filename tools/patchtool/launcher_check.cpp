/*
 * Checks the files the launcher needs besides the settings: the picture patcher.bmp and the
 * programs veskin (the launcher) and tamblor (the updater). Every problem found here is added only
 * as a warning, never as an error.
 */
#include "tools/patchtool/launcher_check.h"

#include "platform/bitmap.h"
#include "platform/folder.h"
#include "tools/patchtool/text_format.h"

namespace {

constexpr int kPictureWidth = 400;
constexpr int kPictureHeight = 300;

bool isFile(const std::u16string& path) {
    platform::EntryInfo info;
    // An entry counts only when it can be looked up (status 0) and is a file; a folder with the
    // same name does not count.
    return platform::entryInfo(path, true, info) == 0 && info.kind == platform::EntryKind::File;
}

void checkPicture(const std::u16string& patchDir, Findings& findings) {
    const std::u16string name = u"patcher.bmp";
    const std::u16string path = patchDir + u"/" + name;
    // When the picture is missing, only that warning is added and loading is not tried.
    if (!isFile(path)) {
        findings.warning(name, u"bitmap-missing", u"missing: the launcher shows a plain window");
        return;
    }
    const platform::Bitmap picture = platform::loadBitmapFile(path);
    if (!picture.isLoaded()) {
        findings.warning(name, u"bitmap-broken",
                         u"not a Windows bitmap the launcher can load: it shows a plain window");
    } else if (picture.width() != kPictureWidth || picture.height() != kPictureHeight) {
        findings.warning(name, u"bitmap-size",
                         u"is " + decimal(picture.width()) + u" by " + decimal(picture.height()) +
                             u" pixels; the launcher's window is 400 by 300");
    }
}

void checkProgram(const std::u16string& patchDir, const std::u16string& name,
                  const std::u16string& role, Findings& findings) {
    // The program is accepted with or without the .exe suffix, but a missing program is always
    // reported under the name with .exe.
    if (isFile(patchDir + u"/" + name + u".exe") || isFile(patchDir + u"/" + name)) return;
    findings.warning(name + u".exe", u"program-missing",
                     u"the " + role + u" is not in the patch folder yet; copy it in before shipping");
}

}  // namespace

void checkLauncherFiles(const std::u16string& patchDir, Findings& findings) {
    checkPicture(patchDir, findings);
    checkProgram(patchDir, u"veskin", u"launcher", findings);
    checkProgram(patchDir, u"tamblor", u"updater", findings);
}
