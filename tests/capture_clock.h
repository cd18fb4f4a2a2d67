#pragma once
// The audio library's disk driver writes the mix to a file as it plays, so the file's length is the mix's own
// clock. Tests that mark moments of the mix read this clock and not the wall clock: a mixer running behind on
// a busy machine still puts each change at the mark where it was made, and a wait lasts until that much of
// the mix has really been written.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

class cCaptureClock
{
public:
    cCaptureClock(std::filesystem::path file, int rate, int channels)
        : mFile(std::move(file)), mFrameBytes(double(sizeof(float)) * channels * rate)
    {
    }

    /// Seconds of mix in the file so far.
    double Seconds() const
    {
        std::error_code error;
        const auto bytes = std::filesystem::file_size(mFile, error);
        return error ? 0.0 : double(bytes) / mFrameBytes;
    }

    /// Calls step about every period until another `seconds` of mix is in the file. Gives up after a minute of
    /// wall time, which only a stalled device takes; the test's own checks then fail on the short capture.
    template <class Step>
    void RunFor(double seconds, Step&& step, std::chrono::milliseconds period = std::chrono::milliseconds(10)) const
    {
        const double until = Seconds() + seconds;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (Seconds() < until && std::chrono::steady_clock::now() < giveUp)
        {
            step();
            std::this_thread::sleep_for(period);
        }
    }

private:
    std::filesystem::path mFile;
    double mFrameBytes; ///< Bytes of one second: float samples times channels times rate
};

/// Energy per sample of the left channel of a stereo capture at one frequency over [from, to) seconds
/// (Goertzel's single-frequency transform).
inline double CaptureToneEnergy(const std::vector<float>& stereo, int rate, double hertz, double from, double to)
{
    const size_t begin = size_t(from * rate);
    const size_t end = std::min(stereo.size() / 2, size_t(to * rate));
    const double k = 2.0 * std::cos(2.0 * M_PI * hertz / rate);
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = begin; i < end; ++i)
    {
        const double s0 = stereo[2 * i] + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double n = end > begin ? double(end - begin) : 1.0;
    return (s1 * s1 + s2 * s2 - k * s1 * s2) / (n * n);
}
