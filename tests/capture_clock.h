#pragma once
// The audio library's disk driver writes the mix to a file as it plays, so the file's length is the mix's own
// clock. Tests that mark moments of the mix read this clock and not the wall clock: a mixer running behind on
// a busy machine still puts each change at the mark where it was made, and a wait lasts until that much of
// the mix has really been written.

#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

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
