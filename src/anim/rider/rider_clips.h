#pragma once
// The rider's two clip formats. A pose table (".animclip") is a plain table of frames that the caller
// indexes, for the postures that follow lean and speed; a compressed clip (".animclipz") is a run-length
// coded stream played frame by frame, for gestures, looks and tumbles.
//
// Pose table, little-endian: i32 entries per frame B (the skeleton's bone count), i32 frame count F, then
// F x B records, frame-major, of f32 translation x, y, z and i16 rotation x, y, z, w (packed as below).
// Compressed clip: i32 header word (kept, not read), i32 stream size S, S bytes of stream (see
// cRiderAnimPlayer).
#include "core/maths/vector4.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

/// One bone of one decoded frame.
struct sRiderFrameEntry
{
    Vector4 mTranslation;                    ///< w is not used
    int16_t mRotation[4] = {0, 0, 0, 32766}; ///< x, y, z, w packed
};

/// A packed rotation component: -32767 is -1 and 32766 is 1, in steps of 2/65533.
float UnpackRiderRotation(int16_t packed);
/// The nearest packed value of a component in -1..1.
int16_t PackRiderRotation(float value);
/// The entry's rotation as a quaternion (not renormalised).
Vector4 RiderEntryRotation(const sRiderFrameEntry& entry);

class cRiderPoseTable
{
public:
    /// Frame and bone counts above these are refused as damaged.
    static constexpr int32_t kMaxEntriesPerFrame = 64;
    static constexpr int32_t kMaxFrames = 4096;

    /// False, with an error naming the file, when it is missing, has no frames or bones, or its length is
    /// not what its counts give.
    bool Load(const char* path, std::string& error);
    bool Parse(std::span<const uint8_t> image, const char* name, std::string& error);

    int32_t FrameCount() const { return mFrames; }
    int32_t EntriesPerFrame() const { return mEntriesPerFrame; }
    /// Frame k's entries; k is clamped to the table.
    std::span<const sRiderFrameEntry> Frame(int32_t k) const;

private:
    std::vector<sRiderFrameEntry> mEntries;
    int32_t mFrames = 0;
    int32_t mEntriesPerFrame = 0;
};

class cRiderAnimClip
{
public:
    static constexpr uint32_t kMaxStreamBytes = 1u << 24;

    /// False, with an error naming the file, when it is missing, its stream is empty or the stated size
    /// is more than the file holds.
    bool Load(const char* path, std::string& error);
    bool Parse(std::span<const uint8_t> image, const char* name, std::string& error);

    uint32_t Header() const { return mHeader; }
    std::span<const uint8_t> Stream() const { return mStream; }

private:
    uint32_t mHeader = 0;
    std::vector<uint8_t> mStream;
};
