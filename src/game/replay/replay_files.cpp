#include "game/replay/replay_files.h"

#include "game/flow/cheats.h"
#include "game/race/race_end.h"
#include "game/race/race_load.h"
#include "game/race/race_state.h"
#include "game/replay/ghost_laps.h"
#include "game/replay/replay_recording.h"
#include "game/replay/replay_viewer.h"
#include "game/settings/career_settings.h"
#include "game/settings/game_settings.h"

#include "data/game_tables.h"
#include "data/player_game_data.h"
#include "data/profile_slots.h"
#include "storage/data_files/data_file.h"
#include "storage/files/folder/folder_factory.h"
#include "storage/files/handles.h"

#include "core/debug_output.h"
#include "core/format.h"
#include "core/language_table.h"
#include "gen/text_ids.h"
#include "platform/files/native_files.h"
#include "platform/message_box.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr const char* kReplayFolder = "replay(noassert)|Replay";
constexpr const char* kCheckFolder = "replay(noassert)|Remove Me";

struct sFileState
{
    bool mCanSave = true;
    bool mWarned = false;
    bool mGhostPresent = false;
    bool mGhostSavingAllowed = false;
};
sFileState gFiles;

// A saved replay chosen to be watched as the next race.
struct sWatch
{
    bool mPending = false;
    bool mStarted = false;
    bool mEnding = false;     ///< The end of the recording was reached and viewing asked to end
    bool mUnplayable = false; ///< The recording did not fit the race set up for it
    std::unique_ptr<sReplayHeader> mHeader;
};
sWatch gWatch;

struct sGhostRead
{
    bool mDone = false;
    DataFiles::eJobCode mCode = DataFiles::eJobCode::NotDone;
    bool mMissing = false;
};

const char* Text(int32_t id)
{
    const char* text = LanguageTable::GetString(id);
    return text ? text : "";
}

std::string ReplayPath(const char* name)
{
    return std::string(kReplayFolder) + "/" + name + "/buffer";
}

std::string GhostPath(const ProfileSlot& slot, int trackId)
{
    char path[kSavePathLength + 32];
    StrFormat(path, "%s/ghost%d", slot.mSavePath, trackId);
    return path;
}

bool GhostsBlocked()
{
    return RenderCheats().On(eCheat::ReverseTrack) || RenderCheats().On(eCheat::Turbo);
}

bool ValidTrack(int trackId)
{
    return trackId >= 0 && trackId < kTrackCount;
}

void OnGhostRead(const DataFiles::sJobResult& result)
{
    auto* read = static_cast<sGhostRead*>(result.mCallerContext);
    read->mDone = true;
    read->mCode = result.mCode;
    read->mMissing = result.mMissing;
}

// The job of a pair: a header and a replay buffer's whole memory; path must outlive it.
DataFiles::sDataFileJob PairJob(const std::string& path, void* header, uint32_t headerSize, cReplayBuffer& buffer,
                                int32_t text, const char* text2)
{
    DataFiles::sDataFileJob job;
    job.mPath = path.c_str();
    job.mMain = header;
    job.mMainSize = headerSize;
    job.mSecond = buffer.Memory().data();
    job.mSecondSize = buffer.Capacity();
    job.mVersion = kReplayFileVersion;
    job.mOldestVersion = kOldestReplayFileVersion;
    job.mText1 = Text(text);
    job.mText2 = text2;
    return job;
}

// A read that a ghost or replay file may answer with "none": the result lands in read.
DataFiles::sDataFileJob PairReadJob(const std::string& path, void* header, uint32_t headerSize, cReplayBuffer& buffer,
                                    int32_t text, const char* text2, sGhostRead& read)
{
    DataFiles::sDataFileJob job = PairJob(path, header, headerSize, buffer, text, text2);
    job.mCompletion = OnGhostRead;
    job.mCallerContext = &read;
    job.mCreateWhenMissing = false;
    return job;
}

bool WriteGhost(const ProfileSlot& slot, int trackId, const sGhostHeader& header, const cReplayBuffer& buffer)
{
    const std::string path = GhostPath(slot, trackId);
    return DataFiles::StartSaveDataFile(PairJob(path, const_cast<sGhostHeader*>(&header), sizeof header,
                                                const_cast<cReplayBuffer&>(buffer), TextId::kGhostLapJob,
                                                slot.mProfile.mName));
}

uint32_t CheatBits()
{
    uint32_t bits = 0;
    for (int i = 0; i < kCheatCount && i < 32; ++i)
        if (RenderCheats().On(eCheat(i)))
            bits |= 1u << i;
    return bits;
}

void FillRaceSettings(const cRace& race, sReplayRaceSettings& out)
{
    const sGameSettings& s = gGameSettings;
    out.mSeed = race.mRandomSeed;
    out.mCheatBits = CheatBits();
    out.mWeather = int32_t(s.mWeather.Value());
    out.mTrackId = race.mTrackId;
    out.mMode = int32_t(s.mMode.Value());
    out.mAiDifficulty = int32_t(s.mAiDifficulty.Value());
    out.mNumLaps = s.mNumLaps.Value();
    out.mSwitches[0] = s.mNoCollisions.Value();
    out.mSwitches[1] = s.mPitLaneStart.Value();
    out.mSwitches[2] = s.mRollingStart.Value();
    out.mSwitches[3] = s.mAiCatchUp.Value();
    out.mSwitches[4] = s.mGhostBike.Value();
    out.mSwitches[5] = s.mStoreReplay.Value();
    out.mScoringMode = int32_t(s.mScoringMode.Value());
    out.mTagMode = int32_t(s.mTagMode.Value());
    out.mRaceEnd = int32_t(s.mRaceEnd.Value());
    out.mTimeLimit = s.mTimeLimit.Value();
    out.mSeason = gSeason;
}

} // namespace

bool IsValidReplayName(const char* name)
{
    if (!name || !*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return false;
    if (std::strlen(name) >= size_t(kReplayNameLength))
        return false;
    for (const char* c = name; *c; ++c)
        if (std::strchr("/\\|*?:\"<>", *c) || static_cast<unsigned char>(*c) < 0x20)
            return false;
    return true;
}

bool SaveReplay(const char* name)
{
    if (!DataFiles::LoadingOn() || !IsValidReplayName(name))
        return false;
    const cRace* race = CurrentRace();
    if (!race)
        return false;
    auto header = std::make_unique<sReplayHeader>();
    header->mValid = 1;
    cReplayBuffer& buffer = RaceReplayBuffer();
    buffer.SaveState(header->mState);
    for (int slot = 0; slot < 20; ++slot)
        if (slot < race->mBikes.Count())
            PackPlayerGameData(race->mBikes.Bike(slot).GameData(), header->mPlayers[slot]);
        else
            header->mPlayers[slot].mType = 0;
    FillRaceSettings(*race, header->mRace);
    const std::string path = ReplayPath(name);
    const DataFiles::sDataFileJob job =
        PairJob(path, header.get(), sizeof(sReplayHeader), buffer, TextId::kReplayJob, name);
    // While the replay is watched, its last keyframe links on to the live race's state in the top area,
    // which is no part of the recording: the file keeps the recording's own end.
    const uint32_t last = buffer.LastKeyframe();
    const sKeyframeHeader kept = last != cReplayBuffer::kNone ? buffer.Header(last) : sKeyframeHeader{};
    const bool linked = buffer.IsPlaying() && last != cReplayBuffer::kNone && kept.mNext != 0;
    if (linked)
    {
        sKeyframeHeader unlinked = kept;
        unlinked.mNext = 0;
        unlinked.mSegmentEnd = 0;
        buffer.SetHeader(last, unlinked);
    }
    const bool saved = DataFiles::StartSaveDataFile(job);
    if (linked)
        buffer.SetHeader(last, kept);
    return saved;
}

bool ReplayExists(const char* name)
{
    return DataFiles::LoadingOn() && IsValidReplayName(name) && VesProbe(ReplayPath(name).c_str());
}

int ListReplays(sReplayListEntry* list, int max, bool older, const sReplayListEntry& reference, bool& moreBefore,
                bool& moreAfter)
{
    moreBefore = false;
    moreAfter = false;
    if (!DataFiles::LoadingOn() || max <= 0)
        return 0;
    uint64_t referenceTime = reference.mTime;
    if (older && referenceTime == 0)
        referenceTime = UINT64_MAX;
    // Later stamps are greater; equal stamps go by name; older reverses the sense.
    auto greater = [older](uint64_t t1, const char* n1, uint64_t t2, const char* n2) {
        const bool g = t1 != t2 ? t1 > t2 : std::strcmp(n1, n2) > 0;
        const bool equal = t1 == t2 && std::strcmp(n1, n2) == 0;
        return older ? !g && !equal : g;
    };
    int count = 0;
    FileFinder finder((std::string(kReplayFolder) + "/*").c_str(), eVesFindMode::Directories);
    sVesFindInfo info{};
    while (const char* found = finder.Next(&info))
    {
        const char* name = info.mName ? info.mName : found;
        // A name that does not fit an entry is not listed.
        if (!IsValidReplayName(name))
            continue;
        if (!greater(info.mWriteTime, name, referenceTime, reference.mName))
        {
            moreBefore = true;
            continue;
        }
        int at = count;
        while (at > 0 && greater(list[at - 1].mTime, list[at - 1].mName, info.mWriteTime, name))
            --at;
        if (at >= max)
        {
            moreAfter = true;
            continue;
        }
        if (count == max)
        {
            moreAfter = true;
            --count;
        }
        std::memmove(&list[at + 1], &list[at], sizeof(sReplayListEntry) * size_t(count - at));
        list[at] = sReplayListEntry{};
        CopySavedText(list[at].mName, name);
        list[at].mTime = info.mWriteTime;
        ++count;
    }
    if (!older)
        std::reverse(list, list + count);
    return count;
}

bool DeleteReplay(const char* name)
{
    if (!DataFiles::LoadingOn() || !IsValidReplayName(name))
        return false;
    const std::string folder = std::string(kReplayFolder) + "/" + name;
    FileRemover buffer((folder + "/buffer").c_str());
    FileRemover companion((folder + "/buffer_").c_str());
    FileRemover backup((folder + "/buffer.bak").c_str());
    FileRemover companionBackup((folder + "/buffer_.bak").c_str());
    DirectoryRemover remover(folder.c_str());
    return remover.Error() == VesError::OK;
}

int CountReplays()
{
    int count = 0;
    FileFinder finder((std::string(kReplayFolder) + "/*").c_str(), eVesFindMode::Directories);
    while (finder.Next())
        ++count;
    return count;
}

bool CheckReplayFolderWritable()
{
    if (!DataFiles::SavingOn())
    {
        gFiles.mCanSave = false;
        gFiles.mWarned = true;
        return false;
    }
    const std::string folder = VesNativePath(kCheckFolder);
    Platform::Files::RemoveDir(folder);
    if (!folder.empty() && Platform::Files::MakeDir(folder) == Platform::Files::eError::None)
    {
        Platform::Files::RemoveDir(folder);
        gFiles.mCanSave = true;
        gFiles.mWarned = false;
        return true;
    }
    if (!gFiles.mWarned)
    {
        gFiles.mWarned = true;
        DebugPrintf("%s\n", Text(TextId::kReplayFolderUnwritable));
        Platform::ShowMessageBox(Text(TextId::kReplayJob), Text(TextId::kReplayFolderUnwritable),
                                 Platform::eBoxIcon::Warning);
    }
    gFiles.mCanSave = false;
    return false;
}

bool ReplaysCanBeSaved()
{
    return gFiles.mCanSave;
}

void AllowGhostSaving(bool allow)
{
    gFiles.mGhostSavingAllowed = allow;
}

bool LoadReplay(const char* name, const char*& message)
{
    message = nullptr;
    gWatch = {};
    if (!DataFiles::LoadingOn() || !IsValidReplayName(name))
        return false;
    auto header = std::make_unique<sReplayHeader>();
    cReplayBuffer& buffer = RaceReplayBuffer();
    const std::string path = ReplayPath(name);
    sGhostRead read;
    DataFiles::sDataFileJob job =
        PairReadJob(path, header.get(), sizeof(sReplayHeader), buffer, TextId::kReplayJob, name, read);
    job.mNoPrompt = true;
    job.mSilent = true;
    if (!DataFiles::StartReadDataFile(job) || !read.mDone || read.mCode != DataFiles::eJobCode::Done || read.mMissing ||
        header->mValid != 1)
    {
        DebugPrintf("Replay %s cannot be read\n", name);
        return false;
    }
    // The recording is checked as it is taken back, before the race is set up for it: a damaged one is
    // refused here, so the player stays on the list instead of being left on a race that plays nothing.
    if (!buffer.RestoreState(header->mState))
    {
        DebugPrintf("Replay %s cannot be played\n", name);
        return false;
    }
    // The links now stand rebased in memory; the race set-up takes them back from this record.
    buffer.SaveState(header->mState);
    const sReplayRaceSettings& race = header->mRace;
    const char* key = ValidTrack(race.mTrackId) ? TrackKey(race.mTrackId) : nullptr;
    if (!key)
    {
        DebugPrintf("Replay %s names no track\n", name);
        return false;
    }
    if (race.mTrackId < 18 && race.mSeason != gSeason)
    {
        message = Text(gSeason == 1 ? TextId::kReplayLaterSeason : TextId::kReplayOtherSeason);
        DebugPrintf("Replay %s: %s\n", name, message);
        return false;
    }
    // Every grid slot's player data first: a record with a path in a name makes the file unreadable.
    for (int slot = 0; slot < kCompetitorSlots; ++slot)
    {
        const sPackedPlayer& player = header->mPlayers[slot];
        if (!IsPackedPlayerUsable(player))
        {
            DebugPrintf("Replay %s cannot be read: grid slot %d\n", name, slot);
            return false;
        }
    }
    for (int slot = 0; slot < kCompetitorSlots; ++slot)
    {
        if (header->mPlayers[slot].mType == 0)
            CompetitorBlock(slot).mType.Set(0);
        else
        {
            PlayerGameData& block = CompetitorBlock(slot);
            AssignPlayerGameData(block, header->mPlayers[slot]);
            // The watched race keeps the grid as recorded; only the short name shown is made again.
            char name[kPackedNameLength];
            CopySavedText(name, block.mFullName.Text());
            FindSurname(block, name, false);
        }
    }
    sGameSettings& s = gGameSettings;
    SetRaceTrack(key);
    s.mWeather.Set(race.mWeather);
    s.mMode.Set(race.mMode);
    s.mAiDifficulty.Set(race.mAiDifficulty);
    s.mNumLaps.SetClamped(race.mNumLaps);
    s.mNoCollisions.Set(race.mSwitches[0] != 0);
    s.mPitLaneStart.Set(race.mSwitches[1] != 0);
    s.mRollingStart.Set(race.mSwitches[2] != 0);
    s.mAiCatchUp.Set(race.mSwitches[3] != 0);
    s.mGhostBike.Set(race.mSwitches[4] != 0);
    s.mStoreReplay.Set(true);
    s.mScoringMode.Set(race.mScoringMode);
    s.mTagMode.Set(race.mTagMode);
    s.mRaceEnd.Set(race.mRaceEnd);
    s.mTimeLimit.SetClamped(race.mTimeLimit);
    // The cheats that were in effect are chosen again, for the race load to take them.
    for (int i = 0; i < kCheatCount && i < 32; ++i)
        ChosenCheats()[eCheat(i)].Set((race.mCheatBits >> i & 1u) != 0);
    SetNextRaceSeed(race.mSeed);
    gWatch.mHeader = std::move(header);
    gWatch.mPending = true;
    DebugPrintf("Watching replay %s of track %s\n", name, key);
    return true;
}

bool IsWatchingSavedReplay()
{
    return gWatch.mPending;
}

void RestoreWatchedReplay()
{
    if (gWatch.mPending && !RaceReplayBuffer().RestoreState(gWatch.mHeader->mState))
    {
        DebugPrintf("The watched replay does not fit its race\n");
        // Left at the first step, back to the list: a live race must not start in its place.
        gWatch.mUnplayable = true;
    }
    gWatch.mStarted = false;
    gWatch.mEnding = false;
}

void StartWatchingSavedReplay()
{
    if (!gWatch.mPending)
        return;
    if (gWatch.mStarted)
    {
        // The viewer stands paused at the end of a recording, waiting for the player; a watched saved
        // replay has nothing after its end, so it ends there and the race is left.
        if (IsReplayViewing() && ReplayViewingState() == eReplayViewingState::Paused && ReplayProgress() >= 1.0f &&
            !gWatch.mEnding)
        {
            gWatch.mEnding = true;
            QueueReplayCommand(eReplayCommand::EndViewing);
        }
        return;
    }
    gWatch.mStarted = true;
    if (gWatch.mUnplayable)
    {
        LeaveRace();
        return;
    }
    const ReplayContext context{};
    // At its end the watched race is left, as a finished race is.
    const auto ended = [](const ReplayContext&, int32_t) {
        const cReplayBuffer::sCheck& check = RaceReplayBuffer().mCheck;
        DebugPrintf("The watched replay ended: %d keyframes matched, %d differed\n", check.mMatched, check.mDiffered);
        LeaveRace();
    };
    if (!StartReplayViewing(ended, context, false))
    {
        DebugPrintf("The watched replay cannot be played\n");
        LeaveRace();
    }
}

void LeaveWatchedReplay()
{
    if (gWatch.mStarted)
        gWatch = {};
}

void WatchedReplayCheck(int32_t& matched, int32_t& differed)
{
    matched = RaceReplayBuffer().mCheck.mMatched;
    differed = RaceReplayBuffer().mCheck.mDiffered;
}

bool LoadGhost(int trackId)
{
    cReplayBuffer& ghost = GhostBuffer(1);
    const ProfileSlot& slot = GetProfileSlot(CurrentProfileSlot());
    gFiles.mGhostPresent = false;
    if (!DataFiles::LoadingOn() || !DataFiles::SavingOn() || !slot.mSavePath[0] || slot.mGuest || GhostsBlocked() ||
        !ValidTrack(trackId))
    {
        ghost.Clear();
        return false;
    }
    auto header = std::make_unique<sGhostHeader>();
    const std::string path = GhostPath(slot, trackId);
    sGhostRead read;
    DataFiles::sDataFileJob job =
        PairReadJob(path, header.get(), sizeof(sGhostHeader), ghost, TextId::kGhostLapJob, slot.mProfile.mName, read);
    // A ghost lap saved under a layout older than the oldest still read cannot be ridden: it is no ghost,
    // not a damaged file, and the next best lap replaces it.
    job.mOtherVersionIsMissing = true;
    if (!DataFiles::StartReadDataFile(job) || !read.mDone)
    {
        ghost.Clear();
        return false;
    }
    // A ghost file that does not exist yet (or is of an older layout) is an empty ghost: the best lap
    // may be saved.
    gFiles.mGhostPresent = read.mCode == DataFiles::eJobCode::Done || read.mMissing;
    if (read.mCode == DataFiles::eJobCode::Done && !read.mMissing && header->mStored == 1 &&
        ghost.RestoreState(header->mState))
    {
        UseStoredGhostLap();
        DebugPrintf("Ghost lap of track %d: %d steps\n", trackId, ghost.mLapTime);
    }
    else
        ghost.Clear();
    return gFiles.mGhostPresent;
}

bool SaveBestLapGhost()
{
    const cRace* race = CurrentRace();
    cReplayBuffer* playing = PlayingGhostBuffer();
    if (!race || !playing || !DataFiles::SavingOn() || !gFiles.mGhostPresent || !gFiles.mGhostSavingAllowed ||
        !GhostBestLapUnsaved() || GhostsBlocked() || race->mBikes.Count() == 0 || !ValidTrack(race->mTrackId))
        return false;
    const cRaceBike& player = race->mBikes.Bike(0);
    const int port = player.GameData().PlayerPort();
    if (port < 0)
        return false;
    const ProfileSlot& slot = GetProfileSlot(port);
    if (!slot.mSavePath[0] || slot.mGuest)
        return false;
    auto header = std::make_unique<sGhostHeader>();
    header->mStored = 1;
    playing->SaveState(header->mState);
    PackPlayerGameData(player.GameData(), header->mPlayer);
    MarkGhostLapSaved();
    return WriteGhost(slot, race->mTrackId, *header, *playing);
}

bool ClearGhostFile(int profileSlot, int trackId)
{
    const ProfileSlot& slot = GetProfileSlot(profileSlot);
    if (!slot.mSavePath[0] || slot.mGuest || !ValidTrack(trackId))
        return false;
    auto header = std::make_unique<sGhostHeader>();
    cReplayBuffer& ghost = GhostBuffer(1);
    ghost.SaveState(header->mState);
    return WriteGhost(slot, trackId, *header, ghost);
}

bool ClearCurrentGhost(int trackId)
{
    return ClearGhostFile(CurrentProfileSlot(), trackId);
}

bool CopyFile(const char* destination, const char* source)
{
    const std::string to = VesNativePath(destination);
    const std::string from = VesNativePath(source);
    return !to.empty() && !from.empty() && Platform::Files::Copy(from, to) == Platform::Files::eError::None;
}

bool CopyGhostFiles(int destinationSlot, int sourceSlot, int trackId)
{
    const ProfileSlot& to = GetProfileSlot(destinationSlot);
    const ProfileSlot& from = GetProfileSlot(sourceSlot);
    if (!to.mSavePath[0] || !from.mSavePath[0] || !ValidTrack(trackId))
        return false;
    const std::string source = GhostPath(from, trackId);
    const std::string destination = GhostPath(to, trackId);
    return CopyFile(destination.c_str(), source.c_str()) &&
           CopyFile((destination + "_").c_str(), (source + "_").c_str());
}
