// sharedOpen on POSIX: a descriptor with Windows share modes (share_lock.h),
// its own read buffer and the C run time's text mode.
//
// Writes go to the system before write() returns, so its count is exact and
// no error is left for close() to find; the callers write each file in one
// block, so nothing is lost by not buffering writes.
#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "platform/posix/file_descriptor.h"
#include "platform/posix/native_path.h"
#include "platform/posix/share_lock.h"

namespace platform {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr std::size_t kMaxSyscallBytes = std::size_t{1} << 30;
constexpr unsigned char kEndOfText = 0x1A;
constexpr int kEnd = -1;

struct Mode {
    bool write = false;
    bool text = false;
};

bool parseMode(const char* mode, Mode& out) {
    if (mode == nullptr) return false;
    const std::string m = mode;
    if (m == "rbS" || m == "rtS" || m == "wbS" || m == "wtS") {
        out.write = m[0] == 'w';
        out.text = m[1] == 't';
        return true;
    }
    return false;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

}  // namespace

struct File::Impl {
    int fd = -1;
    bool text = false;
    bool writable = false;
    bool ended = false;  // a 0x1A was met in text mode: no more input, ever
    int lastError = 0;
    std::unique_ptr<char[]> buffer{new char[kBufferSize]};
    std::size_t begin = 0;
    std::size_t end = 0;

    ~Impl() {
        if (fd >= 0) ::close(fd);
    }

    // One read system call; -1 with lastError set on failure.
    long readSome(char* target, std::size_t count) {
        for (;;) {
            const ssize_t n = ::read(fd, target, std::min(count, kMaxSyscallBytes));
            if (n >= 0) return static_cast<long>(n);
            if (errno != EINTR) {
                lastError = errno;
                return -1;
            }
        }
    }

    // Refills the empty buffer; false at end of file or on an error.
    bool fill() {
        begin = end = 0;
        const long n = readSome(buffer.get(), kBufferSize);
        if (n <= 0) return false;
        end = static_cast<std::size_t>(n);
        return true;
    }

    int nextByte() {
        if (begin == end && !fill()) return kEnd;
        return static_cast<unsigned char>(buffer[begin++]);
    }

    int nextTextByte() {
        if (ended) return kEnd;
        if (begin == end && !fill()) return kEnd;
        const auto c = static_cast<unsigned char>(buffer[begin]);
        if (c == kEndOfText) {
            ended = true;
            return kEnd;
        }
        ++begin;
        if (c != '\r') return c;
        if (begin == end && !fill()) return '\r';
        if (buffer[begin] != '\n') return '\r';
        ++begin;
        return '\n';
    }

    std::size_t readBinary(char* target, std::size_t count) {
        std::size_t done = std::min(count, end - begin);
        std::memcpy(target, buffer.get() + begin, done);
        begin += done;
        while (done < count) {
            const std::size_t left = count - done;
            if (left >= kBufferSize) {
                const long n = readSome(target + done, left);
                if (n <= 0) break;
                done += static_cast<std::size_t>(n);
                continue;
            }
            if (!fill()) break;
            const std::size_t part = std::min(left, end);
            std::memcpy(target + done, buffer.get(), part);
            begin = part;
            done += part;
        }
        return done;
    }

    std::size_t readText(char* target, std::size_t count) {
        std::size_t done = 0;
        while (done < count && !ended) {
            if (begin == end && !fill()) break;
            // Copy the run up to the next byte that needs translation.
            const char* source = buffer.get() + begin;
            const std::size_t available = std::min(end - begin, count - done);
            std::size_t run = 0;
            while (run < available && source[run] != '\r' && source[run] != static_cast<char>(kEndOfText)) ++run;
            std::memcpy(target + done, source, run);
            begin += run;
            done += run;
            if (run == available) continue;
            const int c = nextTextByte();
            if (c == kEnd) break;
            target[done++] = static_cast<char>(c);
        }
        return done;
    }

    // Writes all of `data`; returns how many bytes reached the file.
    std::size_t writeAll(const char* data, std::size_t count) {
        std::size_t done = 0;
        while (done < count) {
            const ssize_t n = ::write(fd, data + done, std::min(count - done, kMaxSyscallBytes));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                lastError = n < 0 ? errno : EIO;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        return done;
    }

    std::size_t writeText(const char* data, std::size_t count) {
        constexpr std::size_t kChunk = kBufferSize / 2;  // worst case: every byte an LF
        char* out = buffer.get();
        std::size_t done = 0;
        while (done < count) {
            const std::size_t chunk = std::min(kChunk, count - done);
            const std::size_t o = translateLineEnds(data + done, chunk, out);
            const std::size_t written = writeAll(out, o);
            if (written < o) return done + sourceBytesWithin(data + done, chunk, written);
            done += chunk;
        }
        return done;
    }

    // `count` bytes into `out` with every LF as CR LF; the bytes put out.
    // Copies the runs between line feeds whole.
    static std::size_t translateLineEnds(const char* in, std::size_t count, char* out) {
        const char* const end = in + count;
        std::size_t o = 0;
        while (in < end) {
            const auto* lf = static_cast<const char*>(std::memchr(in, '\n', end - in));
            const char* const runEnd = lf != nullptr ? lf : end;
            std::memcpy(out + o, in, runEnd - in);
            o += runEnd - in;
            in = runEnd;
            if (lf != nullptr) {
                out[o++] = '\r';
                out[o++] = '\n';
                ++in;
            }
        }
        return o;
    }

    // How many caller bytes were written completely when `written` bytes of
    // their translation reached the file.
    static std::size_t sourceBytesWithin(const char* data, std::size_t chunk, std::size_t written) {
        std::size_t used = 0;
        std::size_t k = 0;
        for (; k < chunk; ++k) {
            const std::size_t need = data[k] == '\n' ? 2 : 1;
            if (used + need > written) break;
            used += need;
        }
        return k;
    }
};

File::File(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
File::File() = default;
File::~File() = default;
File::File(File&& other) noexcept = default;
File& File::operator=(File&& other) noexcept = default;

std::size_t File::read(void* buffer, std::size_t count) {
    if (!impl_) return 0;
    if (impl_->writable) {
        impl_->lastError = EBADF;
        return 0;
    }
    auto* target = static_cast<char*>(buffer);
    return impl_->text ? impl_->readText(target, count) : impl_->readBinary(target, count);
}

bool File::readLine(char* buffer, std::size_t count) {
    if (count > 0) buffer[0] = '\0';
    if (!impl_ || count < 2) return false;
    if (impl_->writable) {
        impl_->lastError = EBADF;
        return false;
    }
    const int errorBefore = impl_->lastError;
    impl_->lastError = 0;
    std::size_t n = 0;
    while (n < count - 1) {
        const int c = impl_->text ? impl_->nextTextByte() : impl_->nextByte();
        if (c == kEnd) break;
        buffer[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    buffer[n] = '\0';
    const bool failed = impl_->lastError != 0;
    if (!failed) impl_->lastError = errorBefore;
    return n > 0 && !failed;
}

std::size_t File::write(const void* data, std::size_t count) {
    if (!impl_) return 0;
    if (!impl_->writable) {
        impl_->lastError = EBADF;
        return 0;
    }
    const auto* source = static_cast<const char*>(data);
    return impl_->text ? impl_->writeText(source, count) : impl_->writeAll(source, count);
}

std::int64_t File::size64() const {
    struct stat info {};
    if (!impl_ || fstat(impl_->fd, &info) != 0) return -1;
    return static_cast<std::int64_t>(info.st_size);
}

bool File::flushToDisk() {
    if (!impl_) return false;
    if (fsync(impl_->fd) == 0) return true;
    impl_->lastError = errno;
    return false;
}

bool File::close() {
    if (!impl_) return false;
    const int fd = std::exchange(impl_->fd, -1);
    impl_.reset();
    // Linux releases the descriptor even when close reports EINTR.
    return ::close(fd) == 0 || errno == EINTR;
}

int File::error() const { return impl_ ? impl_->lastError : 0; }

namespace {

File failed(int error, int* errorNumber) {
    if (errorNumber != nullptr) *errorNumber = error;
    return File();
}

// What the descriptor may not be used for: folders, and writing to a file
// whose owner write bit is clear (the read-only attribute, which holds on
// Windows even for administrators).
int checkOpenedFile(int fd, bool write) {
    struct stat info {};
    if (fstat(fd, &info) != 0) return errno;
    if (S_ISDIR(info.st_mode)) return EISDIR;
    if (write && (info.st_mode & S_IWUSR) == 0) return EACCES;
    return 0;
}

}  // namespace

namespace posix {

File writableFileOn(int fd, bool text) {
    auto impl = std::make_unique<File::Impl>();
    impl->text = text;
    impl->writable = true;
    impl->fd = fd;
    return File(std::move(impl));
}

}  // namespace posix

File sharedOpen(const std::u16string& path, const char* mode, Share share, int* errorNumber) {
    Mode m;
    if (!parseMode(mode, m)) return failed(EINVAL, errorNumber);
    // Writers open for reading too: the share marks are shared byte locks,
    // which need read access. Never O_TRUNC: a refused open must leave the
    // file as it was.
    const int flags = O_CLOEXEC | (m.write ? O_RDWR | O_CREAT : O_RDONLY);
    Descriptor fd(::open(nativePath(path).c_str(), flags, 0666));
    if (fd.get() < 0) return failed(errno, errorNumber);
    if (int error = checkOpenedFile(fd.get(), m.write); error != 0) return failed(error, errorNumber);
    if (int error = acquireShare(fd.get(), {!m.write, m.write, share}); error != 0) return failed(error, errorNumber);
    if (m.write && ftruncate(fd.get(), 0) != 0) return failed(errno, errorNumber);
    if (!m.write) posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

    auto impl = std::make_unique<File::Impl>();
    impl->text = m.text;
    impl->writable = m.write;
    impl->fd = fd.release();
    if (errorNumber != nullptr) *errorNumber = 0;
    return File(std::move(impl));
}

}  // namespace platform
