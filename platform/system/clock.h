#pragma once

#include <cstdint>

namespace dos {

// What the DOS date (2Ah) and time (2Ch) services give.
struct DateTime {
    int year = 1980;
    int month = 1;
    int day = 1;
    int dayOfWeek = 2;  // 0 = Sunday
    int hour = 0;
    int minute = 0;
    int second = 0;
    int hundredths = 0;
};

// The host's local time, by the time zone rules the C library uses (TZ included), of a
// moment given in seconds since 1 January 1970 UTC. hundredths is 0.
DateTime HostLocalTime(std::int64_t secondsSince1970);

class Clock {
  public:
    virtual ~Clock() = default;
    virtual DateTime Now() const = 0;
};

// The host clock in local time.
class HostClock : public Clock {
  public:
    DateTime Now() const override;
};

// A clock that always reads the same moment, for tests.
class FixedClock : public Clock {
  public:
    explicit FixedClock(const DateTime& moment) : moment_(moment) {}
    DateTime Now() const override { return moment_; }
    void Set(const DateTime& moment) { moment_ = moment; }

  private:
    DateTime moment_;
};

}  // namespace dos
