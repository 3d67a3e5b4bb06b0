// clock — system and fixed clocks.
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace platform {

CivilTime SystemClock::now() {
    using namespace std::chrono;
    auto tp = system_clock::now();
    std::time_t t = system_clock::to_time_t(tp);
    std::tm tm{};
    localtime_r(&t, &tm);
    double frac = duration<double>(tp.time_since_epoch()).count();
    frac -= double(std::int64_t(frac));
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
            tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + frac};
}

void SystemClock::sleep(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Advancing past midnight only moves the time of day back to 0; tests never run for days.
void FixedClock::advance(double seconds) {
    t_.secondsOfDay += seconds;
    while (t_.secondsOfDay >= 86400.0) t_.secondsOfDay -= 86400.0;
}

}  // namespace platform
