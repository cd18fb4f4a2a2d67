#pragma once
// The requests that the game queues for the audio thread. The queue is a fixed array: a push never
// allocates, and what does not fit before the next audio update is dropped.

#include "core/maths/vector3.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Audio
{

enum class eSoundCommand : int32_t
{
    None = 0,
    OneShot = 1,
    PlayStream = 2,
    StopStream = 3,
    StartLoop = 4,
    StopLoop = 5,
    AssetPosition = 6,
};

struct sSoundCommand
{
    eSoundCommand mKind = eSoundCommand::None;
    int32_t mId = 0;     ///< Sound id, cue id or asset-group index
    float mValue = 0.0f; ///< Volume of a one-shot, value of a loop cue
    char mName[32] = {}; ///< Stream name, 31 characters at most
    int32_t mStreamKind = 0;
    int32_t mWaitMode = 0;
    Vector3 mPosition;
};

struct sSoundCommandQueue
{
    static constexpr int kCapacity = 1024;
    std::array<sSoundCommand, kCapacity> mEntries{};
    int32_t mCount = 0;

    /// False (nothing queued) when full.
    bool Push(const sSoundCommand& command)
    {
        if (mCount >= kCapacity)
            return false;
        mEntries[size_t(mCount++)] = command;
        return true;
    }
};

} // namespace Audio
