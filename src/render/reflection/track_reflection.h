#pragma once
// The wet track's reflection. For each local player the reflection casters are drawn with a camera mirrored
// in the track's plane into a target at half the screen's size (a quarter with several players), copied
// upright into a composite target, the bikes drawn over it, blurred down the screen and handed to the track
// materials through "track_reflection_reflecttexture" and "track_reflection_Fade".

#include "render/bucket/view.h"
#include "render/device/render_device.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class cShaderInstance;

namespace Gfx
{
class cVertexLayout;
}

namespace Pigmo2
{
class cDepthBufferTexture;
class cRenderTargetTexture;
class cRenderableBucket;
class cShaderRegisterDataFloat;
class cShaderRegisterDataSampler;

/// The camera that sees the reflection in the plane y = height: position and view mirrored, with its up
/// turned over, so that its picture is the reflection upside down (the composite copy turns it upright).
cCameraView MirrorCameraInPlane(const cCameraView& camera, float height);

class cTrackReflectionManager
{
public:
    enum eStage : uint32_t
    {
        kReflection,
        kComposite,
        kBlur,
        kStages,
    };

    /// Becomes the manager: binds the registers and makes the quad layout.
    cTrackReflectionManager();
    ~cTrackReflectionManager();
    cTrackReflectionManager(const cTrackReflectionManager&) = delete;
    cTrackReflectionManager& operator=(const cTrackReflectionManager&) = delete;
    static cTrackReflectionManager* Get();

    /// True for a race in rain.
    void SetEnabled(bool enabled) { mEnabled = enabled; }
    bool IsEnabled() const { return mEnabled; }
    /// Race set-up in rain: the targets of every player.
    void Setup(uint32_t players);
    /// Once a frame: the reflectivity setting.
    void Update();
    void ClearTargets(uint32_t player);
    /// Fills the tables that the next frame's two passes draw, with the player's camera written this frame
    /// beside the objects' spheres, and that camera mirrored: the passes draw the transforms of the frame
    /// before with that frame's camera, so the spheres must be tested against the camera of their own frame.
    void Cull(const cCameraView& camera, const cCameraView& mirrored, uint32_t player);
    /// The reflection casters seen by the mirrored camera, copied upright into the composite target.
    void RenderTrack(const cCameraView& mirrored, uint32_t player);
    /// The bikes and riders over the composite, seen by the player's own camera; one player only.
    void RenderBikes(const cCameraView& camera, uint32_t player);
    void VerticalBlur(uint32_t player);
    /// Before the player's main view: the track materials read the player's blurred reflection.
    void BindReflection(uint32_t player);
    void Release();

    uint32_t Players() const { return uint32_t(mPlayers.size()); }
    cRenderTargetTexture* Target(uint32_t player, eStage stage) const;
    float Reflectivity() const { return mReflectivity; }

private:
    struct sPlayer
    {
        std::array<cView, kStages> mViews;
        std::array<sRenderTargetSetup, kStages> mSetups;
        std::array<std::unique_ptr<cRenderTargetTexture>, kStages> mTargets;
        /// The cameras the track's pass and the bikes' pass are culled with.
        std::array<cView, 2> mCullViews;
    };

    void BindRegisters();
    void DrawBuckets(cView& view, std::initializer_list<cRenderableBucket*> buckets, uint32_t table, bool track);
    /// A full-target quad from memory; flip turns the picture upside down.
    void DrawQuad(bool flip);
    void Composite(sPlayer& player);

    bool mEnabled = false;
    float mReflectivity = 1.0f;
    std::vector<std::unique_ptr<sPlayer>> mPlayers;
    std::array<std::unique_ptr<cDepthBufferTexture>, kStages> mDepth;
    std::unique_ptr<Gfx::cVertexLayout> mLayout;
    cShaderRegisterDataSampler* mReflectTexture = nullptr;
    cShaderRegisterDataFloat* mFade = nullptr;
    cShaderRegisterDataSampler* mCopySource = nullptr;
    cShaderInstance* mCopy = nullptr;
    cShaderInstance* mBlur = nullptr;
    cRenderableBucket* mSky = nullptr;
    cRenderableBucket* mBikesOpaque = nullptr;
    cRenderableBucket* mBikesAlpha = nullptr;
    cRenderableBucket* mTrackOpaque = nullptr;
    cRenderableBucket* mTrackAlpha = nullptr;
    sClearParams mClear;
};

} // namespace Pigmo2
