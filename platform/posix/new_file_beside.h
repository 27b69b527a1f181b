// A new file in a given folder that has no name until it is complete
// (O_TMPFILE), or, where the file system cannot do that, one with a
// temporary name of the fixed form ".tamblor-<pid>-<n>.tmp", made
// exclusively and never through a link. Internal to the POSIX backend.
#pragma once

#include <sys/types.h>

#include <string>

namespace platform::posix {

// True for a file name of the temporary form above.
bool isTemporaryName(const std::string& name);

class NewFileBeside {
public:
    NewFileBeside() = default;
    // Removes the file when it was never placed.
    ~NewFileBeside();
    NewFileBeside(const NewFileBeside&) = delete;
    NewFileBeside& operator=(const NewFileBeside&) = delete;

    // Makes the file in the existing folder `folder`, a native name
    // relative to the directory descriptor `base` (AT_FDCWD: the working
    // folder; ignored for an absolute name); 0 or an error number.
    int create(int base, const std::string& folder, mode_t mode);
    int fd() const { return fd_; }

    // Gives the complete file the name `target` (relative to `base`, in the
    // same folder), replacing any file there in one step; 0 or an error
    // number. `targetMissing`: no file had that name a moment ago, so an
    // unnamed file can take it directly, without a temporary name.
    int placeAs(const std::string& target, bool targetMissing = false);

    // Closes the descriptor; 0 or the error close reported.
    int close();

    // Another object (a File) has taken the descriptor over and closes it;
    // placeAs may still use it until then.
    void disown() { owned_ = false; }

private:
    int base_ = -1;
    std::string folder_;
    std::string temporary_;  // the name while it has one before placing (relative to base_)
    int fd_ = -1;
    bool owned_ = true;
    bool placed_ = false;
};

}  // namespace platform::posix
