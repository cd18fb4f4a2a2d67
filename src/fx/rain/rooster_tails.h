#pragma once
// Rooster tails: in the rain every bike drags two plumes of spray, one thrown up at the front wheel and
// one behind the rear wheel. Each is a ready-made model ("models/bike_effects/bike_rooster_front" and
// "_rear") placed at a point of the drawn bike, faded in with speed and scrolled along its texture; the
// scene draws it through "main" and, mirrored in the ground, through "reflection_other".
//
// A wet race's set-up makes the tails of all 20 grid slots; a slot's tails stay hidden until its bike
// drives them, so empty slots and ghosts never show one.
#include "render/bucket/render_env.h"
#include "render/model/model_instance.h"

#include "core/maths/matrix43.h"
#include "core/maths/vector3.h"
#include "tweak/tweak.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Scene
{
class cSceneObject;
}
class cRaceBike;

struct sRoosterTweaks
{
    FloatTweakVariable mFrontOffsetX{0.0f, "Weather/Rooster/FrontOffset_x", -10.0f, 10.0f};
    FloatTweakVariable mFrontOffsetY{0.29f, "Weather/Rooster/FrontOffset_y", -10.0f, 10.0f};
    FloatTweakVariable mFrontOffsetZ{-0.73f, "Weather/Rooster/FrontOffset_z", -10.0f, 10.0f};
    FloatTweakVariable mRearOffsetX{0.0f, "Weather/Rooster/RearOffsetX", -10.0f, 10.0f};
    FloatTweakVariable mRearOffsetY{0.26f, "Weather/Rooster/RearOffsetY", -10.0f, 10.0f};
    FloatTweakVariable mRearOffsetZ{0.685f, "Weather/Rooster/RearOffsetZ", -10.0f, 10.0f};
    FloatTweakVariable mUAnimMaxVel{-0.0965f, "Weather/Rooster/UAnimMaxVel", -0.15f, -0.03f}; ///< Scroll per tick
    FloatTweakVariable mMaxFadeVel{225.0f, "Weather/Rooster/MaxFadeVel", 50.0f, 300.0f};      ///< km/h, fully shown
    FloatTweakVariable mFrontFadeSpeed{1.25f, "Weather/Rooster/FrontFadeSpeed", 0.5f, 2.5f};  ///< Seconds per unit
};
sRoosterTweaks& RoosterTweaks();

/// The shader values of one tail, twice: the update writes one buffer while the other is drawn.
class cRoosterTailRenderEnv : public Pigmo2::cLocalRenderEnv
{
public:
    cRoosterTailRenderEnv();

    /// Sets "coloralpha_0_fadeout" to the drawn buffer's fade and "uvscroll_0_scroll" to its scroll.
    void ApplyHook() override;

    float& Fade(uint32_t buffer) { return mBuffers[buffer & 1].mFade; }
    std::array<float, 2>& Scroll(uint32_t buffer) { return mBuffers[buffer & 1].mScroll; }
    float& WrittenFade() { return Fade(BufferIndex()); }
    std::array<float, 2>& WrittenScroll() { return Scroll(BufferIndex()); }
    /// Whether this tick's update wrote the values.
    bool mDirty = false;

private:
    struct sBuffer
    {
        float mFade = 0.0f; ///< 1 invisible, 0 fully shown
        std::array<float, 2> mScroll{};
    };
    std::array<sBuffer, 2> mBuffers;
    Pigmo2::cShaderRegisterDataFloat* mFadeRegister = nullptr;
    Pigmo2::cShaderRegisterDataFloat* mScrollRegister = nullptr;
};

/// Height of the ground under a point (a line from 10 m above to 10 m below), or none.
using GroundHeightFn = std::function<std::optional<float>(const Vector3& point)>;

class cRoosterTailModelInstance : public Model::cModelInstanceFile
{
public:
    /// The model "models/bike_effects/NAME", shared through the model registry; the instance joins the
    /// instance list and the "main" and "reflection_other" managers. It starts hidden at the origin.
    cRoosterTailModelInstance(const char* name, std::unique_ptr<cRoosterTailRenderEnv> env);
    ~cRoosterTailModelInstance() override;

    /// Once a frame while shown: the front tail's fade-out, then the world bounds and frame for the draw.
    void SetTransform(float timeStep) override;
    /// The reflection pass draws the tail mirrored in the ground under it.
    void UpdateForView(Pigmo2::cView& view, uint32_t pass) override;
    void Submit(uint32_t exclusionMask) override;
    /// A sphere round the plume, in the tail's own space, and the cube round it.
    Model::sSphere GetLocalSphere() const override { return {Vector3(0.0f, 0.5f, 0.0f), 1.0f}; }
    Box3 GetLocalBox() const override;

    cRoosterTailRenderEnv& TailEnv() const { return *mTailEnv; }
    bool Visible() const { return mVisible; }
    void SetVisible(bool visible) { mVisible = visible; }
    /// The front tail's wheelie fade: value from 1 (still shown) down to 0, at rate per second.
    void StartFading(float value, float rate);
    void StopFading() { mFading = false; }
    bool Fading() const { return mFading; }
    float FadeValue() const { return mFadeValue; }
    /// The ground the reflection pass mirrors in; none: the tail is left out of the reflection.
    void SetGroundHeight(std::optional<float> height) { mGround[TailEnv().BufferIndex()] = height; }

private:
    cRoosterTailRenderEnv* mTailEnv;
    std::vector<std::unique_ptr<Scene::cSceneObject>> mObjects;
    bool mVisible = false;
    bool mFading = false;
    float mFadeValue = 0.0f;
    float mFadeRate = 0.0f;
    std::array<std::optional<float>, 2> mGround;
};

/// The tails of a wet race; at most one exists, reached through Get.
class cRoosterTailEffects
{
public:
    static constexpr int kSlots = 20;
    enum eSide
    {
        kFront,
        kRear,
        kSides
    };

    /// Empty slots; becomes the process's tails.
    cRoosterTailEffects();
    ~cRoosterTailEffects();
    cRoosterTailEffects(const cRoosterTailEffects&) = delete;
    cRoosterTailEffects& operator=(const cRoosterTailEffects&) = delete;
    static cRoosterTailEffects* Get();

    /// Both tails of every slot, hidden.
    void CreateAll();
    void DestroyAll();
    /// One tick of slot i: speed km/h, the wheelie flag, the bike's world frame and the front and rear
    /// attachment points in bike space.
    void UpdateBike(int slot, float speedKmh, bool wheelie, const Matrix43& bike, const Vector3& front,
                    const Vector3& rear);
    /// Once a frame after the ticks: each tail's update over timeStep seconds (0 while the race is halted),
    /// with the ground under it for the reflection.
    void UpdateInstances(float timeStep, const GroundHeightFn& ground);

    cRoosterTailModelInstance* Tail(int slot, eSide side) const;
    /// Ticks the race has run, which the tails' texture scrolls by (the second scroll value).
    void SetClock(float ticks) { mClock = ticks; }

private:
    float mClock = 0.0f;
    std::array<std::array<std::unique_ptr<cRoosterTailModelInstance>, kSides>, kSlots> mSlots;
};

/// The per-bike driver, once a tick: nothing for a ghost or in the dry; a crashed or hidden bike's tails
/// are faded out at the origin.
void UpdateRoosterTails(const cRaceBike& bike);
