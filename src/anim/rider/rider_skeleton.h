#pragma once
// The rider's skeleton file, little-endian: i32 bone count N; N i32 parents (-1 for a root); N bind frames
// of 12 f32 (the bone's rest frame in the rider's space: three rotation rows, then the position); N i32
// mirror indices, the bone that takes this bone's place in a pose mirrored left to right.
//
// A parent always comes before its children, which is what lets the pose build its matrices in one pass.
#include "core/maths/matrix43.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class cRiderSkeleton
{
public:
    /// More bones than this are refused: the rider's collision shape and its drawing take no more.
    static constexpr int32_t kMaxBones = 64;

    /// Reads a skeleton through the file library. False, with an error naming the file, when it is missing
    /// or damaged: no bones, more than kMaxBones, a parent that is not an earlier bone, a mirror index out
    /// of range, or fewer or more bytes than the count gives.
    bool Load(const char* path, std::string& error);
    bool Parse(std::span<const uint8_t> image, const char* name, std::string& error);

    int32_t BoneCount() const { return static_cast<int32_t>(mParents.size()); }
    std::span<const int32_t> Parents() const { return mParents; }
    std::span<const Matrix43> BindFrames() const { return mBind; }
    std::span<const int32_t> Mirrors() const { return mMirrors; }

private:
    std::vector<int32_t> mParents;
    std::vector<Matrix43> mBind;
    std::vector<int32_t> mMirrors;
};
