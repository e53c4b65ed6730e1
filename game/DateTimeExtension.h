#pragma once
#include <chrono>
#include <cstdint>

// A moment in time and the clock it is read on: UTC, or local time with that moment's offset from UTC.
// The moment itself is kept in UTC, so converting between the two never changes it.
struct DateTime {
    using Duration = std::chrono::microseconds;
    enum class Kind { Utc, Local };

    std::chrono::sys_time<Duration> utc{};
    Kind kind = Kind::Utc;
    // Local time minus UTC at this moment; zero for UTC.
    std::chrono::seconds offset{0};

    static DateTime Now(); // local
    static DateTime UtcNow();
    // 1970-01-01 00:00:00 UTC plus `seconds` (with its fraction), as UTC.
    static DateTime FromUnixSeconds(double seconds);

    DateTime ToLocalTime() const;
    DateTime ToUniversalTime() const { return {utc, Kind::Utc, std::chrono::seconds{0}}; }

    bool operator==(const DateTime&) const = default;
};

class DateTimeExtension {
public:
    // Whole seconds from 1970-01-01 00:00:00 UTC to the moment, truncated toward zero.
    static int64_t Timestamp(const DateTime& time);
};
