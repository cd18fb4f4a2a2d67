#include "rider_anim/rider_files.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace RiderAnim
{

namespace
{

constexpr double kComponentStep = 2.0 / 65533.0;
constexpr int kChannels = 7;
constexpr int32_t kLongestRun = 127;
constexpr int32_t kLongestLiteral = 128;

void U32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

void F32(std::vector<uint8_t>& out, float v)
{
    U32(out, std::bit_cast<uint32_t>(v));
}

/// The value of one channel of one bone in one frame, as the bits the stream stores.
uint32_t ChannelValue(const Vetrin::sBoneTransform& t, int channel)
{
    if (channel < 3)
        return std::bit_cast<uint32_t>(t.mTranslation[channel]);
    return uint16_t(PackRiderComponent(t.mRotation[channel - 3]));
}

/// One run of a channel: a repeat of one value, or a literal run of values.
struct sRun
{
    int32_t mFirst = 0;
    int32_t mLength = 0;
    bool mLiteral = false;
};

/// The runs of one channel. A value repeated in three or more frames is a repeat run; the rest are
/// literal runs. The last frame starts a run of its own so that the reader, which stops at the stream's
/// last byte, still decodes it.
std::vector<sRun> Runs(const std::vector<uint32_t>& values, bool endsAlone)
{
    std::vector<sRun> runs;
    const int32_t frames = int32_t(values.size());
    const int32_t last = endsAlone ? frames - 1 : frames;
    int32_t i = 0;
    auto repeatAt = [&](int32_t at) {
        int32_t n = 1;
        while (at + n < last && n < kLongestRun && values[size_t(at + n)] == values[size_t(at)])
            ++n;
        return n;
    };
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

int16_t PackRiderComponent(float value)
{
    const double c = (double(std::clamp(value, -1.0f, 1.0f)) + 1.0) / kComponentStep - 32767.0;
    return int16_t(std::clamp<long>(std::lround(c), -32767, 32766));
}

float UnpackRiderComponent(int16_t packed)
{
    return float((double(packed) + 32767.0) * 3.05189751728137e-05 - 1.0);
}

std::vector<uint8_t> WriteRiderPoseTable(const std::vector<RiderFrame>& frames)
{
    std::vector<uint8_t> out;
    const size_t bones = frames.empty() ? 0 : frames.front().size();
    U32(out, uint32_t(bones));
    U32(out, uint32_t(frames.size()));
    for (const RiderFrame& frame : frames)
        for (const Vetrin::sBoneTransform& t : frame)
        {
            for (int i = 0; i < 3; ++i)
                F32(out, t.mTranslation[i]);
            for (int i = 0; i < 4; ++i)
            {
                const uint16_t c = uint16_t(PackRiderComponent(t.mRotation[i]));
                out.push_back(uint8_t(c));
                out.push_back(uint8_t(c >> 8));
            }
        }
    return out;
}

std::vector<uint8_t> WriteRiderCompressedClip(const std::vector<RiderFrame>& frames)
{
    const int32_t frameCount = int32_t(frames.size());
    const size_t bones = frames.empty() ? 0 : frames.front().size();
    // Plan every channel's runs, then write them in the order the reader decodes.
    std::vector<std::vector<uint32_t>> values(bones * kChannels);
    for (const RiderFrame& frame : frames)
        for (size_t b = 0; b < bones; ++b)
            for (int c = 0; c < kChannels; ++c)
                values[b * kChannels + size_t(c)].push_back(ChannelValue(frame[b], c));
    std::vector<std::vector<sRun>> runs(values.size());
    for (size_t ch = 0; ch < values.size(); ++ch)
        runs[ch] = Runs(values[ch], ch == 0);
    std::vector<size_t> next(values.size(), 0);

    std::vector<uint8_t> stream;
    auto value = [&](uint32_t v, int channel) {
        const int bytes = channel < 3 ? 4 : 2;
        for (int i = 0; i < bytes; ++i)
            stream.push_back(uint8_t(v >> (8 * i)));
    };
    for (int32_t f = 0; f < frameCount; ++f)
        for (size_t ch = 0; ch < values.size(); ++ch)
        {
            const int channel = int(ch % kChannels);
            size_t& r = next[ch];
            if (r < runs[ch].size() && runs[ch][r].mFirst + runs[ch][r].mLength <= f)
                ++r;
            const sRun& run = runs[ch][r];
            if (run.mFirst == f)
            {
                stream.push_back(uint8_t(int8_t(run.mLiteral ? -run.mLength : run.mLength)));
                if (!run.mLiteral)
                    value(values[ch][size_t(f)], channel);
            }
            if (run.mLiteral)
                value(values[ch][size_t(f)], channel);
        }
    std::vector<uint8_t> out;
    U32(out, uint32_t(frameCount));
    U32(out, uint32_t(stream.size()));
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

} // namespace RiderAnim
