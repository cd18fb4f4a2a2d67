#include "screens/challenge/challenge_result_screen.h"

#include "screens/framework/button_bar.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/race_end/race_screen_set.h"

#include "data/player_profile.h"
#include "data/profile_slots.h"
#include "frontend/draw/menu_space.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/text/text_layout.h"
#include "game/challenge/challenge_race.h"
#include "game/challenge/challenge_requirements.h"
#include "game/challenge/challenge_table.h"
#include "game/challenge/challenge_tuning.h"
#include "game/settings/game_settings.h"
#include "gen/text_ids.h"
#include "overlays/overlay.h"
#include "tweak/tweak.h"

#include "core/format.h"
#include "core/language_table.h"
#include "core/str.h"
#include "core/utf8.h"

#include <algorithm>

namespace
{

tRegisteredScreen<ChallengePassedScreen> gPassed{ScreenContext::kRace};
tRegisteredScreen<ChallengeFailedScreen> gFailed{ScreenContext::kRace};

struct sResultLayout
{
    FloatTweakVariable mWidth{0.72f, "newfrontend/ChallengeOver/01: Width", 0.0f, 1.0f};
    FloatTweakVariable mHeight{0.3414f, "newfrontend/ChallengeOver/02: Height", 0.0f, 1.0f};
    FloatTweakVariable mImageSize{0.0714f, "newfrontend/ChallengeOver/03: Medal Image Size", 0.0f, 0.1f};
    FloatTweakVariable mImageSpacingX{0.0177f, "newfrontend/ChallengeOver/04: Medal Image Spacing X", 0.0f, 0.1f};
    FloatTweakVariable mImageSpacingY{0.0f, "newfrontend/ChallengeOver/05: Medal Image Spacing Y", 0.0f, 0.1f};
    FloatTweakVariable mInfoSpacingY{0.0f, "newfrontend/ChallengeOver/06: Your Info Spacing Y", 0.0f, 0.1f};
    FloatTweakVariable mTargetsOffsetX{0.189f, "newfrontend/ChallengeOver/07: Targets Offset X", -1.0f, 1.0f};
    FloatTweakVariable mWellDoneSize{22.0f, "overlays/screens/challenge_passed/well_done_font_size", 10.0f, 30.0f};
    FloatTweakVariable mReasonSize{22.0f, "overlays/screens/challenge_failed/reason_font_size", 10.0f, 40.0f};
    FloatTweakVariable mPromptSize{14.0f, "overlays/screens/challenge_failed/press_start_font_size", 10.0f, 40.0f};
    FloatTweakVariable mFailedYOffset{-0.052f, "newfrontend/ChallengeFailed/01: Y Offset", -1.0f, 1.0f};
};
sResultLayout gLayout;

constexpr float kSmallFontFallback = 18.0f;
constexpr Colour kImageTint{128, 128, 128, 255};

bool gFailedScreenWaiting = false;

const char* Text(int32_t id)
{
    return LanguageTable::GetString(id);
}

float SmallFontSize()
{
    if (const auto* small =
            dynamic_cast<const FloatTweakVariable*>(FindTweakVariable("newfrontend/COMMON/Font/02: Small Font Size")))
        return small->Value();
    return kSmallFontFallback;
}

float FloatSetting(const char* path)
{
    const auto* v = dynamic_cast<const FloatTweakVariable*>(FindTweakVariable(path));
    return v ? v->Value() : 0.0f;
}

/// The profile entry of the current challenge, or null outside the table.
sChallengeResult* ProfileEntry()
{
    const int row = CurrentChallengeRow();
    const int number = gGameSettings.mChallengeNumber.Value();
    if (row < 0 || row >= kChallengeRows || number < 0 || number >= kChallengesPerRow)
        return nullptr;
    return &GetPlayerProfile(0).mChallenges[row][number];
}

int AttemptMedal()
{
    const cChallengeManager* manager = CurrentChallengeManager();
    return manager ? std::clamp(manager->Medal(), 0, 3) : 0;
}

float AttemptValue()
{
    const cChallengeManager* manager = CurrentChallengeManager();
    return manager ? manager->Result() : 0.0f;
}

/// Speeds are kept in km/h and shown in the profile's unit.
float ShownSpeed(float kmh)
{
    return ChallengeImperialUnits() ? kmh * kMphPerKmh : kmh;
}

const char* SpeedUnit()
{
    return Text(ChallengeImperialUnits() ? TextId::kUnitMph : TextId::kUnitKmh);
}

struct sResultTexts
{
    char mTargets[3][64] = {};
    char mResult[96] = {};
    char mBest[96] = {};
};

sResultTexts ResultTexts(eChallengeTargetKind kind)
{
    sResultTexts t;
    const float value = AttemptValue();
    const float best = UpdateChallengeBest(false);
    const sChallengeTuning& c = gChallengeTuning;
    const char* seconds = Text(TextId::kUnitSeconds);
    switch (kind)
    {
    case eChallengeTargetKind::Speed: {
        const sChallengeTargets& s = c.mSpeed;
        const float targets[3] = {s.mGold.Value(), s.mSilver.Value(), s.mBronze.Value()};
        for (int i = 0; i < 3; ++i)
            StrFormat(t.mTargets[i], sizeof t.mTargets[i], "%.1f %s", ShownSpeed(targets[i]), SpeedUnit());
        StrFormat(t.mResult, sizeof t.mResult, "%s %.1f %s", Text(TextId::kSpeedCaption), ShownSpeed(value),
                  SpeedUnit());
        StrFormat(t.mBest, sizeof t.mBest, "%s %.1f", Text(TextId::kBestCaptionTelemetry), ShownSpeed(best));
        break;
    }
    case eChallengeTargetKind::Follow: {
        const sChallengeTargets& f = c.mFollow;
        const float targets[3] = {f.mGold.Value(), f.mSilver.Value(), f.mBronze.Value()};
        for (int i = 0; i < 3; ++i)
            StrFormat(t.mTargets[i], sizeof t.mTargets[i], "%.1f", targets[i]);
        StrFormat(t.mResult, sizeof t.mResult, "%s %.2f", Text(TextId::kGapCaption), value);
        StrFormat(t.mBest, sizeof t.mBest, "%s %.2f", Text(TextId::kBestCaptionTelemetry), best);
        break;
    }
    case eChallengeTargetKind::None:
    case eChallengeTargetKind::Timed: {
        if (kind == eChallengeTargetKind::None)
        {
            // A lesson's only number is its time limit.
            const float limit = c.mTimeLimit.Value();
            if (limit > 0.0f)
                StrFormat(t.mTargets[0], sizeof t.mTargets[0], "%.0f %s", limit, seconds);
        }
        else
        {
            const sChallengeTargets& s = c.mTime;
            const float targets[3] = {s.mGold.Value(), s.mSilver.Value(), s.mBronze.Value()};
            for (int i = 0; i < 3; ++i)
                StrFormat(t.mTargets[i], sizeof t.mTargets[i], "%.0f %s", targets[i], seconds);
        }
        char number[32];
        StrFormat(number, sizeof number, "%.2f", value);
        char time[64];
        StrFormat(time, sizeof time, "%(%s)s", number, Text(TextId::kTimeValue));
        StrFormat(t.mResult, sizeof t.mResult, "%s %s", time, seconds);
        StrFormat(t.mBest, sizeof t.mBest, "%s %.2f %s", Text(TextId::kBestCaptionTelemetry), best, seconds);
        break;
    }
    }
    return t;
}

void CloseResultLayer()
{
    CloseScreenLayer(ScreenLayer::kMenu, false);
}

void OnChallengeResultClosed(sScreenData& data, int32_t result)
{
    if (sChallengeResult* entry = ProfileEntry())
    {
        entry->mMedal = std::max(entry->mMedal, AttemptMedal());
        UpdateChallengeBest(true);
        SaveChangedProfiles(nullptr, nullptr);
    }
    CloseResultLayer();
    if (result == 1)
        RestartRaceFromScreens();
    else
        EndRaceSession(data, result);
}

void OnChallengeFailureClosed(sScreenData& data, int32_t result)
{
    CloseResultLayer();
    if (result == 1)
        RestartRaceFromScreens();
    else
        EndRaceSession(data, result);
}

} // namespace

sResultPictures ResultPictures(eChallengeTargetKind kind, int32_t medal)
{
    sResultPictures pictures;
    const bool passed = medal > 0;
    if (kind != eChallengeTargetKind::None)
    {
        pictures.mAttempt = cMedalPictures::eImage(std::clamp(medal, 0, 3));
        return pictures;
    }
    pictures.mAttempt = passed ? cMedalPictures::Tick : cMedalPictures::NoMedal;
    pictures.mTargets[0] = pictures.mAttempt;
    pictures.mTargetRows = 1;
    return pictures;
}

float UpdateChallengeBest(bool store)
{
    sChallengeResult* entry = ProfileEntry();
    const float value = AttemptValue();
    if (!entry)
        return value;
    const bool higherIsBetter = ChallengeTargetKind() == eChallengeTargetKind::Speed;
    // A profile that never finished this challenge holds zero.
    const bool none = entry->mBest <= 0.0f;
    const bool better = higherIsBetter ? value > entry->mBest : value < entry->mBest;
    if (!none && !better)
        return entry->mBest;
    if (store)
        entry->mBest = value;
    return value;
}

void ShowChallengeResult()
{
    if (ChallengePassedScreen* screen = gPassed.Get())
        ShowScreen(screen, &OnChallengeResultClosed, -1, ScreenLayer::kOwn, true, false);
}

void ShowChallengeFailure()
{
    if (ChallengePassedScreen* screen = gPassed.Get())
        ShowScreen(screen, &OnChallengeFailureClosed, -1, ScreenLayer::kOwn, true, false);
}

void InstallChallengeResultScreens()
{
    SetChallengeResultActions(&ShowChallengeResult, &ShowChallengeFailure);
}

bool ChallengeFailedScreenWaiting()
{
    return gFailedScreenWaiting;
}

ChallengePassedScreen::ChallengePassedScreen()
    : BaseScreen(ScreenLayer::kMenu, ScreenFlags::kPausesRace | ScreenFlags::kDimsRace)
{
}

ChallengePassedScreen::~ChallengePassedScreen() = default;

void ChallengePassedScreen::Enter(sScreenData& data)
{
    BaseScreen::Enter(data);
    mFlags &= ~ScreenFlags::kPausesRace;
}

int32_t ChallengePassedScreen::HandleInput(sScreenData&, uint32_t buttons)
{
    if (buttons & MenuButton::kAccept)
        return 1;
    if (buttons & MenuButton::kBack)
        return ScreenResult::kBack;
    return ScreenResult::kNothing;
}

void ChallengePassedScreen::Draw(sScreenData&, float position, bool)
{
    const eChallengeTargetKind kind = ChallengeTargetKind();
    const int medal = AttemptMedal();
    const bool none = kind == eChallengeTargetKind::None;
    const int32_t title = medal > 0 ? (none ? TextId::kTrainingPassed : TextId::kChallengePassed)
                                    : (none ? TextId::kTrainingFailed : TextId::kChallengeFailed);
    DrawScreenTitle(this, Text(title), position);
    ButtonBar::Begin(0.0f);
    ButtonBar::Add(Text(TextId::kRetry), ButtonGlyph::kAccept, 1.0f);
    ButtonBar::Add(Text(TextId::kContinueAfterResult), ButtonGlyph::kBack, 1.0f);
    ButtonBar::Draw();

    const bool wide = IsWideAspect();
    const float midX = (SafeAreaLeft(wide) + SafeAreaRight(wide)) * 0.5f;
    const float midY = (SafeAreaTop() + SafeAreaBottom()) * 0.5f;
    const float left = midX - gLayout.mWidth.Value() * 0.5f;
    const float top = midY - gLayout.mHeight.Value() * 0.5f;
    const float right = midX + gLayout.mWidth.Value() * 0.5f;
    const float size = gLayout.mImageSize.Value();
    const float gapX = gLayout.mImageSpacingX.Value();
    const float rowStep = size + gLayout.mImageSpacingY.Value();
    const TextStyle style = TextStyle::Init(SmallFontSize(), ColourBlack);
    const sResultTexts texts = ResultTexts(kind);

    const sResultPictures pictures = ResultPictures(kind, medal);
    // This attempt: its medal (the tick for a lesson passed) and its result, or why it failed.
    DrawSprite({left, top}, {left + size, top + size}, mMedals.Image(pictures.mAttempt), kImageTint);
    const float textX = left + size + gapX;
    const float targetsX = right - gLayout.mTargetsOffsetX.Value();
    if (medal > 0)
    {
        DrawTextInBox({textX, top}, {targetsX, top + size}, style, texts.mResult, TextFlags::kMiddleLeft);
        DrawTextInBox({textX, top + rowStep}, {targetsX, top + rowStep + size}, style, texts.mBest,
                      TextFlags::kMiddleLeft);
    }
    else if (const char* reason = ChallengeFailReason())
    {
        const float width = (targetsX - textX) - 0.1f;
        DrawTextInBox({textX, top}, {textX + std::max(width, 0.05f), top + size}, style, reason,
                      TextFlags::kMiddleLeft | TextFlags::kWrap);
    }

    // The targets, gold first; a lesson has one line, its time limit.
    for (int i = 0; i < pictures.mTargetRows; ++i)
    {
        const float y = top + rowStep * float(i);
        DrawSprite({targetsX, y}, {targetsX + size, y + size}, mMedals.Image(pictures.mTargets[i]), kImageTint);
        DrawTextInBox({targetsX + size + gapX, y}, {right + 0.2f, y + size}, style, texts.mTargets[i],
                      TextFlags::kMiddleLeft);
    }
    if (none)
        return;
    constexpr int32_t kComments[4] = {TextId::kCommentNoMedal, TextId::kCommentBronze, TextId::kCommentSilver,
                                      TextId::kCommentGold};
    const float commentTop = top + rowStep * 3.0f + gapX;
    DrawTextInBox({left, commentTop}, {right, commentTop + size * 1.5f}, style, Text(kComments[medal]),
                  TextFlags::kTopCentre | TextFlags::kWrap);
}

ChallengeFailedScreen::ChallengeFailedScreen() : BaseScreen(ScreenLayer::kMenu, ScreenFlags::kDimsRace) {}

void ChallengeFailedScreen::Enter(sScreenData& data)
{
    BaseScreen::Enter(data);
    gFailedScreenWaiting = true;
}

int32_t ChallengeFailedScreen::HandleInput(sScreenData&, uint32_t buttons)
{
    gFailedScreenWaiting = false;
    return (buttons & MenuButton::kStart) ? 1 : ScreenResult::kNothing;
}

void ChallengeFailedScreen::Draw(sScreenData&, float position, bool)
{
    char title[128] = {};
    if (const sChallengeEntry* entry = CurrentChallenge())
        StrFormat(title, sizeof title, "%s", Text(entry->mNameText));
    Utf8ToUpperInPlace(title);
    DrawScreenTitle(this, title, position);
    const bool wide = IsWideAspect();
    const float l = SafeAreaLeft(wide);
    const float r = SafeAreaRight(wide);
    const float offset = gLayout.mFailedYOffset.Value();
    const float top = FloatSetting("ui/positions/topbarybottom") + offset;
    const float bottom = FloatSetting("ui/positions/bottombarytop2") + offset;
    const float middle = (top + bottom) * 0.5f;
    const TextStyle reasonStyle = TextStyle::Init(gLayout.mReasonSize.Value(), ColourBlack);
    DrawTextInBox({l, top}, {r, middle - 0.02f}, reasonStyle, Text(TextId::kChallengeFailed),
                  TextFlags::kBottomCentre | TextFlags::kWrap);
    if (const char* reason = ChallengeFailReason())
        DrawTextInBox({l, middle + 0.02f}, {r, bottom}, reasonStyle, reason, TextFlags::kTopCentre | TextFlags::kWrap);
    const TextStyle prompt = TextStyle::Init(gLayout.mPromptSize.Value(), ColourBlack);
    DrawTextInBox({l, FloatSetting("ui/positions/bottombarytop2")}, {r, FloatSetting("ui/positions/bottombarybottom")},
                  prompt, Text(TextId::kPressStart), TextFlags::kMiddleCentre);
}
