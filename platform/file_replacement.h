// Writing a file whole or not at all: the new content goes to a file of its
// own beside the old one and takes its place in one step only once it is
// complete and on disk. Readers see the old file or the whole new one; a
// failure, or a process killed on the way, leaves the old file as it was.
#pragma once

#include <memory>
#include <string>

#include "platform/file.h"

namespace platform {

class FileReplacement {
public:
    FileReplacement();
    // A replacement never committed is discarded: nothing of it remains.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Prepares new content for `target` in `mode` ("wbS" or "wtS", as
    // sharedOpen takes them). A symbolic link standing as `target` is
    // written through: the file it leads to gets the new content. Refused
    // (false, `errorNumber` set, nothing changed) when `target` is a
    // folder (EISDIR), read-only (EACCES), a file the caller may not write
    // (EACCES), or held by any opener through sharedOpen (EACCES); and when
    // no new file can be made (the system's error). Where the folder takes
    // no new file but `target` itself may be written, the content is
    // written in place instead (truncated first, as a plain write would).
    bool open(const std::u16string& target, const char* mode, int* errorNumber = nullptr);

    // Where the content goes; valid after a true open.
    File& file();

    // Pushes the content to the disk and puts it in place of the target in
    // one step; the target keeps its permissions and, where the system
    // lets us, its owner. True once the target holds the whole new content
    // (a failure to flush the folder afterwards does not undo that). False,
    // `errorNumber` set, when the content could not be written or placed;
    // the target is then unchanged (in place: it may be cut).
    bool commit(int* errorNumber = nullptr);

    // True when the content is written in place (no new file could be made).
    bool inPlace() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
