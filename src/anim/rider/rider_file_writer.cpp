#include "anim/rider/rider_file_writer.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr size_t kChannelsPerBone = 7;
constexpr int32_t kLongestRepeat = 127;
constexpr int32_t kLongestLiteral = 128;

void Put(std::vector<uint8_t>& out, uint32_t value, size_t width)
{
    for (size_t i = 0; i < width; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

void PutFloat(std::vector<uint8_t>& out, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    Put(out, bits, 4);
}

uint32_t ChannelValue(const sRiderFrameEntry& e, size_t channel)
{
    if (channel < 3)
    {
        uint32_t bits;
        const float v = e.mTranslation[int(channel)];
        std::memcpy(&bits, &v, 4);
        return bits;
    }
    return uint16_t(e.mRotation[channel - 3]);
}

/// One run of a channel: a repeat of one value, or a literal run of values.
struct sRun
{
    int32_t mFirst = 0;
    int32_t mLength = 0;
    bool mLiteral = false;
};

/// The runs of one channel. A value repeated in three or more frames is a repeat run; the rest are
/// literal runs. With endsAlone the last frame starts a run of its own, so that the reader, which stops
/// at the stream's last byte, still decodes it.
std::vector<sRun> PlanRuns(const std::vector<uint32_t>& values, bool endsAlone)
{
    std::vector<sRun> runs;
    const int32_t frames = int32_t(values.size());
    const int32_t last = endsAlone ? frames - 1 : frames;
    const auto repeatAt = [&](int32_t at) {
        int32_t n = 1;
        while (at + n < last && n < kLongestRepeat && values[size_t(at + n)] == values[size_t(at)])
            ++n;
        return n;
    };
    int32_t i = 0;
    while (i < last)
    {
        const int32_t repeat = repeatAt(i);
        if (repeat >= 3 || repeat == last - i)
        {
            runs.push_back({i, repeat, false});
            i += repeat;
            continue;
        }
        int32_t n = 0;
        while (i + n < last && n < kLongestLiteral && repeatAt(i + n) < 3)
            ++n;
        n = std::max(n, 1);
        runs.push_back({i, n, true});
        i += n;
    }
    if (endsAlone && frames > 0)
        runs.push_back({frames - 1, 1, false});
    return runs;
}
} // namespace

std::vector<uint8_t> WriteRiderSkeleton(const sRiderSkeletonRecord& skeleton)
{
    std::vector<uint8_t> out;
    const size_t n = skeleton.mParents.size();
    Put(out, uint32_t(n), 4);
    for (int32_t parent : skeleton.mParents)
        Put(out, uint32_t(parent), 4);
    for (size_t i = 0; i < n; ++i)
        for (int row = 0; row < 4; ++row)
        {
            const Vector3& r = i < skeleton.mBind.size() ? skeleton.mBind[i][row] : Matrix43::Identity[row];
            PutFloat(out, r.x);
            PutFloat(out, r.y);
            PutFloat(out, r.z);
        }
    for (size_t i = 0; i < n; ++i)
        Put(out, uint32_t(i < skeleton.mMirrors.size() ? skeleton.mMirrors[i] : int32_t(i)), 4);
    return out;
}

std::vector<uint8_t> WriteRiderPoseTable(int32_t entriesPerFrame, std::span<const sRiderFrameEntry> frames)
{
    std::vector<uint8_t> out;
    const int32_t count = entriesPerFrame > 0 ? int32_t(frames.size() / size_t(entriesPerFrame)) : 0;
    Put(out, uint32_t(entriesPerFrame), 4);
    Put(out, uint32_t(count), 4);
    for (size_t i = 0; i < size_t(count) * size_t(entriesPerFrame); ++i)
    {
        const sRiderFrameEntry& e = frames[i];
        PutFloat(out, e.mTranslation.x);
        PutFloat(out, e.mTranslation.y);
        PutFloat(out, e.mTranslation.z);
        for (int16_t c : e.mRotation)
            Put(out, uint16_t(c), 2);
    }
    return out;
}

std::vector<uint8_t> WriteRiderAnimClip(uint32_t header, int32_t bonesPerFrame,
                                        std::span<const sRiderFrameEntry> frames)
{
    const size_t bones = bonesPerFrame > 0 ? size_t(bonesPerFrame) : 0;
    const size_t frameCount = bones ? frames.size() / bones : 0;
    const size_t channels = bones * kChannelsPerBone;
    std::vector<std::vector<sRun>> runs(channels);
    std::vector<std::vector<uint32_t>> values(channels, std::vector<uint32_t>(frameCount));
    for (size_t ch = 0; ch < channels; ++ch)
    {
        for (size_t f = 0; f < frameCount; ++f)
            values[ch][f] = ChannelValue(frames[f * bones + ch / kChannelsPerBone], ch % kChannelsPerBone);
        runs[ch] = PlanRuns(values[ch], ch == 0);
    }

    // The stream in decoding order: a channel whose run ends reads the next run's control byte.
    std::vector<uint8_t> stream;
    std::vector<size_t> next(channels, 0);
    for (size_t f = 0; f < frameCount; ++f)
        for (size_t ch = 0; ch < channels; ++ch)
        {
            const size_t width = ch % kChannelsPerBone < 3 ? 4 : 2;
            const std::vector<sRun>& list = runs[ch];
            size_t& r = next[ch];
            if (r < list.size() && list[r].mFirst + list[r].mLength <= int32_t(f))
                ++r;
            const sRun& run = list[r];
            if (int32_t(f) == run.mFirst)
            {
                stream.push_back(uint8_t(int8_t(run.mLiteral ? -run.mLength : run.mLength)));
                if (!run.mLiteral)
                    Put(stream, values[ch][f], width);
            }
            if (run.mLiteral)
                Put(stream, values[ch][f], width);
        }

    std::vector<uint8_t> out;
    Put(out, header, 4);
    Put(out, uint32_t(stream.size()), 4);
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}
