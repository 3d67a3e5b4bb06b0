// clock — the injected source of the date, the time of day and the disk-space figure.
//
// Owns: nothing but the interface and its two implementations. The runtime asks the clock
// for DATE, TIME, SECONDS and INKEY time-outs, so tests fix and advance time.
// Calls below: nothing.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

struct CivilTime {
    int year = 2000, month = 1, day = 1;
    double secondsOfDay = 0;  // 0 .. 86399.99
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual CivilTime now() = 0;
    // Lets a waiting caller pass time (the fixed clock advances; the system clock sleeps).
    virtual void sleep(double seconds) = 0;
};

// The machine's local time.
class SystemClock : public Clock {
  public:
    CivilTime now() override;
    void sleep(double seconds) override;
};

// A clock for tests: stands still until set or advanced; sleep advances it.
class FixedClock : public Clock {
  public:
    explicit FixedClock(CivilTime t = {2026, 12, 13, 12 * 3600.0}) : t_(t) {}
    CivilTime now() override { return t_; }
    void sleep(double seconds) override { advance(seconds); }
    void set(CivilTime t) { t_ = t; }
    void advance(double seconds);

  private:
    CivilTime t_;
};

}  // namespace platform
