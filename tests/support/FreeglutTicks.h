#pragma once

#include <chrono>
#include <cstdint>
#include <thread>

#include "GlutHeaders.h"

// Runs freeglut's loop until a program's timer callback, counting its calls in
// `timerTicks`, has ticked `ticks` more times; false if that takes over 20 s.
// freeglut draws the redraws that a tick requests within the same loop step.
inline bool runTicks(const std::uint64_t& timerTicks, int ticks) {
    const std::uint64_t target = timerTicks + static_cast<std::uint64_t>(ticks);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (timerTicks < target && std::chrono::steady_clock::now() < deadline) {
        glutMainLoopEvent();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return timerTicks >= target;
}
