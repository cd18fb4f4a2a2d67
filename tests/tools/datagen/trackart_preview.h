#pragma once
// A picture of a written model for looking at: a plain z-buffered rasteriser over the model's vertex data,
// textured from the painted textures by material, with sun and sky light and haze. Only for checking the
// art by eye; the game draws through its own renderer.

#include "render_files/material_set.h"
#include "render_files/mesh_builder.h"
#include "render_files/texture_file.h"
#include "trackart/theme.h"

#include "platform/gfx/png_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace TrackArtPreview
{

using namespace RenderFiles;

struct sCamera
{
    Vector3 mEye;
    Vector3 mForward;
    float mFov = 1.1f; ///< Horizontal, radians
};

class cPicture
{
public:
    cPicture(uint32_t w, uint32_t h) : mW(w), mH(h), mColour(size_t(w) * h * 4), mDepth(size_t(w) * h, 1e30f) {}

    void Clear(const TrackArt::sTheme& theme)
    {
        for (uint32_t y = 0; y < mH; ++y)
            for (uint32_t x = 0; x < mW; ++x)
            {
                const float t = float(y) / float(mH);
                uint8_t* p = &mColour[(size_t(y) * mW + x) * 4];
                p[0] = uint8_t(255 * (theme.mSkyTop.b + (theme.mSkyHorizon.b - theme.mSkyTop.b) * t));
                p[1] = uint8_t(255 * (theme.mSkyTop.g + (theme.mSkyHorizon.g - theme.mSkyTop.g) * t));
                p[2] = uint8_t(255 * (theme.mSkyTop.r + (theme.mSkyHorizon.r - theme.mSkyTop.r) * t));
                p[3] = 255;
            }
    }

    /// Draws every renderable whose material is known; sky items are drawn at infinity first.
    void Draw(const sModelRecord& model, const std::map<uint32_t, const sTextureSource*>& textureOfMaterial,
              const TrackArt::sTheme& theme, const sCamera& camera, bool sky)
    {
        Setup(camera);
        const Vector3 sun = Sun(theme);
        for (const sRenderableRecord& record : model.mRenderables)
        {
            std::vector<std::pair<const sDrawCallRecord*, const sRenderItemRecord*>> draws;
            bool doubleSided = false;
            if (const auto* g = std::get_if<sGeomRenderable>(&record))
            {
                draws.push_back({&g->mDraw, &g->mItems[0]});
                doubleSided = g->mFlags & 1;
            }
            else if (const auto* t = std::get_if<sTreeRenderable>(&record))
                for (const sTreePart& part : t->mParts)
                    draws.push_back({&part.mDraw, &part.mItems[0]});
            else if (const auto* v = std::get_if<sVeggieRenderable>(&record))
                draws.push_back({&v->mDraw, &v->mItems[0]});
            for (const auto& [draw, item] : draws)
            {
                auto it = textureOfMaterial.find(item->mMaterialKey);
                if (it == textureOfMaterial.end())
                    continue;
                const sVertexDataRecord& data = model.mVertexData[draw->mVertexData];
                const bool quads = draw->mIndexCount == 0;
                const uint32_t count = quads ? draw->mActive * 6 : draw->mIndexCount;
                for (uint32_t k = 0; k + 2 < count; k += 3)
                {
                    uint32_t idx[3];
                    for (int c = 0; c < 3; ++c)
                    {
                        const uint32_t n = k + c;
                        static constexpr uint32_t kPattern[6] = {0, 1, 2, 0, 2, 3};
                        idx[c] = quads ? (n / 6) * 4 + kPattern[n % 6] : data.mIndices[draw->mFirstIndex + n];
                    }
                    Triangle(data, idx, *it->second, theme, sun, sky, doubleSided || quads || draw != draws[0].first);
                }
            }
        }
    }

    bool Save(const std::string& path) const { return Gfx::WritePng(path, mW, mH, mColour.data(), false, nullptr); }

private:
    struct sVertex
    {
        Vector3 mWorld, mNormal;
        float mU, mV;
        float mR, mG, mB, mA;
    };

    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 Cross(const Vector3& a, const Vector3& b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Unit(const Vector3& v)
    {
        const float l = std::sqrt(Dot(v, v));
        return l > 0 ? v * (1.0f / l) : v;
    }
    static Vector3 Sun(const TrackArt::sTheme& theme)
    {
        return Unit(Vector3(-theme.mSunDirection[0], -theme.mSunDirection[1], -theme.mSunDirection[2]));
    }

    void Setup(const sCamera& c)
    {
        mCam = c;
        mF = Unit(c.mForward);
        mR = Unit(Cross(Vector3(0, 1, 0), mF));
        mU = Cross(mF, mR);
        mScale = float(mW) * 0.5f / std::tan(c.mFov * 0.5f);
    }

    sVertex Fetch(const sVertexDataRecord& data, uint32_t i) const
    {
        const uint8_t* p = &data.mVertices[size_t(i) * kMeshVertexStride];
        float f[8];
        std::memcpy(f, p, 24);
        std::memcpy(f + 6, p + 28, 8);
        sVertex v;
        v.mWorld = {f[0], f[1], f[2]};
        v.mNormal = {f[3], f[4], f[5]};
        v.mU = f[6];
        v.mV = f[7];
        v.mB = p[24] / 255.0f;
        v.mG = p[25] / 255.0f;
        v.mR = p[26] / 255.0f;
        v.mA = p[27] / 255.0f;
        return v;
    }

    void Triangle(const sVertexDataRecord& data, const uint32_t (&idx)[3], const sTextureSource& tex,
                  const TrackArt::sTheme& theme, const Vector3& sun, bool sky, bool twoSided)
    {
        sVertex v[3];
        float sx[3], sy[3], sz[3];
        for (int c = 0; c < 3; ++c)
        {
            v[c] = Fetch(data, idx[c]);
            const Vector3 rel = sky ? v[c].mWorld : v[c].mWorld - mCam.mEye;
            sz[c] = Dot(rel, mF);
            if (sz[c] < 0.5f)
                return; // near plane: whole triangles only
            sx[c] = float(mW) * 0.5f + Dot(rel, mR) * mScale / sz[c];
            sy[c] = float(mH) * 0.5f - Dot(rel, mU) * mScale / sz[c];
        }
        // Front faces run counter-clockwise on screen (y down: negative area).
        const float area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
        if (area == 0.0f || (!twoSided && area > 0.0f))
            return;
        const int x0 = std::max(0, int(std::floor(std::min({sx[0], sx[1], sx[2]}))));
        const int x1 = std::min(int(mW) - 1, int(std::ceil(std::max({sx[0], sx[1], sx[2]}))));
        const int y0 = std::max(0, int(std::floor(std::min({sy[0], sy[1], sy[2]}))));
        const int y1 = std::min(int(mH) - 1, int(std::ceil(std::max({sy[0], sy[1], sy[2]}))));
        if (x1 - x0 > 4000 || y1 - y0 > 4000)
            return;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
            {
                const float px = float(x) + 0.5f, py = float(y) + 0.5f;
                float w[3];
                w[0] = ((sx[2] - sx[1]) * (py - sy[1]) - (sy[2] - sy[1]) * (px - sx[1])) / area;
                w[1] = ((sx[0] - sx[2]) * (py - sy[2]) - (sy[0] - sy[2]) * (px - sx[2])) / area;
                w[2] = 1.0f - w[0] - w[1];
                if (w[0] < 0 || w[1] < 0 || w[2] < 0)
                    continue;
                // Perspective-correct interpolation.
                const float iz = w[0] / sz[0] + w[1] / sz[1] + w[2] / sz[2];
                const float z = 1.0f / iz;
                const size_t at = size_t(y) * mW + x;
                const float depth = sky ? 1e29f : z;
                if (depth >= mDepth[at])
                    continue;
                const auto lerp = [&](float a, float b, float c) {
                    return (a * w[0] / sz[0] + b * w[1] / sz[1] + c * w[2] / sz[2]) * z;
                };
                const float u = lerp(v[0].mU, v[1].mU, v[2].mU), vv = lerp(v[0].mV, v[1].mV, v[2].mV);
                const RenderFiles::sRgbaImage& img = tex.mImage;
                const uint32_t tx = uint32_t(int64_t(std::floor(u * float(img.mWidth))) & int64_t(img.mWidth - 1));
                const uint32_t ty = uint32_t(int64_t(std::floor(vv * float(img.mHeight))) & int64_t(img.mHeight - 1));
                const uint8_t* t = img.At(tx, ty);
                if (t[3] < 85)
                    continue;
                mDepth[at] = depth;
                float r = t[0] / 255.0f * lerp(v[0].mR, v[1].mR, v[2].mR);
                float g = t[1] / 255.0f * lerp(v[0].mG, v[1].mG, v[2].mG);
                float b = t[2] / 255.0f * lerp(v[0].mB, v[1].mB, v[2].mB);
                if (!sky)
                {
                    Vector3 n = Unit({lerp(v[0].mNormal.x, v[1].mNormal.x, v[2].mNormal.x),
                                      lerp(v[0].mNormal.y, v[1].mNormal.y, v[2].mNormal.y),
                                      lerp(v[0].mNormal.z, v[1].mNormal.z, v[2].mNormal.z)});
                    if (area > 0)
                        n = n * -1.0f;
                    const float d = std::max(0.0f, Dot(n, sun));
                    const float amb = 0.7f + 0.3f * n.y;
                    r *= theme.mAmbient.r * amb + theme.mSun.r * 1.1f * d;
                    g *= theme.mAmbient.g * amb + theme.mSun.g * 1.1f * d;
                    b *= theme.mAmbient.b * amb + theme.mSun.b * 1.1f * d;
                    const float e = std::exp(-z * theme.mHazeDensity);
                    r = r * e + theme.mHaze.r * (1 - e);
                    g = g * e + theme.mHaze.g * (1 - e);
                    b = b * e + theme.mHaze.b * (1 - e);
                }
                uint8_t* p = &mColour[at * 4];
                p[0] = uint8_t(std::clamp(b, 0.0f, 1.0f) * 255);
                p[1] = uint8_t(std::clamp(g, 0.0f, 1.0f) * 255);
                p[2] = uint8_t(std::clamp(r, 0.0f, 1.0f) * 255);
            }
    }

    uint32_t mW, mH;
    std::vector<uint8_t> mColour;
    std::vector<float> mDepth;
    sCamera mCam;
    Vector3 mF, mR, mU;
    float mScale = 1.0f;
};

} // namespace TrackArtPreview
