// A clock for tests: time moves only when the code sleeps and, by `Step()` microseconds, after
// every read (1 by default, so a spin always ends); nothing waits for real.
#pragma once

#include <cstdint>
#include <vector>

#include "Files/Run/Run_Timing.h"

namespace testclock {

inline int64_t& Now() {
    static int64_t now = 0;
    return now;
}
inline std::vector<int64_t>& Sleeps() {
    static std::vector<int64_t> sleeps;
    return sleeps;
}
inline int64_t& Reads() {
    static int64_t reads = 0;
    return reads;
}
inline int64_t& Step() {
    static int64_t step = 1;
    return step;
}
inline int64_t Read() {
    ++Reads();
    const int64_t now = Now();
    Now() += Step();
    return now;
}
inline void Sleep(int64_t microseconds) {
    Sleeps().push_back(microseconds);
    Now() += microseconds;
}
// Installs the clock at time `start` and sets the origin there.
inline void Install(int64_t start = 1000000) {
    Now() = start;
    Sleeps().clear();
    Step() = 1;
    Timing_SetClock(Read, Sleep);
    Timing_Init();
    Now() = start;
    Reads() = 0;
}

}  // namespace testclock
