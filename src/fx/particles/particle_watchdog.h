#pragma once
// Waits for a flag that another party sets when the particles' work is done, and gives up after four
// frames' worth of time, saying so on the debug output, rather than hang the frame.
#include <atomic>

struct sCounterSource;

/// True when the flag came; false when the wait was broken off.
bool WaitForParticles(const std::atomic<bool>& done, const sCounterSource& counter);
