/*
 * Maps each named DOS error code to its short English message text. Every other number gets one
 * generic text.
 */
#include "platform/dos_error.h"

namespace dos {

std::string_view ErrorText(Error code) {
    // One line a code: the table reads as the list of DOS error texts it is.
    // clang-format off
    switch (code) {
        case kOk: return "No error";
        case kInvalidFunction: return "Invalid function";
        case kFileNotFound: return "File not found";
        case kPathNotFound: return "Path not found";
        case kTooManyOpenFiles: return "Too many open files";
        case kAccessDenied: return "Access denied";
        case kInvalidHandle: return "Invalid handle";
        case kNotEnoughMemory: return "Insufficient memory";
        case kInvalidAccessCode: return "Invalid access code";
        case kInvalidDrive: return "Invalid drive";
        case kRemoveCurrentDirectory: return "Attempt to remove current directory";
        case kNotSameDevice: return "Not same device";
        case kNoMoreFiles: return "No more files";
        case kWriteProtected: return "Write protect error";
        case kDriveNotReady: return "Drive not ready";
        case kSectorNotFound: return "Sector not found";
        case kWriteFault: return "Write fault";
        case kReadFault: return "Read fault";
        case kGeneralFailure: return "General failure";
        case kDiskFull: return "Insufficient disk space";
        case kFileExists: return "File exists";
        case kCannotMake: return "Cannot make directory entry";
        // Numbers with no named constant, such as 7 or 9, land here rather than failing.
        default: return "Unknown error";
    }
    // clang-format on
}

}  // namespace dos
