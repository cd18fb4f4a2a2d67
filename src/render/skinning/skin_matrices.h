#pragma once
// Skinning on the graphics card: every vertex of a skinned model is stored in the model's rest pose with up
// to four bones and their weights, and is drawn at the weighted sum of its bones' skin matrices. A bone's
// skin matrix takes a rest-pose point into the bone's own space (the inverse of the bone's rest frame) and
// then to where the posed bone carries it.
//
// SkinPoint repeats on the processor what the skinned vertex program does, for bounds and for tests.
#include "core/maths/matrix43.h"
#include "core/maths/vector3.h"

#include <cstdint>
#include <span>

/// out[i] = the inverse of rest[i] (rest frames are rigid).
void InverseRestFrames(std::span<const Matrix43> rest, std::span<Matrix43> out);

/// out[i] = inverseRest[i] · posed[i] (row vectors: the inverse rest frame applies first).
void SkinMatrices(std::span<const Matrix43> inverseRest, std::span<const Matrix43> posed, std::span<Matrix43> out);

/// A vertex's bones and weights, as the vertex stores them.
struct sSkinInfluence
{
    uint8_t mBones[4] = {};
    float mWeights[4] = {1.0f, 0.0f, 0.0f, 0.0f};
};

/// The point drawn for a rest-pose point: the weights are scaled to sum to 1 (all zero: the first bone
/// alone), and bone indices beyond the matrices are clamped to the last.
Vector3 SkinPoint(const Vector3& rest, const sSkinInfluence& influence, std::span<const Matrix43> skin);
