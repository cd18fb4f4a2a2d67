#include "anim/rider/rider_anim_player.h"

#include "anim/rider/rider_skeleton.h"

#include <cstring>

namespace
{
constexpr size_t kChannelsPerBone = 7;
constexpr size_t kTranslationChannels = 3;
} // namespace

void cRiderAnimPlayer::Init(const cRiderSkeleton& skeleton)
{
    Init(skeleton.BoneCount());
}

void cRiderAnimPlayer::Init(int32_t boneCount)
{
    const size_t bones = boneCount > 0 ? size_t(boneCount) : 0;
    mFrame.assign(bones, sRiderFrameEntry{});
    mChannels.assign(bones * kChannelsPerBone, sChannel{});
    Reset();
}

void cRiderAnimPlayer::Reset()
{
    mClip = nullptr;
    mRead = mEnd = 0;
}

void cRiderAnimPlayer::Start(const cRiderAnimClip& clip)
{
    for (sChannel& c : mChannels)
        c.mFramesLeft = 0;
    mClip = &clip;
    mRead = 0;
    mEnd = clip.Stream().empty() ? 0 : clip.Stream().size() - 1;
    mFramesDecoded = 0;
}

bool cRiderAnimPlayer::IsFinished() const
{
    return mClip == nullptr || mRead >= mEnd;
}

bool cRiderAnimPlayer::ReadValue(size_t width, uint32_t& value)
{
    const std::span<const uint8_t> stream = mClip->Stream();
    if (stream.size() - mRead < width)
        return false;
    value = 0;
    for (size_t i = 0; i < width; ++i)
        value |= uint32_t(stream[mRead + i]) << (8 * i);
    mRead += width;
    return true;
}

bool cRiderAnimPlayer::DecodeChannel(sChannel& channel, size_t width)
{
    if (channel.mFramesLeft <= 0)
    {
        uint32_t control = 0;
        if (!ReadValue(1, control))
            return false;
        const int32_t c = int8_t(uint8_t(control));
        if (c < 0)
        {
            channel.mLiteral = 1;
            channel.mFramesLeft = -c;
        }
        else
        {
            channel.mLiteral = 0;
            channel.mFramesLeft = c;
            if (!ReadValue(width, channel.mValue))
                return false;
        }
    }
    if (channel.mLiteral == 1 && !ReadValue(width, channel.mValue))
        return false;
    --channel.mFramesLeft;
    return true;
}

const sRiderFrameEntry* cRiderAnimPlayer::NextFrame()
{
    if (IsFinished())
        return nullptr;
    for (size_t bone = 0; bone < mFrame.size(); ++bone)
    {
        sRiderFrameEntry& entry = mFrame[bone];
        for (size_t ch = 0; ch < kChannelsPerBone; ++ch)
        {
            sChannel& channel = mChannels[bone * kChannelsPerBone + ch];
            const bool translation = ch < kTranslationChannels;
            if (!DecodeChannel(channel, translation ? 4 : 2))
            {
                // Cut inside a frame: the clip ends here.
                mRead = mEnd = mClip->Stream().size();
                return nullptr;
            }
            if (translation)
                std::memcpy(&entry.mTranslation[int(ch)], &channel.mValue, 4);
            else
                entry.mRotation[ch - kTranslationChannels] = int16_t(uint16_t(channel.mValue));
        }
    }
    ++mFramesDecoded;
    return mFrame.data();
}
