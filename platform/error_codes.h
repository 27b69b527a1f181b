// The Windows error codes that travel through the platform interfaces. Every
// backend reports these values, so the core compares against one set.
#pragma once

namespace platform {

constexpr unsigned kErrorSuccess = 0;                // ERROR_SUCCESS
constexpr unsigned kErrorFileNotFound = 2;           // ERROR_FILE_NOT_FOUND
constexpr unsigned kErrorPathNotFound = 3;           // ERROR_PATH_NOT_FOUND
constexpr unsigned kErrorAccessDenied = 5;           // ERROR_ACCESS_DENIED
constexpr unsigned kErrorInvalidHandle = 6;          // ERROR_INVALID_HANDLE
constexpr unsigned kErrorNotEnoughMemory = 8;        // ERROR_NOT_ENOUGH_MEMORY
constexpr unsigned kErrorGenFailure = 31;            // ERROR_GEN_FAILURE
constexpr unsigned kErrorSharingViolation = 32;      // ERROR_SHARING_VIOLATION
constexpr unsigned kErrorFileExists = 80;            // ERROR_FILE_EXISTS
constexpr unsigned kErrorNotSameDevice = 17;         // ERROR_NOT_SAME_DEVICE
constexpr unsigned kErrorDiskFull = 112;             // ERROR_DISK_FULL
constexpr unsigned kErrorInvalidName = 123;          // ERROR_INVALID_NAME
constexpr unsigned kErrorBadPathname = 161;          // ERROR_BAD_PATHNAME
constexpr unsigned kErrorAlreadyExists = 183;        // ERROR_ALREADY_EXISTS
constexpr unsigned kErrorBadExeFormat = 193;         // ERROR_BAD_EXE_FORMAT
constexpr unsigned kErrorFilenameTooLong = 206;      // ERROR_FILENAME_EXCED_RANGE
constexpr unsigned kErrorFileTooLarge = 223;         // ERROR_FILE_TOO_LARGE
constexpr unsigned kErrorMoreData = 234;             // ERROR_MORE_DATA
constexpr unsigned kErrorDirectory = 267;            // ERROR_DIRECTORY
constexpr unsigned kErrorIoDevice = 1117;            // ERROR_IO_DEVICE
constexpr unsigned kErrorCancelled = 1223;           // ERROR_CANCELLED
constexpr unsigned kErrorCantResolveFilename = 1921; // ERROR_CANT_RESOLVE_FILENAME

}  // namespace platform
