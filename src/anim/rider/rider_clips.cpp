#include "anim/rider/rider_clips.h"

#include "anim/rider/rider_file.h"

#include <algorithm>
#include <cmath>

namespace
{
// The double nearest 2/65533.
constexpr double kRotationStep = 3.05189751728137e-05;
constexpr size_t kRecordBytes = 20;

bool Refuse(std::string& error, const char* kind, const char* name, const std::string& why)
{
    error = std::string(kind) + " '" + name + "': " + why;
    return false;
}
} // namespace

float UnpackRiderRotation(int16_t packed)
{
    return static_cast<float>((double(packed) + 32767.0) * kRotationStep - 1.0);
}

int16_t PackRiderRotation(float value)
{
    const double v = std::round((std::clamp(double(value), -1.0, 1.0) + 1.0) / kRotationStep - 32767.0);
    return static_cast<int16_t>(std::clamp(v, -32767.0, 32766.0));
}

Vector4 RiderEntryRotation(const sRiderFrameEntry& entry)
{
    return {UnpackRiderRotation(entry.mRotation[0]), UnpackRiderRotation(entry.mRotation[1]),
            UnpackRiderRotation(entry.mRotation[2]), UnpackRiderRotation(entry.mRotation[3])};
}

bool cRiderPoseTable::Load(const char* path, std::string& error)
{
    std::vector<uint8_t> bytes;
    return ReadRiderFile(path, bytes, error) && Parse(bytes, RiderFileName(path).c_str(), error);
}

bool cRiderPoseTable::Parse(std::span<const uint8_t> image, const char* name, std::string& error)
{
    mEntries.clear();
    mFrames = mEntriesPerFrame = 0;
    cRiderFileReader in(image);
    const int32_t perFrame = in.I32();
    const int32_t frames = in.I32();
    if (in.Failed())
        return Refuse(error, "rider pose table", name, "the file is shorter than its header");
    if (perFrame <= 0 || perFrame > kMaxEntriesPerFrame)
        return Refuse(error, "rider pose table", name, "bad entries per frame " + std::to_string(perFrame));
    if (frames <= 0 || frames > kMaxFrames)
        return Refuse(error, "rider pose table", name, "bad frame count " + std::to_string(frames));
    const size_t count = size_t(perFrame) * size_t(frames);
    if (in.Remaining() != count * kRecordBytes)
        return Refuse(error, "rider pose table", name, "the file's length does not hold its frames");
    std::vector<sRiderFrameEntry> entries(count);
    for (sRiderFrameEntry& e : entries)
    {
        e.mTranslation.x = in.F32();
        e.mTranslation.y = in.F32();
        e.mTranslation.z = in.F32();
        for (int16_t& c : e.mRotation)
            c = in.I16();
    }
    mEntries = std::move(entries);
    mFrames = frames;
    mEntriesPerFrame = perFrame;
    return true;
}

std::span<const sRiderFrameEntry> cRiderPoseTable::Frame(int32_t k) const
{
    if (mFrames == 0)
        return {};
    const size_t frame = size_t(std::clamp(k, 0, mFrames - 1));
    return std::span<const sRiderFrameEntry>(mEntries).subspan(frame * size_t(mEntriesPerFrame),
                                                               size_t(mEntriesPerFrame));
}

bool cRiderAnimClip::Load(const char* path, std::string& error)
{
    std::vector<uint8_t> bytes;
    return ReadRiderFile(path, bytes, error) && Parse(bytes, RiderFileName(path).c_str(), error);
}

bool cRiderAnimClip::Parse(std::span<const uint8_t> image, const char* name, std::string& error)
{
    mStream.clear();
    cRiderFileReader in(image);
    const uint32_t header = in.U32();
    const int32_t size = in.I32();
    if (in.Failed())
        return Refuse(error, "rider clip", name, "the file is shorter than its header");
    if (size <= 0 || uint32_t(size) > kMaxStreamBytes || size_t(size) > in.Remaining())
        return Refuse(error, "rider clip", name, "stream size " + std::to_string(size) + " does not fit the file");
    const std::span<const uint8_t> stream = in.Bytes(size_t(size));
    mHeader = header;
    mStream.assign(stream.begin(), stream.end());
    return true;
}
