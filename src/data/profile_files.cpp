// Loading and saving the settings block and the local players' profiles through the data-file jobs.
#include "data/profile_slots.h"
#include "data/settings_block.h"

#include "storage/data_files/data_file.h"
#include "storage/files/handles.h"

#include "core/format.h"
#include "core/language_table.h"
#include "game/settings/career_settings.h"
#include "gen/text_ids.h"

#include <cstring>
#include <memory>

namespace
{

constexpr const char* kSettingsPath = "settings(noassert)|settings";

struct sLoad
{
    int mSlot = 0;
    void (*mDone)(void*) = nullptr;
    void* mContext = nullptr;
};
sLoad gProfileLoad;
sLoad gSettingsLoad;

const char* Text(int32_t id)
{
    const char* text = LanguageTable::GetString(id);
    return text ? text : "";
}

std::string ProfilePath(const ProfileSlot& slot)
{
    return std::string(slot.mSavePath) + "/profile";
}

// The job of a slot's profile file; path must outlive it.
DataFiles::sDataFileJob ProfileJob(ProfileSlot& slot, const std::string& path, DataFiles::tJobCompletion completion)
{
    DataFiles::sDataFileJob job;
    job.mPath = path.c_str();
    job.mMain = &slot.mProfile;
    job.mMainSize = sizeof(PlayerProfile);
    job.mVersion = PlayerProfile::kVersion;
    job.mCompletion = completion;
    job.mText1 = Text(TextId::kProfileJob);
    job.mText2 = slot.mProfile.mName;
    return job;
}

DataFiles::sDataFileJob SettingsJob(DataFiles::tJobCompletion completion)
{
    DataFiles::sDataFileJob job;
    job.mPath = kSettingsPath;
    job.mMain = &GetGameSettingsBlock();
    job.mMainSize = sizeof(GameSettings);
    job.mVersion = GameSettings::kVersion;
    job.mCompletion = completion;
    job.mText1 = Text(TextId::kSettingsJob);
    return job;
}

void ProfileRead(const DataFiles::sJobResult& result)
{
    ProfileSlot& slot = GetProfileSlot(gProfileLoad.mSlot);
    if (result.mCode == DataFiles::eJobCode::Done && !result.mMissing)
    {
        // The bytes as read are what is on disk; a field put right differs from them and is saved.
        slot.mSaved = slot.mProfile;
        char source[kSavePathLength + 16];
        StrFormat(source, "%s/profile", slot.mSavePath);
        slot.mProfile.FixUp(source);
    }
    else
        slot.mSaved = slot.mProfile;
    slot.mLeaveAlone = DataFiles::IsLeftAlone(ProfilePath(slot).c_str());
    if (auto done = gProfileLoad.mDone)
    {
        gProfileLoad.mDone = nullptr;
        done(gProfileLoad.mContext);
    }
}

void ProfileWritten(const DataFiles::sJobResult& result)
{
    if (result.mCode == DataFiles::eJobCode::Done)
        GetProfileSlot(gProfileLoad.mSlot).mSaved = GetProfileSlot(gProfileLoad.mSlot).mProfile;
}

void SettingsRead(const DataFiles::sJobResult& result)
{
    GameSettings& settings = GetGameSettingsBlock();
    settings.mLoaded = 1;
    if (result.mCode == DataFiles::eJobCode::Done)
    {
        // Read, or written new: what is in memory is what is on disk, until a field is put right.
        MarkGameSettingsSaved();
        if (!result.mMissing)
        {
            FixUpGameSettings(settings);
            if (settings.mSeason >= 1)
                gSeason = settings.mSeason;
        }
    }
    if (auto done = gSettingsLoad.mDone)
    {
        gSettingsLoad.mDone = nullptr;
        done(gSettingsLoad.mContext);
    }
}

void SettingsWritten(const DataFiles::sJobResult& result)
{
    if (result.mCode == DataFiles::eJobCode::Done)
        MarkGameSettingsSaved();
}

} // namespace

void LoadProfile(int slot, tProfilesReady done, void* context)
{
    ProfileSlot& profileSlot = GetProfileSlot(slot);
    gProfileLoad = {slot, done, context};
    if (profileSlot.mGuest || !profileSlot.mSavePath[0])
    {
        ProfileRead(DataFiles::sJobResult{});
        return;
    }
    const std::string path = ProfilePath(profileSlot);
    if (!DataFiles::StartReadDataFile(ProfileJob(profileSlot, path, ProfileRead)))
        ProfileRead(DataFiles::sJobResult{});
}

bool SaveProfile(int slot)
{
    ProfileSlot& profileSlot = GetProfileSlot(slot);
    if (profileSlot.mGuest || !profileSlot.mSavePath[0] || profileSlot.mState == eSlotState::Empty)
        return true;
    const std::string path = ProfilePath(profileSlot);
    gProfileLoad.mSlot = slot;
    return DataFiles::StartSaveDataFile(ProfileJob(profileSlot, path, ProfileWritten));
}

void SaveChangedProfiles(tProfilesReady done, void* context)
{
    SaveGameSettingsIfChanged();
    for (int slot = 0; slot < kMaxLocalPlayers; ++slot)
    {
        ProfileSlot& profileSlot = GetProfileSlot(slot);
        if (profileSlot.mState != eSlotState::Empty &&
            std::memcmp(&profileSlot.mProfile, &profileSlot.mSaved, sizeof(PlayerProfile)) != 0)
            SaveProfile(slot);
    }
    if (done)
        done(context);
}

bool ListSavedProfiles(ProfileListEntry (&entries)[kProfileListSize])
{
    for (ProfileListEntry& entry : entries)
        entry = ProfileListEntry{};
    FileFinder finder("save(noassert)|Player *", eVesFindMode::Directories);
    int count = 0;
    bool more = false;
    while (const char* found = finder.Next())
    {
        const char* name = std::strrchr(found, '\\');
        name = name ? name + 1 : found;
        const char* slash = std::strrchr(name, '/');
        name = slash ? slash + 1 : name;
        if (std::strncmp(name, "Player ", 7) != 0 || !IsValidProfileName(name + 7))
            continue;
        if (count == kProfileListSize)
        {
            more = true;
            break;
        }
        CopySavedText(entries[count].mName, name + 7);
        entries[count++].mSaved = 1;
    }
    return more;
}

void LoadGameSettings(void (*done)(void* context), void* context)
{
    GameSettings& settings = GetGameSettingsBlock();
    settings.Reset();
    settings.mLoaded = 1;
    settings.mSeason = gSeason;
    gSettingsLoad = {0, done, context};
    if (!DataFiles::StartReadDataFile(SettingsJob(SettingsRead)))
        SettingsRead(DataFiles::sJobResult{});
}

bool SaveGameSettingsIfChanged()
{
    GameSettings& settings = GetGameSettingsBlock();
    if (!settings.mLoaded)
        return true;
    settings.mSeason = gSeason;
    if (std::memcmp(&settings, &SavedGameSettingsBlock(), sizeof(GameSettings)) == 0)
        return true;
    return DataFiles::StartSaveDataFile(SettingsJob(SettingsWritten));
}
