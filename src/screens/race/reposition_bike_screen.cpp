#include "screens/race/reposition_bike_screen.h"

#include "frontend/draw/shapes.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/text/text_layout.h"
#include "game/camera/race_camera.h"
#include "game/flow/game_flags.h"
#include "game/race/race_state.h"
#include "overlays/track_map.h"
#include "pc/input.h"
#include "race/race_bike.h"
#include "screens/framework/screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/race/pause_menu.h"
#include "tweak/tweak.h"

#include "core/language_table.h"
#include "gen/text_ids.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

struct sRepositionTweaks
{
    FloatTweakVariable mSpeed{1.0f, "reposition/speed", 0.0f, 256.0f};
    FloatTweakVariable mDamping{0.5f, "reposition/damping", 0.0f, 256.0f};
    FloatTweakVariable mPanelX{0.225f, "reposition_bike_screen/panel_x_offset", 0.0f, 1.0f};
    FloatTweakVariable mPanelY{0.1f, "reposition_bike_screen/panel_y_offset", 0.0f, 1.0f};
    FloatTweakVariable mPanelWidth{0.55f, "reposition_bike_screen/panel_width", 0.0f, 1.0f};
    FloatTweakVariable mPanelHeight{0.15f, "reposition_bike_screen/panel_height", 0.0f, 1.0f};
    IntTweakVariable mFontSize{18, "reposition_bike_screen/font_size", 10, 36};
};
sRepositionTweaks gReposition;

constexpr float kLap = 65536.0f;
constexpr int32_t kHeldStep = 80;   ///< Input while up or down is held
constexpr int32_t kPadStep = 42;    ///< Input while the pad's up or down is held
constexpr int32_t kMapPoints = 400; ///< The map's outline is drawn through at most this many points

cRaceBike* FollowedBike()
{
    if (!CurrentRace() || RaceCameraCount() < 1)
        return nullptr;
    return &RaceCamera(0).Target();
}

// The followed bike: in the modes that reposition, the one rider the first view follows.
class cRepositionBikeScreen : public BaseScreen
{
public:
    cRepositionBikeScreen() : BaseScreen(ScreenLayer::kMenu, ScreenFlags::kPausesRace | ScreenFlags::kHidesHud) {}

    void Enter(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;

private:
    void PlaceBike(cRaceBike& bike, float position) const;
    int32_t InputValue() const;

    sRepositionSlide mSlide;
    float mStartPosition = 0.0f;
};

tRegisteredScreen<cRepositionBikeScreen> gRepositionScreen{ScreenContext::kRace};

void RepositionDone(sScreenData&, int32_t result)
{
    if (result == ScreenResult::kBack)
    {
        GoBackScreen(ScreenLayer::kMenu);
        return;
    }
    ApplyPauseChanges();
    CloseScreen(gRepositionScreen.Get());
}

float NodePosition(const cRaceBike& bike)
{
    const int32_t count = bike.mTracker.Spline().Count();
    if (count <= 0)
        return 0.0f;
    return std::floor(float(bike.mTracker.Node()) * kLap / float(count));
}

void cRepositionBikeScreen::Enter(sScreenData&)
{
    mSlide = {};
    if (const cRaceBike* bike = FollowedBike())
        mSlide.mPosition = NodePosition(*bike);
    mStartPosition = mSlide.mPosition;
    GameFlags |= kGameFlagRaceScreen;
}

int32_t cRepositionBikeScreen::InputValue() const
{
    const cRaceBike* bike = FollowedBike();
    const int port = bike ? bike->GameData().PlayerPort() : 0;
    sMenuInput input;
    if (!ReadMenuInput(port < 0 ? 0 : port, input))
        return 0;
    int32_t g = input.mStickY;
    if (input.mHeld & kButtonUp)
        g += kHeldStep;
    else if (input.mHeld & kButtonDown)
        g -= kHeldStep;
    if (input.mHeld & kButtonPadUp)
        g += kPadStep;
    else if (input.mHeld & kButtonPadDown)
        g -= kPadStep;
    return g;
}

void cRepositionBikeScreen::PlaceBike(cRaceBike& bike, float position) const
{
    const TrackSpline& spline = bike.mTracker.Spline();
    const int32_t n = spline.Count();
    cRace* race = CurrentRace();
    if (n <= 0 || !race)
        return;
    const float u = position * float(n) / kLap;
    const int32_t i = int32_t(std::floor(u));
    const float f = u - float(i);
    const sSplinePoint& a = spline.Point(((i % n) + n) % n);
    const sSplinePoint& b = spline.Point((((i + 1) % n) + n) % n);
    const Vector3 point = a.mPosition * (1.0f - f) + b.mPosition * f;
    Vector3 forward = a.mForward * (1.0f - f) + b.mForward * f;
    forward = forward * float(bike.mDirection);
    forward.NormaliseSafe();

    sBikePose& pose = bike.mPose;
    pose.mPreviousPosition = pose.mPosition = pose.mDisplayPosition = race->mTrack.FindGroundHeight(point, true);
    pose.mForward = pose.mPhysicsForward = forward;
    pose.mUp = pose.mPhysicsUp = Vector3(0.0f, 1.0f, 0.0f);
    pose.mVelocity = pose.mDisplacement = Vector3();
    pose.mSpeedMph = pose.mDisplaySpeed = 0.0f;
    pose.mLean = pose.mLeanChange = 0.0f;
    bike.ClearWheelFlags();
    bike.mCrash.mCrashed = false;
    bike.mCrash.mCrashTicks = 0;
    bike.mCrash.mResetWait = 0;
    bike.mPhysicalBike.AlignToTrack();
    bike.mPhysicalBike.SettleOnGround();
    bike.mPhysicalBike.ReadBack();
    bike.mPhysicalBike.ReadBack();
    bike.mTracker.Update(pose.mPosition, 0);
    // The views that follow the bike cut to it at once, although the race is paused.
    for (int v = 0; v < RaceCameraCount(); ++v)
    {
        cRaceCamera& camera = RaceCamera(v);
        if (&camera.Target() != &bike)
            continue;
        camera.SetMode(camera.Mode());
        camera.Update(false);
    }
}

int32_t cRepositionBikeScreen::HandleInput(sScreenData&, uint32_t buttons)
{
    cRaceBike* bike = FollowedBike();
    if (!bike)
        return (buttons & MenuButton::kBack) ? ScreenResult::kBack : ScreenResult::kNothing;
    const float old = std::trunc(mSlide.mPosition);
    const bool back = (buttons & MenuButton::kBack) != 0;
    if (back)
    {
        mSlide.mPosition = mStartPosition;
        bike->mCrash.mRepositionedThisLap = true;
    }
    else if (buttons & MenuButton::kAccept)
    {
        GameFlags &= ~uint32_t(kGameFlagRaceScreen);
        bike->mCrash.mRepositionedThisLap = true;
        return ScreenResult::kCloseReport;
    }
    else
        mSlide = StepRepositionSlide(mSlide, InputValue());
    if (mSlide.mPosition != old)
        PlaceBike(*bike, mSlide.mPosition);
    if (!back)
        return ScreenResult::kNothing;
    GameFlags &= ~uint32_t(kGameFlagRaceScreen);
    return ScreenResult::kBack;
}

void cRepositionBikeScreen::Draw(sScreenData&, float position, bool)
{
    const float off = position < 0.0f ? 0.0f : -2.0f * position;
    const float alpha = 1.0f - std::fabs(position);
    const uint8_t a = uint8_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
    const cRaceBike* bike = FollowedBike();
    const MenuPoint safeTl{SafeAreaLeft(true) + off, SafeAreaTop()};
    const MenuPoint safeBr{SafeAreaRight(true) + off, SafeAreaBottom()};
    DrawRect({ScreenLeftWide(true), 0.0f}, {ScreenRightWide(true), 0.75f}, Colour{0, 0, 0, uint8_t(a * 0.55f)});

    // The race's map in the safe area below the panel; a track without one shows its centre line from above.
    const float mapTop = gReposition.mPanelY.Value() + gReposition.mPanelHeight.Value() + 0.03f;
    const MenuPoint mapTl{safeTl.x + 0.03f, std::max(mapTop, safeTl.y)};
    const MenuPoint mapBr{safeBr.x - 0.03f, safeBr.y - 0.03f};
    const bool drewMap = bike && DrawMapForScreen(mapTl, mapBr, bike, alpha);
    if (!drewMap && bike && bike->mTracker.Spline().Count() > 1)
    {
        const TrackSpline& spline = bike->mTracker.Spline();
        float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
        for (int32_t i = 0; i < spline.Count(); ++i)
        {
            const Vector3& p = spline.Point(i).mPosition;
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
        }
        const MenuPoint boxTl = mapTl, boxBr = mapBr;
        const float scale = std::min((boxBr.x - boxTl.x) / std::max(maxX - minX, 1.0f),
                                     (boxBr.y - boxTl.y) / std::max(maxZ - minZ, 1.0f));
        const MenuPoint centre{(boxTl.x + boxBr.x) * 0.5f, (boxTl.y + boxBr.y) * 0.5f};
        auto toMap = [&](const Vector3& p) {
            return MenuPoint{centre.x + (p.x - (minX + maxX) * 0.5f) * scale,
                             centre.y - (p.z - (minZ + maxZ) * 0.5f) * scale};
        };
        std::vector<MenuPoint> points;
        const int32_t stride = std::max(1, spline.Count() / kMapPoints);
        for (int32_t i = 0; i < spline.Count(); i += stride)
            points.push_back(toMap(spline.Point(i).mPosition));
        DrawLineStrip(points.data(), int32_t(points.size()), 0.006f, Colour{0, 0, 0, a}, LineFlags::kClosed);
        DrawLineStrip(points.data(), int32_t(points.size()), 0.0035f, Colour{255, 255, 255, a}, LineFlags::kClosed);
        const MenuPoint dot = toMap(bike->mPose.mPosition);
        DrawRoundBox({dot.x - 0.012f, dot.y - 0.012f}, {dot.x + 0.012f, dot.y + 0.012f}, Colour{0, 0, 0, a}, 0);
        DrawRoundBox({dot.x - 0.008f, dot.y - 0.008f}, {dot.x + 0.008f, dot.y + 0.008f}, Colour{255, 198, 40, a}, 0);
    }

    const float x = gReposition.mPanelX.Value(), y = gReposition.mPanelY.Value();
    const float w = gReposition.mPanelWidth.Value(), h = gReposition.mPanelHeight.Value();
    DrawRoundBox({x, y}, {x + w, y + h}, Colour{0, 0, 0, uint8_t(a * 0.7f)}, 0);
    const TextStyle style = TextStyle::Init(float(gReposition.mFontSize.Value()), Colour{255, 255, 255, a});
    const char* instruction = LanguageTable::GetString(TextId::kRepositionInstruction);
    const char* buttonsLine = LanguageTable::GetString(TextId::kRepositionButtons);
    DrawTextInBox({x, y}, {x + w, y + h * 0.5f}, style, instruction ? instruction : "",
                  TextFlags::kWrap | TextFlags::kMiddleCentre);
    DrawTextInBox({x - 0.05f, y + h * 0.5f}, {x + w, y + h}, style, buttonsLine ? buttonsLine : "",
                  TextFlags::kMiddleCentre);
}

} // namespace

sRepositionSlide StepRepositionSlide(sRepositionSlide slide, int32_t input)
{
    // A speed setting of 0 means the input does not move the bike.
    const float divisor = gReposition.mSpeed.Value();
    if (divisor > 0.0f)
        slide.mSpeed += float(input) / divisor;
    slide.mPosition += slide.mSpeed;
    if (slide.mPosition >= kLap)
        slide.mPosition -= kLap;
    else if (slide.mPosition < 0.0f)
        slide.mPosition += kLap;
    slide.mSpeed *= gReposition.mDamping.Value();
    return slide;
}

void ShowRepositionBike()
{
    ShowScreen(gRepositionScreen.Get(), &RepositionDone, -1, ScreenLayer::kOwn, true, false);
}
