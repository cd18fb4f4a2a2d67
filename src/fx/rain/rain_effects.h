#pragma once
// The rain's effects in one race: drops on the screen of the views that have them, the rooster tails of
// every bike and the wet track's mirror. Made at the race's set-up beside its drawing and gone with it;
// in the dry it makes nothing of them. It reads the race and its cameras and never writes to them.
#include "fx/rain/droplets.h"

#include <array>
#include <cstdint>
#include <memory>

class cLoadedTrack;
class cRoosterTailEffects;
class cCameraView;
namespace Droplets
{
class cDropletManager;
}
namespace Pigmo2
{
class cShaderRegisterDataFloat;
}

struct sRainRaceLinks
{
    const cLoadedTrack* mTrack = nullptr;
    uint32_t mViews = 1; ///< Local players' views
    bool mRainy = false; ///< "game/weather" is rainy
};

class cRainEffects
{
public:
    explicit cRainEffects(const sRainRaceLinks& links);
    ~cRainEffects();
    cRainEffects(const cRainEffects&) = delete;
    cRainEffects& operator=(const cRainEffects&) = delete;

    /// Once a race step, after the cameras: the drops on the views' screens move, spawn and fade.
    void Step();
    /// Once a drawn frame, after its steps: the tails move on by the race frames the steps covered (none
    /// while the race is halted). screenFade is the views' fade, 0..255.
    void Frame(int32_t raceFrame, uint8_t screenFade);
    /// A restart or a replay jump: no drop of the last picture stays on the screen.
    void Clear();

    const cDropletField& Droplets() const { return mDroplets; }
    bool HasRoosterTails() const { return mTails != nullptr; }

    /// The race view's hooks: the view's wet reflection, and its drops over the scene.
    void RenderViewReflection(uint32_t view, const cCameraView& camera, const cCameraView& cull);
    void DrawDroplets(uint32_t view);

private:
    void DropletCameras();
    /// How strongly the track's materials show the reflection ("track_reflection_Fade").
    void SetReflectionFade(float fade);

    sRainRaceLinks mLinks;
    cDropletField mDroplets;
    std::unique_ptr<Droplets::cDropletManager> mDropletDrawing;
    std::unique_ptr<cRoosterTailEffects> mTails;
    std::array<sDropletCamera, kMaxDropletViews> mCameras{};
    uint32_t mCameraCount = 0;
    std::array<sDropletVertex, kMaxDroplets * 4> mVertices{};
    int64_t mLastFrame = 0;
    bool mStarted = false;
    uint8_t mScreenFade = 0;
    float mClock = 0.0f; ///< Ticks the tails' texture has scrolled
    Pigmo2::cShaderRegisterDataFloat* mReflectionFade = nullptr;
};
