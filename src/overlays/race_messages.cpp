#include "overlays/race_messages.h"

#include "core/format.h"
#include "core/language_table.h"
#include "core/str.h"
#include "data/player_game_data.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/format/time_format.h"
#include "frontend/text/text_layout.h"
#include "game/settings/game_settings.h"
#include "gen/text_ids.h"
#include "overlays/hud_overlays.h"
#include "race/race_bike.h"
#include "race/race_bike_list.h"
#include "race/track_sections.h"
#include "tweak/enum_tweak_variable.h"
#include "tweak/numeric_tweak_variable.h"
#include "tweak/string_tweak_variable.h"

#include <algorithm>
#include <climits>

namespace
{

IntTweakVariable gMsgFull{90, "overlays/messages/full_alpha_duration", INT32_MIN, INT32_MAX};
IntTweakVariable gMsgFade{30, "overlays/messages/fade_duration", INT32_MIN, INT32_MAX};
FloatTweakVariable gMsgFont{18.0f, "overlays/messages/font_size", 10.0f, 30.0f};
FloatTweakVariable gMsg1X{0.2446f, "overlays/messages/1_player_TL_x", 0.0f, 1.0f};
FloatTweakVariable gMsg1Y{0.1406f, "overlays/messages/1_player_TL_y", 0.0f, 1.0f};
FloatTweakVariable gMsg2StackX{0.15f, "overlays/message/Offsets/2/01: X -", 0.0f, 1.0f};
FloatTweakVariable gMsg2StackY{0.0891f, "overlays/message/Offsets/2/02: Y -", 0.0f, 1.0f};
FloatTweakVariable gMsg2SideX{0.0289f, "overlays/message/Offsets/2/03: X |", 0.0f, 1.0f};
FloatTweakVariable gMsg2SideY{0.2023f, "overlays/message/Offsets/2/04: Y |", 0.0f, 1.0f};
FloatTweakVariable gMsg4X{0.0313f, "overlays/message/Offsets/4/01: X +", 0.0f, 1.0f};
FloatTweakVariable gMsg4Y{0.1172f, "overlays/message/Offsets/4/02: Y +", 0.0f, 1.0f};
BoolTweakVariable gMsgNone{false, "overlays/messages/none"};
BoolTweakVariable gMsgDebugBox{false, "overlays/messages/debug_box"};
// A tester's own line, queued once when the trigger is set, and a long line queued every step while the
// override is set.
StringTweakVariable<1024> gMsgDebugText{"Put message here and set trigger to true", "overlays/messages/message"};
BoolTweakVariable gMsgTrigger{false, "overlays/messages/trigger"};
BoolTweakVariable gMsgOverride{false, "overlays/messages/override"};
constexpr const char* kOverrideText = "WWWWWWWWWWWWWWW stole Start-Finish Straight from WWWWWWWWWWWWWWW: -10.00";

// Layout settings kept with the others for the settings files that set them; the layout reads the margins above.
struct sUnreadMessageSettings
{
    BoolTweakVariable mReport{false, "overlays/messages/report"};
    FloatTweakVariable mVerticalShift{0.0f, "overlays/messages/vertical_shift", -1.0f, 1.0f};
    FloatTweakVariable m2VertX{0.1313f, "overlays/messages/2_player_vert_TL_x", 0.0f, 1.0f};
    FloatTweakVariable m2VertY{0.0844f, "overlays/messages/2_player_vert_TL_y", 0.0f, 1.0f};
    FloatTweakVariable m2HorizX{0.2446f, "overlays/messages/2_player_horiz_TL_x", 0.0f, 1.0f};
    FloatTweakVariable m2HorizY{0.2008f, "overlays/messages/2_player_horiz_TL_y", 0.0f, 1.0f};
    FloatTweakVariable m3MoveUp{0.3164f, "overlays/messages/3_player_move_up", 0.0f, 1.0f};
    FloatTweakVariable m4MoveUp{0.5f, "overlays/messages/4_player_move_up", 0.0f, 1.0f};
};
sUnreadMessageSettings gUnreadMessageSettings;

bool IsHuman(const cRaceBike* bike)
{
    return bike && (bike->Type() == eBikeType::Human || bike->Type() == eBikeType::HumanNet);
}

int32_t Place(const cRaceBike& bike)
{
    return bike.mProgress.mClassified ? bike.mProgress.mClassification : bike.mProgress.mPosition;
}

} // namespace

bool ShouldShowMessage(const cRaceBike& bike, int32_t setting, int32_t viewCount)
{
    if (bike.HasFinishedRace())
        return false;
    const eBikeType k = bike.Type();
    switch (setting)
    {
    case 1: return true;
    case 2: return IsHuman(&bike);
    case 3: return k == eBikeType::Human;
    case 4: return viewCount == 1 ? k == eBikeType::HumanNet : IsHuman(&bike);
    case 5: return k != eBikeType::Human;
    default: return false;
    }
}

void cRaceMessages::Reset()
{
    mCrashMask.clear();
    mCrashCooldown = 0;
    mLeaderTicks = 60;
    mLeaderPending = false;
    mPreviousLeader = nullptr;
    // The first change of owner after a reset only refreshes what was seen.
    for (sOwnerSeen& seen : mOwners)
        seen.mBestTime = -1;
    mBestLapTime = INT32_MAX;
    mLastSplit.clear();
}

int32_t cRaceMessages::LastSplit(int slot) const
{
    return slot >= 0 && size_t(slot) < mLastSplit.size() ? mLastSplit[size_t(slot)] : -1;
}

void cRaceMessages::Push(const char* name, int32_t textId)
{
    if (mQueue.size() >= kQueueCapacity)
        return;
    sMessage m{};
    const char* sentence = LanguageTable::GetString(textId);
    StrFormat(m.text, "%(%s)s", name ? name : "", sentence ? sentence : "");
    mQueue.push_back(m);
}

void cRaceMessages::PushText(const char* text)
{
    if (mQueue.size() >= kQueueCapacity)
        return;
    sMessage m{};
    StrCopy(m.text, sizeof m.text, text);
    mQueue.push_back(m);
}

void cRaceMessages::Step(const sHudFrame& f)
{
    if (gMsgTrigger.Value())
    {
        PushText(gMsgDebugText.Text());
        gMsgTrigger.Set(false);
    }
    if (gMsgOverride.Value())
        PushText(kOverrideText);
    mShown = mQueue.empty() ? 0 : mShown + 1;
    if (mShown > gMsgFull.Value() + gMsgFade.Value() && !mQueue.empty())
    {
        mQueue.pop_front();
        mShown = 0;
    }
    // The checks run after the head's time is counted: a line they queue starts its time next step.
    if (f.bikes && !gMsgNone.Value())
    {
        CrashCheck(f);
        LeaderCheck(f);
        OwnageCheck(f);
        FastestLapCheck(f);
        SplitCheck(f);
    }
}

float cRaceMessages::HeadAlpha() const
{
    const int32_t full = gMsgFull.Value(), fade = gMsgFade.Value();
    // A fade of no length ends the message at once.
    if (mShown < full)
        return 1.0f;
    if (mShown < full + fade)
        return std::clamp(1.0f - float(mShown - full) / float(fade), 0.0f, 1.0f);
    return 0.0f;
}

void cRaceMessages::CrashCheck(const sHudFrame& f)
{
    // After a crash is announced, none is for 2 seconds; a crash that ends meanwhile goes unannounced.
    const int32_t c = mCrashCooldown++;
    if (c < 120)
        return;
    mCrashMask.resize(size_t(f.bikes->Count()), false);
    for (int i = 0; i < f.bikes->Count(); ++i)
    {
        const cRaceBike& bike = f.bikes->Bike(i);
        if (!bike.mCrash.mCrashed)
        {
            mCrashMask[size_t(i)] = false;
            continue;
        }
        if (mCrashMask[size_t(i)])
            continue;
        if (ShouldShowMessage(bike, int32_t(gGameSettings.mMessages.mCrash.Get()), f.viewCount))
            Push(ShortName(bike.GameData()), TextId::kRiderCrashed);
        mCrashCooldown = 0;
        mCrashMask[size_t(i)] = true;
    }
}

void cRaceMessages::LeaderCheck(const sHudFrame& f)
{
    ++mLeaderTicks;
    const cRaceBike* leader = nullptr;
    for (int i = 0; i < f.bikes->Count(); ++i)
        if (Place(f.bikes->Bike(i)) == 0)
            leader = &f.bikes->Bike(i);
    if (!leader)
        return;
    // Only a change that involves a human rider is announced, once the new leader has held on for a second.
    if (leader != mPreviousLeader)
    {
        mLeaderTicks = 0;
        mLeaderPending = mPreviousLeader && (IsHuman(leader) || IsHuman(mPreviousLeader));
    }
    if (mLeaderTicks > 60 && leader != mAnnouncedLeader && mLeaderPending)
    {
        if (ShouldShowMessage(*leader, int32_t(gGameSettings.mMessages.mLeader.Get()), f.viewCount))
            Push(ShortName(leader->GameData()), TextId::kRiderTakesLead);
        mLeaderPending = false;
        mAnnouncedLeader = leader;
    }
    mPreviousLeader = leader;
}

void cRaceMessages::OwnageCheck(const sHudFrame& f)
{
    if (gGameSettings.mScoringMode.Get() != eScoringMode::Tag || !f.sections)
        return;
    const cTrackSections& sections = *f.sections;
    mOwners.resize(size_t(sections.Count()));
    const auto byGrid = [&f](int32_t grid) -> const cRaceBike* {
        for (int i = 0; i < f.bikes->Count(); ++i)
            if (f.bikes->Bike(i).mProgress.mGridIndex == grid)
                return &f.bikes->Bike(i);
        return nullptr;
    };
    for (int n = 0; n < sections.Count(); ++n)
    {
        const sTagSection& section = sections.Section(n);
        sOwnerSeen& seen = mOwners[size_t(n)];
        if (section.mOwner == seen.mOwner)
            continue;
        const cRaceBike* taker = byGrid(section.mOwner);
        const cRaceBike* loser = byGrid(seen.mOwner);
        if (seen.mBestTime != -1 && taker && loser)
        {
            // The tracks name no sections of their own: each is "a section".
            const char* name = LanguageTable::GetString(TextId::kASection);
            char difference[32];
            FormatTimeDifference(difference, sizeof difference, section.mBestTime - seen.mBestTime, 2, 0);
            const char* takerName = ShortName(taker->GameData());
            const char* loserName = ShortName(loser->GameData());
            char text[kTextSize];
            if (f.viewCount == 1)
            {
                if (loser->Type() == eBikeType::Human)
                {
                    StrFormat(text, "%(%s%s%s)s", takerName, name, difference,
                              LanguageTable::GetString(TextId::kStoleFromYou));
                    PushText(text);
                }
                if (taker->Type() == eBikeType::Human)
                {
                    StrFormat(text, "%(%s%s%s)s", name, loserName, difference,
                              LanguageTable::GetString(TextId::kYouStole));
                    PushText(text);
                }
            }
            else if (taker->Type() == eBikeType::Human || loser->Type() == eBikeType::Human)
            {
                StrFormat(text, "%(%s%s%s%s)s", takerName, name, loserName, difference,
                          LanguageTable::GetString(TextId::kStoleFromRider));
                PushText(text);
            }
        }
        seen = {section.mOwner, section.mBestTime};
    }
}

void cRaceMessages::FastestLapCheck(const sHudFrame& f)
{
    // The race's fastest lap is followed but not announced.
    int32_t best = INT32_MAX;
    for (int i = 0; i < f.bikes->Count(); ++i)
    {
        const int32_t lap = f.bikes->Bike(i).mProgress.mLaps.mBestLap;
        if (lap >= 0)
            best = std::min(best, lap);
    }
    mBestLapTime = best;
}

void cRaceMessages::SplitCheck(const sHudFrame& f)
{
    // Split times are shown by the lap-times box; the check only keeps up with the bikes' splits.
    if (f.viewCount > 1)
        return;
    const int32_t perLap = (f.rules ? f.rules->mSplitCount : 0) + 1;
    mLastSplit.resize(size_t(f.bikes->Count()), -1);
    for (int i = 0; i < f.bikes->Count(); ++i)
    {
        const sRaceProgress& p = f.bikes->Bike(i).mProgress;
        mLastSplit[size_t(i)] = p.mLap < 1 ? -1 : (p.mLap - 1) * perLap + p.mSplits.mNext - 1;
    }
}

namespace
{

class cMessagesOverlay : public Overlay
{
public:
    void Reset() override { mMessages.Reset(); }
    void Update(const sHudView*) override { mMessages.Step(Hud().frame); }
    void Draw(const sHudView*, MenuPoint, MenuPoint) override
    {
        const sHudShared& hud = Hud();
        if (mMessages.Queue().empty() || hud.startLightsShown)
            return;
        const float alpha = mMessages.HeadAlpha();
        const sHudFrame& f = hud.frame;
        float mx = gMsg1X.Value(), my = gMsg1Y.Value();
        if (f.viewCount == 2 && f.sideBySide)
            mx = gMsg2SideX.Value(), my = gMsg2SideY.Value();
        else if (f.viewCount == 2)
            mx = gMsg2StackX.Value(), my = gMsg2StackY.Value();
        else if (f.viewCount > 2)
            mx = gMsg4X.Value(), my = gMsg4Y.Value();
        // The views on the whole screen, from its left edge (left of 0 on a wide screen).
        MenuPoint s0, s1;
        ScreenRect(true, s0, s1);
        for (int v = 0; v < std::clamp(f.viewCount, 0, kMaxHudViews); ++v)
        {
            const cRaceBike* bike = f.views[v].bike;
            if (!bike || bike->Type() != eBikeType::Human)
                continue;
            MenuPoint v0, v1;
            if (!HudViewRect(f.viewCount, f.sideBySide, v, s0, s1, 0.0f, 0.0f, v0, v1))
                continue;
            const MenuPoint b0{v0.x + mx, v0.y + my}, b1{v1.x - mx, v1.y};
            if (b1.x <= b0.x)
                continue;
            const TextStyle style = TextStyle::Init(gMsgFont.Value(), Colour(255, 255, 255, uint8_t(alpha * 255.0f)));
            MarkHudExtent(b0, {b1.x, b0.y + style.LineHeight()});
            DrawTextInBox(b0, b1, style, mMessages.Queue().front().text,
                          TextFlags::kShrinkToFit | TextFlags::kTopCentre | TextFlags::kShadow);
            if (gMsgDebugBox.Value() && UIBatch::IsUntextured())
                DrawRect(b0, b1, Colour(0, 255, 0, 64));
        }
    }

private:
    cRaceMessages mMessages;
};

} // namespace

std::unique_ptr<Overlay> MakeMessages()
{
    return std::make_unique<cMessagesOverlay>();
}
