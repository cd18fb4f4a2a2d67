#include "render/skinning/skin_matrices.h"

#include <algorithm>

void InverseRestFrames(std::span<const Matrix43> rest, std::span<Matrix43> out)
{
    const size_t n = std::min(rest.size(), out.size());
    for (size_t i = 0; i < n; ++i)
        rest[i].SetInverseRigid(out[i]);
}

void SkinMatrices(std::span<const Matrix43> inverseRest, std::span<const Matrix43> posed, std::span<Matrix43> out)
{
    const size_t n = std::min({inverseRest.size(), posed.size(), out.size()});
    for (size_t i = 0; i < n; ++i)
        Matrix43Multiply(out[i], inverseRest[i], posed[i]);
}

Vector3 SkinPoint(const Vector3& rest, const sSkinInfluence& influence, std::span<const Matrix43> skin)
{
    if (skin.empty())
        return rest;
    float weights[4];
    float total = 0.0f;
    for (int i = 0; i < 4; ++i)
        total += weights[i] = influence.mWeights[i];
    if (total > 0.0f)
        for (float& w : weights)
            w /= total;
    else
        weights[0] = 1.0f, weights[1] = weights[2] = weights[3] = 0.0f;
    Vector3 out;
    for (int i = 0; i < 4; ++i)
    {
        const Matrix43& m = skin[std::min<size_t>(influence.mBones[i], skin.size() - 1)];
        Vector3 p;
        Matrix43TransformPoint(p, rest, m);
        out += p * weights[i];
    }
    return out;
}
