#include "game/challenge/challenge_hud.h"

#include "game/challenge/challenge_boxes.h"
#include "game/challenge/challenge_race.h"
#include "game/challenge/challenge_requirements.h"
#include "game/challenge/challenge_tuning.h"
#include "game/race/race_state.h"
#include "game/render/camera_manager.h"

#include "core/format.h"
#include "core/language_table.h"
#include "data/player_profile.h"
#include "frontend/draw/menu_space.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/text/text_layout.h"
#include "gen/text_ids.h"
#include "overlays/overlay.h"

#include <algorithm>
#include <cmath>

namespace
{

struct sChallengeHudLayout
{
    FloatTweakVariable mMedalOffsetX{-0.0156f, "newfrontend/ChallengeHUD/Speed/01: Medal Offset X", -0.2f, 0.2f};
    FloatTweakVariable mMedalOffsetY{-0.0057f, "newfrontend/ChallengeHUD/Speed/02: Medal Offset Y", -0.2f, 0.2f};
    FloatTweakVariable mMedalSize{0.0273f, "newfrontend/ChallengeHUD/Speed/03: Medal Size", 0.0f, 0.1f};
    FloatTweakVariable mMedalSpacing{0.0274f, "newfrontend/ChallengeHUD/Speed/04: Medal Spacing", 0.0f, 0.1f};
    FloatTweakVariable mOffsetX{-0.035f, "newfrontend/ChallengeHUD/Speed/05: Offset X", -0.2f, 0.2f};
    FloatTweakVariable mAlphaSpeed{0.05f, "newfrontend/ChallengeHUD/01: Alpha Transition Speed", 0.01f, 0.1f};
    FloatTweakVariable mMedalSizeSmall{0.01f, "newfrontend/ChallengeHUD/Speed/06: Medal Size Small", 0.001f, 0.1f};
};
sChallengeHudLayout gLayout;

/// Where the targets' panel starts, below the lap times and their split box, and its text.
constexpr float kPanelTop = 0.22f;
constexpr float kPanelWidth = 0.14f;
constexpr float kTextSize = 18.0f;

enum eHudTexture
{
    ArrowTurn360,
    ArrowUTurn,
    ArrowDown,
    MedalGold,
    MedalSilver,
    MedalBronze,
    TextureCount
};
const Texture* gTextures[TextureCount] = {};
constexpr const char* kTexturePaths[TextureCount] = {"challenges|arrows/360_arrow.tex",
                                                     "challenges|arrows/uturn_arrow.tex",
                                                     "challenges|arrows/down_arrow.tex",
                                                     "root_archive|frontend/challenge_gold.tex",
                                                     "root_archive|frontend/challenge_silver.tex",
                                                     "root_archive|frontend/challenge_bronze.tex"};

const Texture* ArrowPicture(eArrowPicture picture)
{
    switch (picture)
    {
    case eArrowPicture::Turn360: return gTextures[ArrowTurn360];
    case eArrowPicture::UTurn: return gTextures[ArrowUTurn];
    case eArrowPicture::Down: return gTextures[ArrowDown];
    case eArrowPicture::None: break;
    }
    return nullptr;
}

struct sProjected
{
    MenuPoint mPoint;
    float mDepth = 0.0f;
};

/// A world point in the menu space of a view; false behind the camera.
bool Project(const Vector3& world, const cCameraView& camera, const MenuPoint& tl, const MenuPoint& br, sProjected& out)
{
    const Vector3 d = world - camera.mPosition;
    const float z = Vector3Dot(d, camera.mOrientation[2]);
    if (z <= camera.mNear)
        return false;
    const float x = Vector3Dot(d, camera.mOrientation[0]) / z / (camera.mWidth * 0.5f);
    const float y = Vector3Dot(d, camera.mOrientation[1]) / z / (camera.mHeight * 0.5f);
    out.mPoint = {tl.x + (x * 0.5f + 0.5f) * (br.x - tl.x), tl.y + (0.5f - y * 0.5f) * (br.y - tl.y)};
    out.mDepth = z;
    return true;
}

/// The arrow is a quad facing the camera: its corners are projected, so it keeps its size in the world.
/// An arrow without a picture (or whose picture did not load) is not drawn: a bare quad would hide the
/// road and the start lights behind a white box.
void DrawArrow(const sChallengeArrow& arrow, const cCameraView& camera, const MenuPoint& tl, const MenuPoint& br)
{
    const Texture* picture = ArrowPicture(arrow.mPicture);
    if (!picture)
        return;
    const sChallengeTuning& t = gChallengeTuning;
    const float wobble =
        std::sin(float(gRaceState.mFrame) * t.mArrowWobbleSpeed.Value()) * t.mArrowWobbleAmount.Value();
    const Vector3 centre = arrow.mGround + Vector3(0.0f, t.mArrowUp.Value() + wobble, 0.0f);
    Vector3 toArrow = centre - camera.mPosition;
    Vector3 side(toArrow.z, 0.0f, -toArrow.x);
    if (Vector3Dot(side, side) < 1e-6f)
        return;
    side.Normalise();
    side = side * t.mArrowWidth.Value();
    const Vector3 up(0.0f, t.mArrowHeight.Value() * 0.5f, 0.0f);
    sProjected a, b;
    if (!Project(centre - side + up, camera, tl, br, a) || !Project(centre + side - up, camera, tl, br, b))
        return;
    const MenuPoint lo{std::min(a.mPoint.x, b.mPoint.x), std::min(a.mPoint.y, b.mPoint.y)};
    const MenuPoint hi{std::max(a.mPoint.x, b.mPoint.x), std::max(a.mPoint.y, b.mPoint.y)};
    UIBatch::SetMode(eUIMode::Sprite);
    DrawSprite(lo, hi, picture, Colour(255, 255, 255, 255));
}

void DrawArrows()
{
    const cBoxRequirement* course = ChallengeCourse();
    const sChallengeArrow* arrow = course ? course->CurrentArrow() : nullptr;
    Pigmo2::cCameraManager* cameras = Pigmo2::cCameraManager::Get();
    if (!arrow || !cameras)
        return;
    MenuPoint screenTl, screenBr;
    ScreenRect(true, screenTl, screenBr);
    for (uint32_t i = 0; i < cameras->ViewCount(); ++i)
    {
        const Pigmo2::cView* view = cameras->GetView(i);
        const Pigmo2::sViewCameraState* state = cameras->GetViewState(i);
        if (!view || !state)
            continue;
        const sViewRect& r = state->mViewport;
        const float w = screenBr.x - screenTl.x, h = screenBr.y - screenTl.y;
        const MenuPoint tl{screenTl.x + r.mLeft * w, screenTl.y + r.mTop * h};
        const MenuPoint br{tl.x + r.mWidth * w, tl.y + r.mHeight * h};
        DrawArrow(*arrow, view->mCamera, tl, br);
    }
}

/// The three targets' texts: seconds, or a speed in the profile's unit.
void TargetTexts(eChallengeTargetKind kind, char (&texts)[3][48])
{
    const sChallengeTuning& t = gChallengeTuning;
    const sChallengeTargets& targets = kind == eChallengeTargetKind::Speed    ? t.mSpeed
                                       : kind == eChallengeTargetKind::Follow ? t.mFollow
                                                                              : t.mTime;
    const float values[3] = {targets.mGold.Value(), targets.mSilver.Value(), targets.mBronze.Value()};
    for (int i = 0; i < 3; ++i)
    {
        if (kind == eChallengeTargetKind::Speed)
            FormatChallengeSpeed(texts[i], sizeof texts[i], values[i], ChallengeImperialUnits());
        else
            StrFormat(texts[i], sizeof texts[i], "%d %s", int32_t(values[i]),
                      LanguageTable::GetString(TextId::kUnitSeconds));
    }
}

void DrawTargets()
{
    cChallengeManager* manager = CurrentChallengeManager();
    const eChallengeTargetKind kind = ChallengeTargetKind();
    if (!manager || kind == eChallengeTargetKind::None)
        return;
    const float scale = float(std::clamp(GetPlayerProfile(0).mHudScale, 10, 200)) * 0.01f;
    MenuPoint safeTl, safeBr;
    SafeAreaRect(true, safeTl, safeBr);
    const float right = safeBr.x + gLayout.mOffsetX.Value();
    const MenuPoint panel{right - kPanelWidth * scale, safeTl.y + kPanelTop};
    char texts[3][48];
    TargetTexts(kind, texts);
    const TextStyle caption = TextStyle::Init(kTextSize * scale, Colour(255, 255, 255, 255));
    const TextStyle style = TextStyle::Init(kTextSize * scale, Colour(255, 255, 255, 255));
    UIBatch::SetMode(eUIMode::Sprite);
    DrawText(panel, caption, LanguageTable::GetString(TextId::kChallengeTargets), TextFlags::kShadow);

    // Each icon grows toward 1 for the medal the player is on course for, 0.2 for the others, and all
    // three rest at 0.4 while none is reached.
    const int grade = manager->CurrentGrade();
    float* weights = manager->MedalWeights();
    const float speed = gLayout.mAlphaSpeed.Value();
    const float small = gLayout.mMedalSizeSmall.Value() * scale;
    const float large = gLayout.mMedalSize.Value() * scale;
    const float spacing = gLayout.mMedalSpacing.Value() * scale;
    const MenuPoint column{panel.x + gLayout.mMedalOffsetX.Value(),
                           panel.y + caption.LineHeight() + gLayout.mMedalOffsetY.Value()};
    int order[3] = {0, 1, 2};
    for (int i = 0; i < 3; ++i)
    {
        const int medal = 3 - i; // gold, silver, bronze
        const float target = grade == 0 ? 0.4f : medal == grade ? 1.0f : 0.2f;
        weights[i] += speed * (target - weights[i]);
    }
    // The largest is drawn last, on top.
    std::stable_sort(order, order + 3, [&](int a, int b) { return weights[a] < weights[b]; });
    for (int i = 0; i < 3; ++i)
    {
        const float y = column.y + spacing * float(i) + large * 0.5f;
        DrawText({column.x + large * 0.6f, y}, style, texts[i], TextFlags::kMiddleLeft | TextFlags::kShadow);
    }
    for (const int i : order)
    {
        if (!gTextures[MedalGold + i])
            continue;
        const float size = small + weights[i] * (large - small);
        const MenuPoint c{column.x, column.y + spacing * float(i) + large * 0.5f};
        const auto alpha = uint8_t(std::clamp(weights[i], 0.0f, 1.0f) * 255.0f);
        DrawSprite({c.x - size * 0.5f, c.y - size * 0.5f}, {c.x + size * 0.5f, c.y + size * 0.5f},
                   gTextures[MedalGold + i], Colour(255, 255, 255, alpha));
    }
}

} // namespace

void LoadChallengeHudTextures(cTextureRequestList& textures)
{
    for (int i = 0; i < TextureCount; ++i)
    {
        gTextures[i] = nullptr;
        textures.Add(kTexturePaths[i], &gTextures[i]);
    }
    textures.Process();
}

void DrawChallengeOverlay()
{
    if (!CurrentChallengeManager())
        return;
    UIBatch::Begin2DBlended();
    DrawArrows();
    DrawTargets();
    UIBatch::End();
}
