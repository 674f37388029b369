/*
 * Reads the host clock and breaks a Unix time into DOS date and time fields by the C library's
 * local-time rules.
 */
#include "platform/system/clock.h"

#include <sys/time.h>

#include <ctime>

namespace dos {

DateTime HostLocalTime(std::int64_t secondsSince1970) {
    std::tm local{};
    const auto seconds = static_cast<time_t>(secondsSince1970);
    localtime_r(&seconds, &local);
    DateTime result;
    // tm_year counts from 1900 and tm_mon from 0, so both are shifted.
    result.year = local.tm_year + 1900;
    result.month = local.tm_mon + 1;
    result.day = local.tm_mday;
    result.dayOfWeek = local.tm_wday;
    result.hour = local.tm_hour;
    result.minute = local.tm_min;
    result.second = local.tm_sec;
    return result;
}

DateTime HostClock::Now() const {
    timeval now{};
    gettimeofday(&now, nullptr);
    DateTime result = HostLocalTime(now.tv_sec);
    // Microseconds become hundredths by truncation: 999999 gives 99.
    result.hundredths = static_cast<int>(now.tv_usec / 10000);
    return result;
}

}  // namespace dos
