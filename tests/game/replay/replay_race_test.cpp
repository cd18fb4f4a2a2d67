// A race with a scripted human rider, contacts and a crash, recorded and then simulated again from its
// keyframes: at every keyframe it reaches, the race as simulated again must be the stored state.
#include "replay_race_scene.h"

#include "game/flow/fixed_step_runner.h"
#include "game/flow/game_flags.h"
#include "game/race/race_phases.h"
#include "game/race/race_report.h"
#include "game/replay/replay_recording.h"
#include "game/replay/replay_viewer.h"
#include "pc/text_input.h"
#include "physics/bike/coll_skin_kv_rider.h"
#include "physics/bike/kv_bike.h"
#include "tweak/tweak_variable.h"

#include "physics/bike/track_objects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <functional>
#include <span>
#include <vector>

namespace ReplayTest
{
namespace
{

constexpr int32_t kKeyframeFrames = 120;
constexpr int32_t kRaceFrames = 1500;

class ReplayRaceTest : public ReplayRace
{
protected:
    struct sSeen
    {
        int mCrashes = 0;
        int mContacts = 0;      ///< Steps in which a bike met another bike
        int mRiderContacts = 0; ///< Steps in which a thrown rider's spheres met the track
    };

    /// The recorded race: four bikes, the human riding into the others and going down.
    sSeen Record(int32_t frames = kRaceFrames)
    {
        Build(4, 2);
        SetReplayKeyframeInterval(kKeyframeFrames);
        sSeen seen;
        std::vector<bool> crashed(4, false);
        for (int i = 0; i < 100000 && gRaceState.mFrame < frames; ++i)
        {
            Update();
            for (int b = 0; b < 4; ++b)
            {
                const bool now = Bike(b).mPhysicalBike.Body()->mCrashed != 0;
                seen.mCrashes += now && !crashed[size_t(b)] ? 1 : 0;
                crashed[size_t(b)] = now;
                const KvBike* body = Bike(b).mPhysicalBike.Body();
                const int32_t partner = body ? body->mStrongestImpact.mPartnerKind : 0;
                // Another bike reports the kind of its body.
                seen.mContacts += partner == Bike(0).mPhysicalBike.Body()->GetKind() ||
                                          partner == Bike(1).mPhysicalBike.Body()->GetKind()
                                      ? 1
                                      : 0;
                const CollSkinKvRider* rider = Bike(b).mRider->Shape();
                seen.mRiderContacts += rider && !rider->Contacts().empty() ? 1 : 0;
            }
        }
        return seen;
    }

    static cReplayBuffer& Buffer() { return RaceReplayBuffer(); }

    /// Plays on until the viewer stops at the end of the recording.
    void PlayToEnd(int limit = 20000)
    {
        for (int i = 0; i < limit; ++i)
        {
            Update();
            if (i > 2 && ReplayViewingState() == eReplayViewingState::Paused)
                return;
        }
        FAIL() << "the replay did not reach its end";
    }

    /// Watches the recording from its start to its end: every keyframe is met again, and the race stands
    /// where it stood when viewing began.
    void WatchAllAndExpectTheRaceAsItStood()
    {
        const int keyframes = Keyframes();
        const uint64_t raceHash = RaceStateHash(*mRace);
        const int32_t raceFrame = gRaceState.mFrame;
        ASSERT_TRUE(StartReplayViewing(nullptr, ReplayContext{}, false));
        PlayToEnd();
        EXPECT_EQ(Buffer().mCheck.mDiffered, 0) << "first at frame " << Buffer().mCheck.mFirstDifferentFrame;
        EXPECT_EQ(Buffer().mCheck.mMatched, keyframes - 1);
        EXPECT_EQ(gRaceState.mFrame, raceFrame);
        EXPECT_EQ(RaceStateHash(*mRace), raceHash);
        EXPECT_FLOAT_EQ(ReplayProgress(), 1.0f);
    }

    int Keyframes() const
    {
        int count = 0;
        for (uint32_t k = Buffer().FirstKeyframe(); k != cReplayBuffer::kNone;
             k = Buffer().Offset(Buffer().Header(k).mNext))
            ++count;
        return count;
    }
};

TEST_F(ReplayRaceTest, EveryKeyframeIsMetAgainAndTheReplayEndsWhereTheRaceStood)
{
    const sSeen seen = Record();
    EXPECT_GT(seen.mCrashes, 0);
    EXPECT_GT(seen.mContacts, 0);
    // With the rider data built, the thrown riders tumble and slide on their spheres through keyframes.
    if (Bike(0).mRider->Animation().Ready())
    {
        EXPECT_GT(seen.mRiderContacts, 30);
    }
    ASSERT_GE(Keyframes(), 10);
    WatchAllAndExpectTheRaceAsItStood();
}

TEST_F(ReplayRaceTest, ARaceOfComputerRidersAloneRecordsNoControlsAndStillPlaysToItsEnd)
{
    mHumanFirst = false;
    Build(4, 2);
    SetReplayKeyframeInterval(kKeyframeFrames);
    // The recording stops between two keyframes: its last steps are only counted, never stored.
    RunToFrame(kRaceFrames);
    ASSERT_NE(gRaceState.mFrame % kKeyframeFrames, 0);
    ASSERT_GE(Keyframes(), 10);
    WatchAllAndExpectTheRaceAsItStood();
}

TEST_F(ReplayRaceTest, AGearPressInFastModeLastsOneStepLiveAndInTheReplay)
{
    TweakVariable* fast = FindTweakVariable("game/fast");
    ASSERT_NE(fast, nullptr);
    fast->SetFromText("on");
    // The rammer shifts up, for one update of the port, in updates whose four steps run over a keyframe,
    // so that the keyframe meets the press after its first step.
    constexpr int32_t kInterval = 122;
    mScript = [this](int32_t frame, Input& input) {
        RamRider(frame, input);
        if ((frame + 4) % kInterval < 3)
            input.mButtons |= kButtonAction1;
    };
    Build(4, 2);
    SetReplayKeyframeInterval(kInterval);
    int presses = 0, steps = 0;
    for (int i = 0; i < 100000 && gRaceState.mFrame < kRaceFrames; ++i)
    {
        const int32_t before = gRaceState.mFrame;
        const int target = Bike(0).mPhysicalBike.Body()->mGearbox.mTargetGear;
        Update();
        steps = gRaceState.mFrame - before;
        if (mPort.mPressed & kButtonAction1)
        {
            ++presses;
            EXPECT_LE(Bike(0).mPhysicalBike.Body()->mGearbox.mTargetGear, target + 1) << "at frame " << before;
        }
    }
    fast->SetFromText("off");
    EXPECT_EQ(steps, 4);
    ASSERT_GT(presses, 3);

    ASSERT_TRUE(StartReplayViewing(nullptr, ReplayContext{}, false));
    PlayToEnd(60000);
    EXPECT_EQ(Buffer().mCheck.mDiffered, 0) << "first at frame " << Buffer().mCheck.mFirstDifferentFrame;
    EXPECT_EQ(Buffer().mCheck.mMatched, Keyframes() - 1);
}

TEST_F(ReplayRaceTest, JumpingBackToAKeyframeOrTheStartPlaysOnToTheSameKeyframes)
{
    Record();
    const int keyframes = Keyframes();
    ASSERT_TRUE(StartReplayViewing(nullptr, ReplayContext{}, false));
    RunToFrame(700);
    QueueReplayCommand(eReplayCommand::PreviousKeyframe);
    Updates(2);
    EXPECT_LT(gRaceState.mFrame, 700);
    RunToFrame(1000);
    QueueReplayCommand(eReplayCommand::Restart);
    Updates(2);
    EXPECT_LE(gRaceState.mFrame, 2);
    PlayToEnd();
    EXPECT_EQ(Buffer().mCheck.mDiffered, 0) << "first at frame " << Buffer().mCheck.mFirstDifferentFrame;
    EXPECT_GT(Buffer().mCheck.mMatched, keyframes + 5);
}

int gJumps = 0;

TEST_F(ReplayRaceTest, EveryJumpIsToldToTheDrawingAndAChangeOfCameraIsNot)
{
    Record();
    SetReplayJumpHook([] { ++gJumps; });
    gJumps = 0;
    ASSERT_TRUE(StartReplayViewing(nullptr, ReplayContext{}, false));
    Updates(2);
    EXPECT_EQ(gJumps, 1) << "viewing starts with a jump to the first keyframe";
    RunToFrame(700);
    QueueReplayCommand(eReplayCommand::PreviousKeyframe);
    Updates(2);
    NextReplayCamera();
    Updates(2);
    EXPECT_EQ(gJumps, 2);
    QueueReplayCommand(eReplayCommand::Restart);
    Updates(2);
    EXPECT_EQ(gJumps, 3);
    SetReplayJumpHook(nullptr);
}

TEST_F(ReplayRaceTest, AChangedControlInTheRecordingTripsTheCheck)
{
    Record();
    // The human's first steering byte after keyframe 0: one mask byte per step, then the bytes it names,
    // then the buttons word at a 4-byte boundary.
    std::span<uint8_t> memory = Buffer().Memory();
    uint32_t at = Buffer().FirstKeyframe() + uint32_t(Buffer().KeyframeSize());
    for (int step = 0; step < 200 && (memory[at] & 1) == 0; ++step)
    {
        const uint8_t mask = memory[at];
        at += 1 + uint32_t(std::popcount(uint32_t(mask & 0x7f)));
        if (mask & 0x80)
            at = ((at + 3) & ~3u) + 4;
    }
    ASSERT_EQ(memory[at] & 1, 1) << "no steering change in the first segment";
    // The sign bit, steering the other way: a small change of the target can leave the smoothed steering
    // as it was while it ramps towards either.
    memory[at + 1] ^= 0x80;

    ASSERT_TRUE(StartReplayViewing(nullptr, ReplayContext{}, false));
    PlayToEnd();
    EXPECT_GT(Buffer().mCheck.mDiffered, 0);
    EXPECT_EQ(Buffer().mCheck.mFirstDifferentFrame, kKeyframeFrames);
}

TEST_F(ReplayRaceTest, AReplayWatchedMidRaceReturnsToTheRaceWhichGoesOnAsRecorded)
{
    Record(700);
    const int32_t frame = gRaceState.mFrame;
    ASSERT_TRUE(StartReplayViewing(nullptr, ReplayContext{}, true));
    EXPECT_NE(gRaceState.mFrame, frame);
    Updates(300);
    QueueReplayCommand(eReplayCommand::LastKeyframe);
    Update();
    // The last keyframe is the race as it stood.
    EXPECT_EQ(gRaceState.mFrame, frame + 1);
    // Back at the live state, the race steps on at once, and viewing ends in the next step.
    QueueReplayCommand(eReplayCommand::EndViewing);
    Update();
    EXPECT_EQ(gRaceState.mFrame, frame + 1);
    Update();
    EXPECT_FALSE(IsReplayViewing());
    EXPECT_EQ(GameFlags & (kGameFlagReplay | kGameFlagPaused), 0u);
    EXPECT_EQ(gRaceState.mFrame, frame + 2);

    RunToFrame(kRaceFrames);
    const int keyframes = Keyframes();
    ASSERT_TRUE(StartReplayViewing(nullptr, ReplayContext{}, false));
    PlayToEnd();
    EXPECT_EQ(Buffer().mCheck.mDiffered, 0) << "first at frame " << Buffer().mCheck.mFirstDifferentFrame;
    EXPECT_EQ(Buffer().mCheck.mMatched, keyframes - 1);
}

// Keyframes keep only what the next step reads of a bike's drawn pose. Back from a replay watched in the
// middle of a race, before the race steps again (it comes back paused under its menu), the bikes are
// drawn where they stood.
TEST_F(ReplayRaceTest, BackFromAReplayWatchedMidRaceTheBikesAreDrawnWhereTheyStood)
{
    Record(700);
    std::vector<sBikePose> before;
    for (int i = 0; i < mRace->mBikes.Count(); ++i)
        before.push_back(Bike(i).mPose);
    ASSERT_TRUE(StartReplayViewing(nullptr, ReplayContext{}, true));
    Updates(300);
    Buffer().EndPlayback(nullptr, true);
    for (int i = 0; i < mRace->mBikes.Count(); ++i)
    {
        const sBikePose& pose = Bike(i).mPose;
        for (const auto& [now, was] : {std::pair{pose.mDisplayPosition, before[size_t(i)].mDisplayPosition},
                                       {pose.mUp, before[size_t(i)].mUp},
                                       {pose.mWheelCentre[0], before[size_t(i)].mWheelCentre[0]},
                                       {pose.mPhysicsPose.Translation(), before[size_t(i)].mPhysicsPose.Translation()}})
            EXPECT_EQ(Vector3Length(now - was), 0.0f) << "bike " << i;
    }
}

// The results lead on to the post-race phases through a fade that the player starts: the recording ends
// there, so that a replay read back into a fresh buffer (as a saved one is, in a new run) meets every
// keyframe it holds, jumping back and on included.
TEST_F(ReplayRaceTest, AReplayReadBackAfterTheRaceHeadsForItsEndMeetsEveryKeyframe)
{
    Record(700);
    RequestRacePhase(eRacePhase::PostRaceCutScene, true);
    // Through the fade, past a keyframe's frame, into the next phase.
    for (int i = 0; i < 200 && gRaceState.mPhase < eRacePhase::PostRaceCutScene; ++i)
        Update();
    ASSERT_EQ(gRaceState.mPhase, eRacePhase::PostRaceCutScene);
    ASSERT_GT(gRaceState.mFrame, 720);
    ASSERT_GE(Buffer().Header(Buffer().LastKeyframe()).mFrame, 600);
    EXPECT_LE(Buffer().Header(Buffer().LastKeyframe()).mFrame, 700) << "nothing past the request is recorded";

    // The memory and its record as a file keeps them, read into a buffer that has unpacked nothing yet.
    const std::vector<uint8_t> image(Buffer().Memory().begin(), Buffer().Memory().end());
    sReplayStateRecord record;
    Buffer().SaveState(record);
    const int keyframes = Keyframes();
    Buffer().Clear();
    std::copy(image.begin(), image.end(), Buffer().Memory().begin());
    ASSERT_TRUE(Buffer().RestoreState(record));
    gRaceState.mPhase = eRacePhase::Racing;
    gRaceState.mPendingPhase = eRacePhase::SetUp;
    gRaceState.mTransition = {};

    ASSERT_TRUE(StartReplayViewing(nullptr, ReplayContext{}, false));
    RunToFrame(500);
    QueueReplayCommand(eReplayCommand::PreviousKeyframe);
    Updates(2);
    QueueReplayCommand(eReplayCommand::PreviousKeyframe);
    Updates(2);
    EXPECT_LT(gRaceState.mFrame, 400);
    QueueReplayCommand(eReplayCommand::NextKeyframe);
    Updates(2);
    PlayToEnd();
    EXPECT_EQ(Buffer().mCheck.mDiffered, 0) << "first at frame " << Buffer().mCheck.mFirstDifferentFrame;
    EXPECT_GE(Buffer().mCheck.mMatched, keyframes - 1);
}

TEST_F(ReplayRaceTest, TheWayOutThatTheEndOfViewingChoosesStands)
{
    Record(400);
    // The race's end leaves the race once its replay has been watched.
    const auto leave = [](const ReplayContext&, int32_t) { GameFlags |= kGameFlagLeaving; };
    ASSERT_TRUE(StartReplayViewing(leave, ReplayContext{}, false));
    Updates(5);
    QueueReplayCommand(eReplayCommand::EndViewing);
    Updates(3);
    EXPECT_FALSE(IsReplayViewing());
    EXPECT_TRUE(GameFlags & kGameFlagLeaving);
}

TEST_F(ReplayRaceTest, TheKeysWatchTheRaceAgainPlayPauseSpeedUpAndReturnToIt)
{
    Record(600);
    const int32_t frame = gRaceState.mFrame;
    const auto press = [this](int key) {
        KeyTable[key] = 1;
        Update();
        KeyTable[key] = 0;
    };
    press(kGameKeyF1);
    ASSERT_TRUE(IsReplayViewing());
    Updates(30);
    EXPECT_EQ(ReplayViewingState(), eReplayViewingState::Playing);
    EXPECT_LT(gRaceState.mFrame, 40);

    press(kGameKeyF1 + 1);
    const int32_t paused = gRaceState.mFrame;
    Updates(10);
    EXPECT_EQ(gRaceState.mFrame, paused);
    press(kGameKeyF1 + 1);
    press(kGameKeyF1 + 5);
    Update();
    const int32_t fast = gRaceState.mFrame;
    Update();
    EXPECT_EQ(gRaceState.mFrame, fast + 4);
    press(kGameKeyF1 + 2); // back to the start, still four steps at a time
    EXPECT_LE(gRaceState.mFrame, 4);

    press(kGameKeyF1 + 1);
    press(kGameKeyF1);
    Update();
    EXPECT_FALSE(IsReplayViewing());
    EXPECT_EQ(gRaceState.mFrame, frame + 2);
}

TEST_F(ReplayRaceTest, SlowMotionPlaysEveryFourthStepAndALoopStartsAgainAfterAWipe)
{
    Record(400);
    ASSERT_TRUE(StartReplayViewing(nullptr, ReplayContext{}, false));
    Updates(10);
    QueueReplayCommand(eReplayCommand::SlowMotion);
    Update();
    const int32_t slow = gRaceState.mFrame;
    for (int i = 0; i < 8; ++i)
    {
        ++GameStepCount; // the runner counts the game's steps
        Update();
    }
    EXPECT_EQ(gRaceState.mFrame, slow + 2);

    QueueReplayCommand(eReplayCommand::PlayLoop);
    bool looped = false;
    for (int i = 0; i < 1000 && !looped; ++i)
    {
        const int32_t before = gRaceState.mFrame;
        Update();
        looped = gRaceState.mFrame < before;
    }
    EXPECT_TRUE(looped);
    EXPECT_EQ(ReplayViewingState(), eReplayViewingState::Looping);
    EXPECT_EQ(Buffer().mCheck.mDiffered, 0);
}

TEST_F(ReplayRaceTest, AFullRecordingEndsWithAForcedKeyframeAndStillPlaysToItsEnd)
{
    Build(4, 50);
    SetReplayKeyframeInterval(60);
    for (int i = 0; i < 100000 && !Buffer().IsFull(); ++i)
        Update();
    ASSERT_TRUE(Buffer().IsFull());
    // Past the soft limit the last keyframe was forced: it ends the data (packed against the one before,
    // it is near the size of those before it with their steps), and the room for two of the first size is
    // left above.
    const uint32_t end = Buffer().Cursor();
    const sKeyframeHeader last = Buffer().Header(Buffer().LastKeyframe());
    const uint32_t size = uint32_t(Buffer().KeyframeSize());
    uint32_t largestBefore = 0;
    for (uint32_t k = Buffer().FirstKeyframe(); k != Buffer().LastKeyframe();)
    {
        const uint32_t next = Buffer().Offset(Buffer().Header(k).mNext);
        ASSERT_NE(next, cReplayBuffer::kNone);
        largestBefore = std::max(largestBefore, next - k);
        k = next;
    }
    EXPECT_EQ(last.mSegmentEnd, 0u);
    EXPECT_GT(end - Buffer().LastKeyframe(), kKeyframeHeaderBytes);
    EXPECT_LT(end - Buffer().LastKeyframe(), 2 * largestBefore);
    EXPECT_GE(Buffer().Capacity() - end, 2 * size);
    Updates(100);
    EXPECT_EQ(Buffer().Cursor(), end);

    const int keyframes = Keyframes();
    ASSERT_TRUE(StartReplayViewing(nullptr, ReplayContext{}, false));
    PlayToEnd(60000);
    EXPECT_EQ(Buffer().mCheck.mDiffered, 0) << "first at frame " << Buffer().mCheck.mFirstDifferentFrame;
    EXPECT_EQ(Buffer().mCheck.mMatched, keyframes - 1);
    EXPECT_EQ(gRaceState.mFrame, last.mFrame);
}

TEST_F(ReplayRaceTest, ADamagedRecordingIsRefusedWhole)
{
    Record(900);
    sReplayStateRecord good;
    Buffer().SaveState(good);
    const std::vector<uint8_t> image(Buffer().Memory().begin(), Buffer().Memory().end());
    const uint32_t k0 = Buffer().FirstKeyframe();
    const uint32_t k1 = Buffer().Offset(Buffer().Header(k0).mNext);
    ASSERT_NE(k1, cReplayBuffer::kNone);

    struct sCase
    {
        const char* mName;
        std::function<void(sReplayStateRecord&, cReplayBuffer&)> mDamage;
    };
    const auto header = [](cReplayBuffer& b, uint32_t k, auto change) {
        sKeyframeHeader h = b.Header(k);
        change(h);
        b.SetHeader(k, h);
    };
    const sCase cases[] = {
        {"first keyframe off its boundary", [](sReplayStateRecord& r, cReplayBuffer&) { r.mFirst += 4; }},
        {"first keyframe outside the buffer", [](sReplayStateRecord& r, cReplayBuffer&) { r.mFirst = 0xfffffff0u; }},
        {"a link back to an earlier keyframe",
         [&](sReplayStateRecord&, cReplayBuffer& b) {
             header(b, k1, [&](sKeyframeHeader& h) { h.mNext = b.Link(k0); });
         }},
        {"a link past the end of the data",
         [&](sReplayStateRecord& r, cReplayBuffer& b) {
             header(b, k1, [&](sKeyframeHeader& h) { h.mNext = r.mEnd + 16; });
         }},
        {"a segment that runs into the next keyframe",
         [&](sReplayStateRecord&, cReplayBuffer& b) {
             header(b, k0, [&](sKeyframeHeader& h) { h.mSegmentEnd = b.Link(k1) + 16; });
         }},
        {"a wrong previous link",
         [&](sReplayStateRecord&, cReplayBuffer& b) { header(b, k1, [&](sKeyframeHeader& h) { h.mPrevious = 0; }); }},
        {"a focus bike beyond the grid",
         [&](sReplayStateRecord&, cReplayBuffer& b) { header(b, k1, [&](sKeyframeHeader& h) { h.mFocus = 20; }); }},
        {"another capacity", [](sReplayStateRecord& r, cReplayBuffer&) { r.mCapacity /= 2; }},
        {"data that ends before the last keyframe",
         [&](sReplayStateRecord& r, cReplayBuffer& b) { r.mEnd = b.Link(k1); }},
    };
    for (const sCase& c : cases)
    {
        std::copy(image.begin(), image.end(), Buffer().Memory().begin());
        sReplayStateRecord record = good;
        c.mDamage(record, Buffer());
        EXPECT_FALSE(Buffer().RestoreState(record)) << c.mName;
        EXPECT_TRUE(Buffer().IsEmpty()) << c.mName;
    }

    // Saved by a run whose links had another base, the recording is moved onto this one's.
    std::copy(image.begin(), image.end(), Buffer().Memory().begin());
    sReplayStateRecord moved = good;
    constexpr uint32_t kShift = 0x4000;
    for (uint32_t* link : {&moved.mBase, &moved.mFirst, &moved.mLast, &moved.mEnd})
        *link -= kShift;
    for (uint32_t k = k0; k != cReplayBuffer::kNone; k = Buffer().Offset(Buffer().Header(k).mNext + kShift))
        header(Buffer(), k, [&](sKeyframeHeader& h) {
            for (uint32_t* link : {&h.mNext, &h.mPrevious, &h.mSegmentEnd})
                if (*link != 0)
                    *link -= kShift;
        });
    ASSERT_TRUE(Buffer().RestoreState(moved));
    EXPECT_EQ(Buffer().FirstKeyframe(), k0);
    EXPECT_EQ(Buffer().Header(k0).mNext, Buffer().Link(k1));

    // A keyframe whose body does not fit the race (its bike count) is not read: nothing changes.
    const uint64_t hash = RaceStateHash(*mRace);
    Buffer().Memory()[k0 + kKeyframeHeaderBytes] = 99;
    EXPECT_FALSE(StartReplayViewing(nullptr, ReplayContext{}, false));
    EXPECT_EQ(RaceStateHash(*mRace), hash);
    EXPECT_EQ(GameFlags & kGameFlagReplay, 0u);

    // Met while playing, such a keyframe ends playback where it stands.
    std::copy(image.begin(), image.end(), Buffer().Memory().begin());
    ASSERT_TRUE(Buffer().RestoreState(good));
    Buffer().Memory()[k1 + kKeyframeHeaderBytes] = 99;
    ASSERT_TRUE(StartReplayViewing(nullptr, ReplayContext{}, false));
    PlayToEnd();
    EXPECT_EQ(gRaceState.mFrame, Buffer().Header(k1).mFrame);
    EXPECT_EQ(Buffer().mCheck.mDiffered, 1);
}

TEST_F(ReplayRaceTest, AReplayOnAShippedTrackMeetsEveryKeyframe)
{
    if (!BuildOnShippedTrack("ashford", 8, 1))
        GTEST_SKIP() << "no game data built";
    SetReplayKeyframeInterval(kKeyframeFrames);
    RunToFrame(2400);
    const int keyframes = Keyframes();
    ASSERT_GE(keyframes, 15);
    const uint64_t raceHash = RaceStateHash(*mRace);
    ASSERT_TRUE(StartReplayViewing(nullptr, ReplayContext{}, false));
    PlayToEnd();
    EXPECT_EQ(Buffer().mCheck.mDiffered, 0) << "first at frame " << Buffer().mCheck.mFirstDifferentFrame;
    EXPECT_EQ(Buffer().mCheck.mMatched, keyframes - 1);
    EXPECT_EQ(RaceStateHash(*mRace), raceHash);
}

TEST_F(ReplayRaceTest, AWholeRacesKeyframesStayWithinTheBudgetsEstimate)
{
    constexpr int kBikes = 20;
    if (!BuildOnShippedTrack("ashford", kBikes, 2))
        GTEST_SKIP() << "no game data built";
    SetReplayKeyframeInterval(600);
    // Up to the winner's finish, when every lap's times and passing points are kept. The race is run a
    // second at a time and stopped there: once its session is over it asks for its closing replay, and
    // with no replay panel made here it is left and can no longer be watched.
    const auto anyFinished = [this] {
        for (int b = 0; b < kBikes; ++b)
            if (Bike(b).mProgress.mFinished)
                return true;
        return false;
    };
    for (int i = 0; i < 2400 && !anyFinished(); ++i)
    {
        RunToFrame(gRaceState.mFrame + 60);
        ASSERT_FALSE(Buffer().IsFull());
    }
    ASSERT_TRUE(anyFinished());
    ASSERT_FALSE(GameFlags & kGameFlagLeaving) << "the race stood at phase " << int(gRaceState.mPhase);
    // The first keyframe stands on its own; the budget holds when the keyframes of the race fit its
    // estimate on average. A keyframe's packed size is the second word after its header.
    int64_t total = 0;
    int32_t largest = 0;
    const int keyframes = Keyframes();
    for (uint32_t k = Buffer().FirstKeyframe(); k != cReplayBuffer::kNone;
         k = Buffer().Offset(Buffer().Header(k).mNext))
    {
        uint32_t packed = 0;
        std::memcpy(&packed, Buffer().Memory().data() + k + kKeyframeHeaderBytes + 4, 4);
        const int32_t size = int32_t((kKeyframeHeaderBytes + 12 + packed + 15) & ~15u);
        total += size;
        if (k != Buffer().FirstKeyframe())
            largest = std::max(largest, size);
    }
    ASSERT_GE(keyframes, 10);
    RecordProperty("first_keyframe_bytes", Buffer().KeyframeSize());
    RecordProperty("largest_later_keyframe_bytes", largest);
    RecordProperty("mean_keyframe_bytes", int32_t(total / keyframes));
    EXPECT_LE(total / keyframes, ReplayKeyframeEstimate(kBikes, TrackObjectCount()))
        << keyframes << " keyframes, the first " << Buffer().KeyframeSize() << " bytes, the largest after it "
        << largest;
    // Played back, each of them is met by the race simulated again.
    ASSERT_TRUE(StartReplayViewing(nullptr, ReplayContext{}, false));
    PlayToEnd(60000);
    EXPECT_EQ(Buffer().mCheck.mDiffered, 0) << "first at frame " << Buffer().mCheck.mFirstDifferentFrame;
    EXPECT_EQ(Buffer().mCheck.mMatched, keyframes - 1);
}

TEST_F(ReplayRaceTest, AJumpBackLateInAFullFieldsLongRaceUnpacksAShortChainAndPlaysOnAsRecorded)
{
    constexpr int kBikes = 20;
    mHumanFirst = false;
    if (!BuildOnShippedTrack("ashford", kBikes, 6))
        GTEST_SKIP() << "no game data built";
    // Keyframes closer than the budget's, so that the recording fills the buffer before the race ends:
    // the longest chain a recording can hold.
    SetReplayKeyframeInterval(300);
    for (int i = 0; i < 200 && !Buffer().IsFull(); ++i)
        RunToFrame(gRaceState.mFrame + 600);
    ASSERT_TRUE(Buffer().IsFull());
    const int keyframes = Keyframes();
    ASSERT_GE(keyframes, 50);
    // Each keyframe is packed against the one before or stands whole (the third word after its header);
    // a jump unpacks the run of packed ones back to a whole one.
    int longest = 0, run = 0, whole = 0;
    for (uint32_t k = Buffer().FirstKeyframe(); k != cReplayBuffer::kNone;
         k = Buffer().Offset(Buffer().Header(k).mNext))
    {
        uint32_t packing = 0;
        std::memcpy(&packing, Buffer().Memory().data() + k + kKeyframeHeaderBytes + 8, 4);
        const bool standsWhole = (packing & 1) == 0;
        run = standsWhole ? 0 : run + 1;
        whole += standsWhole ? 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_LE(longest, 8);
    EXPECT_LT(whole * 6, keyframes);

    // From the last keyframe one back, timed (the median of a few), then on to the end: every keyframe
    // after the jump is met by the race simulated again.
    ASSERT_TRUE(StartReplayViewing(nullptr, ReplayContext{}, false));
    std::vector<double> times;
    for (int i = 0; i < 7; ++i)
    {
        ASSERT_TRUE(Buffer().JumpToLastKeyframe(nullptr));
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(Buffer().PreviousKeyframe(nullptr));
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    RecordProperty("keyframes", keyframes);
    RecordProperty("jump_back_microseconds", int32_t(times[times.size() / 2]));
    Buffer().mCheck = {};
    QueueReplayCommand(eReplayCommand::LastKeyframe);
    Updates(2);
    QueueReplayCommand(eReplayCommand::PreviousKeyframe);
    Updates(2);
    QueueReplayCommand(eReplayCommand::Play);
    Updates(2);
    PlayToEnd();
    EXPECT_EQ(Buffer().mCheck.mDiffered, 0) << "first at frame " << Buffer().mCheck.mFirstDifferentFrame;
    EXPECT_GE(Buffer().mCheck.mMatched, 1);
}

TEST_F(ReplayRaceTest, ATrainingReplayKnocksTheSameConesOverAtEveryKeyframe)
{
    if (!BuildOnShippedTrack("ashford", 8, 1))
        GTEST_SKIP() << "no game data built";
    std::string error;
    ASSERT_TRUE(LoadTrackObjects(TrackObjectPlacementPath("", "ashford"), true, error)) << error;
    ASSERT_GT(TrackObjectCount(), 0);
    SetReplayKeyframeInterval(kKeyframeFrames);
    RunToFrame(1200);
    int moved = 0;
    for (int i = 0; i < TrackObjectCount(); ++i)
        moved += Vector3Length(TrackObject(i).Body().mPosition - TrackObject(i).InitialPosition()) > 0.5f ? 1 : 0;
    ASSERT_GT(moved, 0) << "no bike touched a cone";
    std::vector<Vector3> where;
    for (int i = 0; i < TrackObjectCount(); ++i)
        where.push_back(TrackObject(i).Body().mPosition);
    const int keyframes = Keyframes();
    ASSERT_TRUE(StartReplayViewing(nullptr, ReplayContext{}, false));
    PlayToEnd();
    EXPECT_EQ(Buffer().mCheck.mDiffered, 0) << "first at frame " << Buffer().mCheck.mFirstDifferentFrame;
    EXPECT_EQ(Buffer().mCheck.mMatched, keyframes - 1);
    for (int i = 0; i < TrackObjectCount(); ++i)
        EXPECT_EQ(TrackObject(i).Body().mPosition, where[size_t(i)]) << i;
    ClearTrackObjects();
}

} // namespace
} // namespace ReplayTest
