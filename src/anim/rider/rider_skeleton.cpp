#include "anim/rider/rider_skeleton.h"

#include "anim/rider/rider_file.h"

namespace
{
constexpr size_t kBytesPerBone = 4 + 48 + 4;

bool Refuse(std::string& error, const char* name, const std::string& why)
{
    error = std::string("rider skeleton '") + name + "': " + why;
    return false;
}
} // namespace

bool cRiderSkeleton::Load(const char* path, std::string& error)
{
    std::vector<uint8_t> bytes;
    return ReadRiderFile(path, bytes, error) && Parse(bytes, RiderFileName(path).c_str(), error);
}

bool cRiderSkeleton::Parse(std::span<const uint8_t> image, const char* name, std::string& error)
{
    mParents.clear();
    mBind.clear();
    mMirrors.clear();
    cRiderFileReader in(image);
    const int32_t count = in.I32();
    if (in.Failed() || count <= 0 || count > kMaxBones)
        return Refuse(error, name, "bone count " + std::to_string(count) + " is not 1 to " + std::to_string(kMaxBones));
    if (in.Remaining() != kBytesPerBone * size_t(count))
        return Refuse(error, name, "the file's length does not hold " + std::to_string(count) + " bones");

    std::vector<int32_t> parents(static_cast<size_t>(count));
    std::vector<Matrix43> bind(static_cast<size_t>(count));
    std::vector<int32_t> mirrors(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        parents[size_t(i)] = in.I32();
        if (parents[size_t(i)] < -1 || parents[size_t(i)] >= i)
            return Refuse(error, name,
                          "bone " + std::to_string(i) + " has parent " + std::to_string(parents[size_t(i)]));
    }
    for (Matrix43& frame : bind)
        for (int row = 0; row < 4; ++row)
        {
            Vector3& r = frame[row];
            r.x = in.F32();
            r.y = in.F32();
            r.z = in.F32();
        }
    for (int32_t i = 0; i < count; ++i)
    {
        mirrors[size_t(i)] = in.I32();
        if (mirrors[size_t(i)] < 0 || mirrors[size_t(i)] >= count)
            return Refuse(error, name, "bone " + std::to_string(i) + " mirrors " + std::to_string(mirrors[size_t(i)]));
    }
    mParents = std::move(parents);
    mBind = std::move(bind);
    mMirrors = std::move(mirrors);
    return true;
}
