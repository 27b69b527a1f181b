/*
 * Works out step by step what the updater would do for the patch in patchDir and records it in an
 * UpdatePlan. Planner::run chains settings, installation, lists, folders, copies and saves with
 * &&. The first step that fails ends the plan, leaving the updater's own message in plan.stop.
 * Later steps rely on members that earlier ones fill: patchRoot_ and oldVersion_ from the
 * settings, and log_ and group_ from the lists. log_ is the loaded uninstall log, and each folder
 * and file not yet in it is added in memory.
 */
#include "tools/patchtool/update_plan.h"

#include <algorithm>
#include <set>

#include "platform/folder.h"
#include "setupini/patcher_ini.h"
#include "setupini/program_settings.h"
#include "runtime/path_form.h"
#include "updater/copy_patch_files.h"
#include "updater/installation.h"
#include "updater/patch_file_list.h"
#include "updater/uninstall_log.h"
#include "updater/update_messages.h"
#include "updater/version_file.h"

namespace {

// Whether the log's collection holds `path` already.
template <class Set>
bool inLog(const Set& paths, const std::u16string& path) {
    // binary_search requires the collection to be sorted in UnitsLess order.
    return std::binary_search(paths.begin(), paths.end(), std::u16string_view(path), UnitsLess());
}

bool exists(const std::u16string& path, platform::EntryInfo& info) {
    return platform::entryInfo(path, true, info) == 0;
}

class Planner {
public:
    explicit Planner(UpdatePlan& plan) : plan_(plan) {}

    void run(const std::u16string& patchDir);

private:
    bool settings();
    bool installation();
    bool lists();
    bool folders();
    bool copies();
    bool saves();
    bool stop(const std::u16string& message) {
        plan_.stop = message;
        return false;
    }

    UpdatePlan& plan_;
    std::u16string patchRoot_;
    std::u16string oldVersion_;
    UninstallLog log_;
    PatchGroupHandle group_;
};

void Planner::run(const std::u16string& patchDir) {
    plan_.exeDir = platform::fullPath(patchDir);
    if (settings() && installation() && lists() && folders() && copies()) saves();
}

bool Planner::settings() {
    ns_SetupIni::PatcherIni ini;
    std::u16string failure;
    if (!ns_SetupIni::loadProgramSettings(ini, plan_.exeDir, failure)) return stop(failure);
    plan_.title = ini.getProductTitle();
    plan_.productKey = ini.getProductKey();
    plan_.versionAfter = ini.getNewVersionKey();
    patchRoot_ = ini.getPatchRoot();
    oldVersion_ = ini.getOldVersionKey();
    return true;
}

bool Planner::installation() {
    if (!productInstalled(plan_.productKey, plan_.installDir) ||
        !ReadVersionFile(plan_.installDir + u"/" + u"VERSION", plan_.versionBefore)) {
        // A missing installation and an unreadable VERSION file end in the same message.
        return stop(notInstalledMessage(plan_.title));
    }
    // The installed version must equal the setting exactly, compared as strings.
    if (plan_.versionBefore != oldVersion_) {
        return stop(kWrongVersion);
    }
    return true;
}

bool Planner::lists() {
    if (!loadUninstallLog(plan_.installDir + u"/" + u"uninst.log", log_)) {
        return stop(kLogLoadFailed);
    }
    PatchFileList list;
    if (!loadPatchFileList(plan_.exeDir + u"/" + u"patcher.lst", list)) {
        return stop(kListLoadFailed);
    }
    // Only group 0 is planned; a list without it ends in kListError below.
    group_ = list.find(0);
    bool sound = group_ != nullptr;
    for (std::size_t i = 0; sound && i < group_->size(); ++i) sound = !leavesInstallFolder((*group_)[i].path);
    // Set once both files are loaded, even when the list then turns out unsound.
    plan_.asks = true;
    if (!sound) return stop(kListError);
    return true;
}

bool Planner::folders() {
    for (const std::u16string& prefix : folderPrefixes(*group_)) {
        const std::u16string folder = plan_.installDir + u"/" + prefix;
        platform::EntryInfo info;
        // A missing folder is only noted as one to make; an existing path that is not a folder
        // stops the plan.
        if (!exists(folder, info)) {
            plan_.foldersMade.push_back(folder);
        } else if (info.kind != platform::EntryKind::Folder) {
            return stop(kFolderFailed +
                        withBackslashes(folder));
        }
        if (!inLog(log_.dirs, folder)) {
            log_.addDir(folder);
            plan_.logFolders.push_back(folder);
        }
    }
    return true;
}

bool Planner::copies() {
    std::set<std::u16string> made;
    for (const PatchFileEntry& entry : *group_) {
        PlannedFile file{entry.path, plan_.exeDir + u"/" + patchRoot_ + u"/" + entry.path,
                         plan_.installDir + u"/" + entry.path};
        file.time = entry.fileTime;
        platform::EntryInfo source, destination;
        const bool present = exists(file.destination, destination);
        // Stops when the source is missing or not a file, or when the destination exists but is
        // not a file or is read-only.
        if (!exists(file.source, source) || source.kind != platform::EntryKind::File ||
            (present && (destination.kind != platform::EntryKind::File || destination.readOnly))) {
            return stop(kCopyFailed +
                        file.source + u"\n" + file.destination);
        }
        // A destination that an earlier entry already targets counts as overwritten: two entries
        // with path "a.dat" and no a.dat installed give overwrite false, then true.
        file.overwrite = present || made.count(file.destination) != 0;
        file.size = source.size;
        made.insert(file.destination);
        plan_.files.push_back(file);
        if (!inLog(log_.files, file.destination)) {
            log_.addFile(file.destination);
            plan_.logFiles.push_back(file.destination);
        }
    }
    return true;
}

bool Planner::saves() {
    platform::EntryInfo info;
    // Absent files pass; only an existing read-only one stops the plan.
    if (exists(plan_.installDir + u"/" + u"uninst.log", info) && info.readOnly) {
        return stop(kLogSaveFailed);
    }
    if (exists(plan_.installDir + u"/" + u"VERSION", info) && info.readOnly) {
        return stop(kVersionWriteFailed);
    }
    return true;
}

}  // namespace

UpdatePlan planUpdate(const std::u16string& patchDir) {
    UpdatePlan plan;
    Planner(plan).run(patchDir);
    return plan;
}
