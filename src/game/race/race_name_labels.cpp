#include "game/race/race_name_labels.h"

#include "game/camera/race_camera.h"
#include "game/flow/game_flags.h"
#include "game/race/race_screens.h"
#include "game/race/race_state.h"
#include "game/race/view_ranking.h"
#include "game/render/race_view.h"
#include "game/settings/game_settings.h"
#include "game/settings/player_blocks.h"

#include "data/player_game_data.h"
#include "frontend/draw/menu_space.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/text/text_layout.h"
#include "frontend/text/text_style.h"
#include "race/bike_draw/drawn_bike.h"
#include "race/race_bike.h"
#include "render/bucket/view.h"

#include <algorithm>
#include <array>
#include <vector>

namespace
{
constexpr int kViews = 4;
constexpr float kJumpSquared = 100.0f;  ///< A camera that moves further in a step has cut to another shot
constexpr float kMostPriority = 90.0f;  ///< Farther bikes have no label
constexpr float kStartPriority = 60.0f; ///< A new label starts only nearer than this
constexpr int32_t kNewPerFrame = 2;
constexpr float kAboveSeat = 0.75f; ///< Metres above the rider's seat point: over the helmet
constexpr float kLabelSize = 10.0f;

struct sLabelView
{
    int32_t mCameraMode = -1;
    Vector3 mPosition;
    std::array<int32_t, kCompetitorSlots> mTimers;
};
std::array<sLabelView, kViews> gLabels;

const cRaceCamera* CameraOfView(uint32_t viewIndex)
{
    for (int i = 0; i < RaceCameraCount(); ++i)
        if (RaceCamera(i).ViewIndex() == int(viewIndex))
            return &RaceCamera(i);
    return nullptr;
}

bool FollowsFirst(eCameraMode mode)
{
    return int(mode) <= int(eCameraMode::Cockpit2) || mode == eCameraMode::Grid;
}

// Whether the view's player wants a label on that bike.
bool WantsLabel(const cRaceBike& bike, const PlayerControlSettings& player)
{
    switch (bike.Type())
    {
    case eBikeType::Human:
    case eBikeType::HumanNet:
        return bike.HasFinishedRace() ? player.mDisplayNamesAi.Value() : player.mDisplayNamesHumans.Value();
    case eBikeType::Ai:
    case eBikeType::AiNet: return player.mDisplayNamesAi.Value();
    default: return false;
    }
}

// The label's point on the view as a menu point; false behind the camera.
bool Project(const cCameraView& camera, const sViewRect& rect, const Vector3& point, MenuPoint& out)
{
    const Vector3 to = point - camera.mPosition;
    const float x = Vector3Dot(to, camera.mOrientation.Row(0));
    const float y = Vector3Dot(to, camera.mOrientation.Row(1));
    const float z = Vector3Dot(to, camera.mOrientation.Row(2));
    if (z < camera.mNear || camera.mWidth <= 0.0f || camera.mHeight <= 0.0f)
        return false;
    // The view's first axis points to the picture's left, as the projection flips it.
    const float fx = rect.mLeft + rect.mWidth * (0.5f - (camera.mMirror ? -x : x) / (z * camera.mWidth));
    const float fy = rect.mTop + rect.mHeight * (0.5f - y / (z * camera.mHeight));
    const float left = ScreenLeftWide(true), right = ScreenRightWide(true);
    out = {left + fx * (right - left), fy * ScreenBottom()};
    return true;
}
} // namespace

float NameLabelAlpha(int32_t timer)
{
    if (timer < 0 || timer >= kNameLabelSteps)
        return 0.0f;
    if (timer < kNameLabelFade)
        return float(timer) / float(kNameLabelFade);
    if (timer > kNameLabelSteps - kNameLabelFade)
        return float(kNameLabelSteps - timer) / float(kNameLabelFade);
    return 1.0f;
}

std::vector<int> ChooseNameLabels(std::span<const sLabelCandidate> candidates, std::span<int32_t> timers)
{
    std::vector<int> shown;
    int32_t started = 0;
    for (const sLabelCandidate& c : candidates)
    {
        if (c.mBike < 0 || size_t(c.mBike) >= timers.size())
            continue;
        int32_t& timer = timers[size_t(c.mBike)];
        if (!c.mWanted || c.mPriority > kMostPriority)
        {
            timer = -1;
            continue;
        }
        if (timer < 0 && started < kNewPerFrame && c.mPriority < kStartPriority)
        {
            timer = 0;
            ++started;
        }
        if (timer >= 0 && timer < kNameLabelSteps)
            shown.push_back(c.mBike);
    }
    return shown;
}

void ResetRiderNameLabels()
{
    for (sLabelView& view : gLabels)
    {
        view.mCameraMode = -1;
        view.mPosition = Vector3();
        view.mTimers.fill(-1);
    }
}

void AgeRiderNameLabels()
{
    for (int v = 0; v < kViews; ++v)
    {
        sLabelView& view = gLabels[size_t(v)];
        const cRaceCamera* camera = CameraOfView(uint32_t(v));
        const int32_t mode = camera ? int32_t(camera->Mode()) : -1;
        const Vector3 position = camera ? camera->Position() : Vector3();
        if (mode != view.mCameraMode || (position - view.mPosition).LengthSq() > kJumpSquared)
            view.mTimers.fill(-1);
        view.mCameraMode = mode;
        view.mPosition = position;
        for (int32_t& timer : view.mTimers)
            if (timer >= 0)
                ++timer;
    }
}

void DrawRiderNameLabels(uint32_t viewIndex, const cCameraView& camera, const sViewRect& rect)
{
    const cRace* race = CurrentRace();
    const cRaceCamera* raceCamera = CameraOfView(viewIndex);
    constexpr uint32_t kQuiet = kGameFlagReplay | kGameFlagPaused | kGameFlagLeaving | kGameFlagCutScene;
    if (!race || !race->mDrawing || !raceCamera || viewIndex >= uint32_t(kViews) || gRaceState.mFrame < 0 ||
        (GameFlags & kQuiet) || RaceScreensHideHud() || raceCamera->Mode() == eCameraMode::Helicopter ||
        gGameSettings.Mode() == eGameMode::Demo)
        return;
    sLabelView& labels = gLabels[viewIndex];
    const PlayerControlSettings& player = PlayerBlock(int(viewIndex));
    const cDrawnBikes& drawn = race->mDrawing->mBikes;

    sViewCamera ranking;
    ranking.mPosition = camera.mPosition;
    ranking.mAxis = camera.mOrientation.Row(2);
    ranking.mZoom = raceCamera->Zoom();
    ranking.mFov = raceCamera->Fov();
    ranking.mFollowsFirst = FollowsFirst(raceCamera->Mode());
    ranking.mFollowed = raceCamera->Target().Index();
    ranking.mRacing = int(gRaceState.mPhase) >= int(eRacePhase::Racing);
    const int count = std::min({race->mBikes.Count(), int(drawn.Count()), kCompetitorSlots});
    std::vector<sViewEntry> list;
    for (int i = 0; i < count; ++i)
        if (drawn.Bike(size_t(i)).VisibleInView(int32_t(viewIndex)))
            list.push_back({i, ViewPriority(ranking, i, race->mBikes.Bike(i).mPose.mPosition)});
    SortViewList(list);

    std::vector<sLabelCandidate> candidates;
    candidates.reserve(list.size());
    for (const sViewEntry& entry : list)
    {
        const cRaceBike& bike = race->mBikes.Bike(entry.mBike);
        candidates.push_back({entry.mBike, entry.mPriority,
                              !bike.mView.mHidden && !bike.mCrash.mCrashed && entry.mBike != ranking.mFollowed &&
                                  WantsLabel(bike, player)});
    }
    const std::vector<int> shown = ChooseNameLabels(candidates, labels.mTimers);

    UIBatch::Begin2DBlended();
    for (const sViewEntry& entry : list)
    {
        if (std::find(shown.begin(), shown.end(), entry.mBike) == shown.end())
            continue;
        const cRaceBike& bike = race->mBikes.Bike(entry.mBike);
        const int32_t timer = labels.mTimers[size_t(entry.mBike)];
        const Vector3 above = bike.mRider ? bike.mRider->mPosition + bike.mPose.mUp * kAboveSeat
                                          : bike.mPose.mPosition + bike.mPose.mUp * (kAboveSeat + 0.9f);
        MenuPoint at;
        if (!Project(camera, rect, above, at))
            continue;
        // Nearer riders' names are larger, within what stays readable.
        const float size = std::clamp(kLabelSize * 30.0f / std::max(1.0f, entry.mPriority), 6.0f, 14.0f);
        const auto alpha = uint8_t(255.0f * NameLabelAlpha(timer));
        const TextStyle style = TextStyle::Init(size, Colour(255, 255, 255, alpha));
        const float w = 0.3f, h = 0.05f;
        DrawTextInBox({at.x - w * 0.5f, at.y - h}, {at.x + w * 0.5f, at.y}, style, ShortName(bike.GameData()),
                      TextFlags::kBottomCentre);
    }
    UIBatch::End();
    // Bikes the view does not see lose their labels.
    for (int i = 0; i < count; ++i)
        if (std::none_of(list.begin(), list.end(), [i](const sViewEntry& e) { return e.mBike == i; }))
            labels.mTimers[size_t(i)] = -1;
}
