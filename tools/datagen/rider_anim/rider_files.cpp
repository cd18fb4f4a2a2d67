#include "rider_anim/rider_files.h"

#include "anim/rider/rider_file_writer.h"

namespace RiderAnim
{

namespace
{

/// The frames as the game's files hold them, frame-major, with packed rotations.
std::vector<sRiderFrameEntry> PackedEntries(const std::vector<RiderFrame>& frames)
{
    std::vector<sRiderFrameEntry> entries;
    for (const RiderFrame& frame : frames)
        for (const Vetrin::sBoneTransform& t : frame)
        {
            sRiderFrameEntry& e = entries.emplace_back();
            e.mTranslation = Vector4(t.mTranslation[0], t.mTranslation[1], t.mTranslation[2], 0.0f);
            for (int i = 0; i < 4; ++i)
                e.mRotation[i] = PackRiderRotation(t.mRotation[i]);
        }
    return entries;
}

int32_t BonesPerFrame(const std::vector<RiderFrame>& frames)
{
    return frames.empty() ? 0 : int32_t(frames.front().size());
}

} // namespace

std::vector<uint8_t> WriteRiderPoseTable(const std::vector<RiderFrame>& frames)
{
    return ::WriteRiderPoseTable(BonesPerFrame(frames), PackedEntries(frames));
}

std::vector<uint8_t> WriteRiderCompressedClip(const std::vector<RiderFrame>& frames)
{
    return ::WriteRiderAnimClip(uint32_t(frames.size()), BonesPerFrame(frames), PackedEntries(frames));
}

} // namespace RiderAnim
