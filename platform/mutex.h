// Named mutexes between the processes of one user, in the manner of
// CreateMutexW with initial ownership.
#pragma once

#include <memory>
#include <string>

#include "platform/error_codes.h"

namespace platform {

// A handle to a named mutex. Closing it gives up the ownership it holds;
// the system also releases it when the process ends, however it ends, and
// it is not inherited by programs this process starts. Moves, never copies.
class NamedMutex {
public:
    NamedMutex();
    ~NamedMutex();
    NamedMutex(NamedMutex&& other) noexcept;
    NamedMutex& operator=(NamedMutex&& other) noexcept;
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    bool isValid() const { return impl_ != nullptr; }
    void close();

    struct Impl;
    explicit NamedMutex(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
};

// Creates the mutex `name` and asks for its ownership. Three outcomes, as
// CreateMutexW gives them:
// - a valid handle and `lastError` 0: the mutex is new and owned by us;
// - a valid handle and `lastError` kErrorAlreadyExists: another holder has
//   it; the handle owns nothing and the caller closes it;
// - no handle: the name cannot be used (taken by an object of another kind,
//   no access); `lastError` holds the system's error code (Windows codes).
// POSIX: a lock on a file of that name in $XDG_RUNTIME_DIR, else in
// /tmp/named-mutex-<uid>; the environment variable PLATFORM_MUTEX_DIR, when
// not empty, names another folder (for tests). Names containing "/" are
// refused.
NamedMutex createNamedMutex(const std::u16string& name, unsigned* lastError);

}  // namespace platform
