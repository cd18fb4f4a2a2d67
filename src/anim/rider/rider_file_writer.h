#pragma once
// Writes the rider's skeleton, pose tables and compressed clips for the data builder, in the layouts that
// cRiderSkeleton, cRiderPoseTable and cRiderAnimPlayer read.
#include "anim/rider/rider_clips.h"

#include "core/maths/matrix43.h"

#include <cstdint>
#include <span>
#include <vector>

struct sRiderSkeletonRecord
{
    std::vector<int32_t> mParents;
    std::vector<Matrix43> mBind;
    std::vector<int32_t> mMirrors;
};

std::vector<uint8_t> WriteRiderSkeleton(const sRiderSkeletonRecord& skeleton);

/// frames holds frameCount x entriesPerFrame entries, frame-major.
std::vector<uint8_t> WriteRiderPoseTable(int32_t entriesPerFrame, std::span<const sRiderFrameEntry> frames);

/// Run-length codes the frames (frame-major, bones per frame). The first channel starts a run on the last
/// frame, so that the stream's end falls inside the last frame and a player decodes exactly the frames given.
std::vector<uint8_t> WriteRiderAnimClip(uint32_t header, int32_t bonesPerFrame,
                                        std::span<const sRiderFrameEntry> frames);
