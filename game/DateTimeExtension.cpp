#include "game/DateTimeExtension.h"
#include <cmath>
#include <ctime>

DateTime DateTime::UtcNow() {
    return {std::chrono::time_point_cast<Duration>(std::chrono::system_clock::now()), Kind::Utc,
            std::chrono::seconds{0}};
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

DateTime DateTime::FromUnixSeconds(double seconds) {
    // Beyond about ±146 000 years the microseconds no longer fit; such moments are held at the limit.
    constexpr double kLimit = 4.6e12;
    if (!(seconds > -kLimit)) seconds = -kLimit;
    if (!(seconds < kLimit)) seconds = kLimit;
    const auto us = static_cast<int64_t>(std::trunc(seconds * 1e6));
    return {std::chrono::sys_time<Duration>(Duration(us)), Kind::Utc, std::chrono::seconds{0}};
}

DateTime DateTime::ToLocalTime() const {
    // The offset of the zone the process runs in, at this moment (summer time included).
    const std::time_t t =
        static_cast<std::time_t>(std::chrono::floor<std::chrono::seconds>(utc).time_since_epoch().count());
    std::tm local{};
    long offset = 0;
    if (::localtime_r(&t, &local)) offset = local.tm_gmtoff;
    return {utc, Kind::Local, std::chrono::seconds{offset}};
}

int64_t DateTimeExtension::Timestamp(const DateTime& time) {
    // duration_cast truncates toward zero, also before 1970.
    return std::chrono::duration_cast<std::chrono::seconds>(time.ToUniversalTime().utc.time_since_epoch())
        .count();
}
