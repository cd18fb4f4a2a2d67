#pragma once
// Plays a compressed rider clip forward, one frame per call.
//
// The stream holds frames one after another; within a frame the bones in order; within a bone seven
// channels: translation x, y, z (f32 values) and rotation x, y, z, w (i16 values). Each channel is run-length
// coded on its own across frames. A channel with no run left reads a signed control byte c: c < 0 starts a
// literal run of -c frames, each reading its own value where the stream stands; c >= 0 starts a repeat run
// of c frames (0 counts as one) whose one value follows the control byte. Control bytes and values of all
// channels are interleaved in decoding order, unaligned.
//
// A clip is finished once the read position reaches the stream's last byte. A stream cut inside a frame
// stops at its end, and the clip is then finished too: nothing is read past the stream.
#include "anim/rider/rider_clips.h"

#include <cstdint>
#include <span>
#include <vector>

class cRiderSkeleton;

class cRiderAnimPlayer
{
public:
    /// Sizes the frame buffer and the decoders for the skeleton's bones; no clip.
    void Init(const cRiderSkeleton& skeleton);
    void Init(int32_t boneCount);
    /// No clip.
    void Reset();
    /// Starts the clip from its first frame; the clip must outlive its play.
    void Start(const cRiderAnimClip& clip);
    bool IsFinished() const;
    /// Decodes the next frame into the buffer and returns it; once finished, null, with nothing changed.
    const sRiderFrameEntry* NextFrame();

    int32_t FramesDecoded() const { return mFramesDecoded; }
    std::span<const sRiderFrameEntry> Frame() const { return mFrame; }
    const cRiderAnimClip* Clip() const { return mClip; }

private:
    struct sChannel
    {
        int32_t mFramesLeft = 0;
        int32_t mLiteral = 0;
        uint32_t mValue = 0; ///< The float's bits, or the i16 value
    };

    /// One channel's value for this frame; false when the stream ends inside it.
    bool DecodeChannel(sChannel& channel, size_t width);
    bool ReadValue(size_t width, uint32_t& value);

    int32_t mFramesDecoded = 0;
    std::vector<sRiderFrameEntry> mFrame;
    std::vector<sChannel> mChannels; ///< Seven per bone
    const cRiderAnimClip* mClip = nullptr;
    size_t mRead = 0;
    size_t mEnd = 0; ///< The stream's last byte
};
