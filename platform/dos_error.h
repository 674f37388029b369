#pragma once

#include <cstdint>
#include <string_view>

namespace dos {

// Result codes of the DOS services, numbered as DOS numbers them. 0 is success.
using Error = std::uint16_t;

inline constexpr Error kOk = 0;
inline constexpr Error kInvalidFunction = 1;
inline constexpr Error kFileNotFound = 2;
inline constexpr Error kPathNotFound = 3;
inline constexpr Error kTooManyOpenFiles = 4;
inline constexpr Error kAccessDenied = 5;
inline constexpr Error kInvalidHandle = 6;
inline constexpr Error kNotEnoughMemory = 8;
inline constexpr Error kInvalidAccessCode = 12;
inline constexpr Error kInvalidDrive = 15;
inline constexpr Error kRemoveCurrentDirectory = 16;
inline constexpr Error kNotSameDevice = 17;
inline constexpr Error kNoMoreFiles = 18;
inline constexpr Error kWriteProtected = 19;
inline constexpr Error kDriveNotReady = 21;
inline constexpr Error kSectorNotFound = 27;
inline constexpr Error kWriteFault = 29;
inline constexpr Error kReadFault = 30;
inline constexpr Error kGeneralFailure = 31;
// A write that came short because the disk is full (DOS 4 extended error 27h).
inline constexpr Error kDiskFull = 39;
inline constexpr Error kFileExists = 80;
inline constexpr Error kCannotMake = 82;

// Short English text for an error code, for messages that show one.
std::string_view ErrorText(Error code);

}  // namespace dos
