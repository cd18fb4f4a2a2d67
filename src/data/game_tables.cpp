#include "data/game_tables.h"
#include "data/unlocks.h"

#include "core/debug_output.h"
#include "core/format.h"

#include <algorithm>
#include <cstring>
#include <string>

using Scripting::LuaObject;
using Scripting::LuaState;
using Scripting::ScriptKey;

namespace
{

// Our own track and bike keys: 18 circuits, then 17 street tracks.
const char* const kTrackKeys[kNoTrack] = {
    "ashford",    "brenmoor",   "caldera",    "dunmere",     "elvaston",  "farrowgate", "glenrock",
    "harwick",    "islebrook",  "jorvale",    "kestrel",     "lindhurst", "marlow_bay", "northfell",
    "oakmere",    "pellridge",  "quarrymoor", "redcliff",    "s_alder",   "s_barrow",   "s_cinder",
    "s_dockside", "s_eastgate", "s_foundry",  "s_gasworks",  "s_harbour", "s_ironside", "s_junction",
    "s_kilnyard", "s_lowtown",  "s_millrace", "s_northpier", "s_oldtown", "s_portway",  "s_quayside"};

const char* const kBikeKeys[kBikeKeyCount] = {
    "kv_a1", "kv_a2", "kv_a3", "kv_a4", "kv_b1", "kv_b2", "kv_b3", "kv_b4", "kv_c1", "kv_c2", "kv_c3",
    "kv_c4", "kv_d1", "kv_d2", "kv_d3", "kv_d4", "ex_a1", "ex_a2", "ex_a3", "ex_a4", "ex_b1", "ex_b2",
    "ex_b3", "ex_b4", "ex_c1", "ex_c2", "ex_c3", "ex_c4", "ex_d1", "ex_d2", "ex_d3", "ex_d4", "default"};

const char* const kCountryCodes[kCountryCount] = {
    "AFG", "ARG", "AUS", "AUT", "BEL", "BRA", "CAN", "CHE", "CHN", "CZE", "DEU", "DNK", "ESP", "FIN", "FRA",
    "GBR", "GRC", "HUN", "IDN", "IND", "IRL", "ISL", "ITA", "JPN", "KOR", "MEX", "MYS", "NLD", "NOR", "NZL",
    "POL", "PRT", "QAT", "RUS", "SGP", "SVK", "SVN", "SWE", "THA", "TUR", "UKR", "USA", "VEN", "ZAF"};

bool IsTweakable(LuaState& state, LuaObject& key)
{
    state.EnterTable(key);
    LuaObject* tweakable = state.NewObject(ScriptKey("_tweakable"));
    const bool result = tweakable && tweakable->ToBool();
    Scripting::ReleaseObject(tweakable);
    state.Leave();
    return result;
}

/// Builds the record's constructor over the entry, applies the field list and destroys it.
template <class C, class T>
void Fill(LuaState& state, LuaObject& key, T& record, const char* prefix)
{
    C constructor(state, record, key, prefix);
    RecordFields<T>().Apply(constructor);
}

/// Walks a table of the script's global table: the callback sees each entry's key text.
template <class F>
void ForEachEntry(LuaState& state, const char* table, F&& callback)
{
    if (!state.HasFieldIn(nullptr, ScriptKey(table)))
        return;
    state.EnterField(ScriptKey(table));
    state.ForEach([&](LuaObject& key, LuaObject&) {
        callback(key, std::string(key.ToString()));
        return 0;
    });
    state.Leave();
}

/// The record at an index, or null past the table's end.
template <class T>
const T* RecordAt(const std::vector<std::unique_ptr<T>>& table, int index)
{
    return index >= 0 && static_cast<size_t>(index) < table.size() ? table[static_cast<size_t>(index)].get() : nullptr;
}

/// The index of the first record whose key is the text (exact, case-sensitive); 0 when none.
template <class T>
int IndexOfKey(const std::vector<std::unique_ptr<T>>& table, const char* key)
{
    for (size_t i = 0; i < table.size(); ++i)
        if (std::strcmp(table[i]->mKey.Text(), key) == 0)
            return static_cast<int>(i);
    return 0;
}

Scripting::Spaghetto Pooled(const std::string& text);

/// Reads every entry of a table into a keyed record, with the tweak prefix base + key when the entry
/// asks for it.
template <class C, class T>
void LoadKeyed(LuaState& state, const char* table, const char* prefixBase, std::vector<std::unique_ptr<T>>& into)
{
    ForEachEntry(state, table, [&](LuaObject& key, const std::string& text) {
        auto record = std::make_unique<T>();
        record->mKey = Pooled(text);
        const std::string prefix = prefixBase + text;
        Fill<C>(state, key, *record, IsTweakable(state, key) ? prefix.c_str() : nullptr);
        into.push_back(std::move(record));
    });
}

std::unique_ptr<Scripting::LuaScript> OpenScript(const char* name)
{
    std::unique_ptr<Scripting::LuaScript> script = Scripting::CallScriptLookupHook(name);
    if (!script || !script->Ran())
    {
        DebugPrintf("Game data: the script \"%s\" could not be run\n", name);
        return nullptr;
    }
    return script;
}

Scripting::Spaghetto Pooled(const std::string& text)
{
    return Scripting::Spaghetto(Scripting::Intern(text.c_str()));
}

template <class T>
std::vector<std::unique_ptr<T>>& Reset(std::vector<std::unique_ptr<T>>& table)
{
    for (auto& record : table)
        Scripting::ReleaseRecordTweaks(*record);
    table.clear();
    return table;
}

int TeamCount()
{
    return static_cast<int>(GameTables().mTeams.size());
}
const char* TeamName(int i)
{
    return i >= 0 && i < TeamCount() ? GameTables().mTeams[static_cast<size_t>(i)]->mKey.Text() : nullptr;
}
int BikeCount()
{
    return static_cast<int>(GameTables().mBikes.size());
}
const char* BikeName(int i)
{
    return i >= 0 && i < BikeCount() ? GameTables().mBikes[static_cast<size_t>(i)]->mModel.Text() : nullptr;
}
int CategoryCount()
{
    return static_cast<int>(GameTables().mCategories.size());
}
const char* CategoryName(int i)
{
    return i >= 0 && i < CategoryCount() ? GameTables().mCategories[static_cast<size_t>(i)].c_str() : nullptr;
}

void InstallIndexedTypes()
{
    using Scripting::eIndexedType;
    Scripting::SetIndexedType(eIndexedType::Country, {[] { return kCountryCount; }, CountryCode, nullptr});
    Scripting::SetIndexedType(eIndexedType::Team, {TeamCount, TeamName, FindTeamIndex});
    Scripting::SetIndexedType(eIndexedType::BikeModel, {BikeCount, BikeName, FindBikeModelIndex});
    Scripting::SetIndexedType(eIndexedType::BikeCategory, {CategoryCount, CategoryName, FindOrAddBikeCategory});
}

} // namespace

/// Loads the script of that name and reads its table of the same name.
template <class C, class T>
bool LoadScriptTable(const char* name, const char* prefixBase, std::vector<std::unique_ptr<T>>& into)
{
    Reset(into);
    auto script = OpenScript(name);
    if (!script)
        return false;
    DeclareFields<T>();
    LoadKeyed<C>(script->State(), name, prefixBase, into);
    return true;
}

sGameTables& GameTables()
{
    static sGameTables tables;
    static const bool installed = (InstallIndexedTypes(), true);
    (void)installed;
    return tables;
}

bool LoadTeams()
{
    return LoadScriptTable<TeamDataConstructor>("teams", "teams/", GameTables().mTeams);
}

bool LoadBikeModels()
{
    GameTables().mCategories.clear();
    return LoadScriptTable<BikeModelDataConstructor>("bikes", "bikes/", GameTables().mBikes);
}

bool LoadRiders()
{
    auto& riders = Reset(GameTables().mRiders);
    auto script = OpenScript("riders");
    if (!script)
        return false;
    DeclareFields<BuiltInRiderData>();
    DeclareFields<RiderSaveData>();
    DeclareFields<Experience>();
    LuaState& state = script->State();
    ForEachEntry(state, "riders", [&](LuaObject& key, const std::string& text) {
        auto rider = std::make_unique<BuiltInRiderData>();
        rider->mKey = Pooled(text);
        rider->mSlotIndex = static_cast<int>(riders.size());
        const bool tweakable = IsTweakable(state, key);
        char transient[64], persistent[64];
        StrFormat(transient, sizeof(transient), "riders/%d/transient", rider->mSlotIndex);
        StrFormat(persistent, sizeof(persistent), "riders/%d/persistent", rider->mSlotIndex);
        Fill<RiderDataConstructor>(state, key, *rider, tweakable ? transient : nullptr);
        Fill<RiderSaveDataConstructor>(state, key, rider->mSaveData, tweakable ? persistent : nullptr);
        Fill<Scripting::SelfTweakConstructor<Experience>>(state, key, rider->mSaveData.mExperience,
                                                          tweakable ? persistent : nullptr);
        riders.push_back(std::move(rider));
    });
    return true;
}

bool LoadTracks()
{
    auto& tracks = Reset(GameTables().mTracks);
    auto script = OpenScript("tracks");
    if (!script)
        return false;
    DeclareFields<TrackData>();
    DeclareFields<ChallengeInfo>();
    LuaState& state = script->State();
    ForEachEntry(state, "tracks", [&](LuaObject& key, const std::string& text) {
        const int id = TrackIdFromKey(text.c_str());
        if (id == kNoTrack)
            return; // Only the built-in tracks are taken.
        auto track = std::make_unique<TrackData>();
        track->mTrackId = id;
        track->mKey = Pooled(text);
        const std::string prefix = "track_archive|" + text;
        Fill<TrackDataConstructor>(state, key, *track, IsTweakable(state, key) ? prefix.c_str() : nullptr);
        tracks.push_back(std::move(track));
    });
    std::stable_sort(tracks.begin(), tracks.end(),
                     [](const auto& a, const auto& b) { return a->mTrackId < b->mTrackId; });
    return true;
}

bool LoadLiveryTables()
{
    sGameTables& tables = GameTables();
    auto& liveries = Reset(tables.mBikeLiveries);
    Reset(tables.mKvRiderLooks);
    Reset(tables.mExtremeRiderLooks);
    Reset(tables.mRacerHelmets);
    Reset(tables.mFighterHelmets);
    Reset(tables.mBrands);
    Reset(tables.mLogos);
    auto script = OpenScript("liveries");
    if (!script)
        return false;
    DeclareFields<BikeLiveryData>();
    DeclareFields<OverlayLayout>();
    DeclareFields<RiderLiveryData>();
    DeclareFields<HelmetData>();
    DeclareFields<BrandData>();
    DeclareFields<PixelLogoData>();
    LuaState& state = script->State();
    ForEachEntry(state, "bikes", [&](LuaObject& key, const std::string& text) {
        auto livery = std::make_unique<BikeLiveryData>();
        livery->mKey = Pooled(text);
        const bool tweakable = IsTweakable(state, key);
        const std::string prefix = "bikes/" + text;
        Fill<BikeLiveryDataConstructor>(state, key, *livery, tweakable ? prefix.c_str() : nullptr);
        state.EnterTable(key);
        // A livery without a custom livery number is never locked (an absent field reads as 0).
        if (!state.HasField(ScriptKey("custom_livery")))
            livery->mCustomLivery = -1;
        if (state.HasField(ScriptKey("overlay_layout")))
        {
            state.EnterField(ScriptKey("overlay_layout"));
            for (int n = 0; n < 3; ++n)
            {
                OverlayLayout& layout = livery->mOverlays[n];
                layout.mPresent = state.HasField(ScriptKey(n + 1));
                if (!layout.mPresent)
                    continue;
                char overlayPrefix[160];
                StrFormat(overlayPrefix, sizeof(overlayPrefix), "bikes/%s/overlay_layout/%d", text.c_str(), n);
                Scripting::SelfTweakConstructor<OverlayLayout> constructor(state, layout, ScriptKey(n + 1),
                                                                           tweakable ? overlayPrefix : nullptr);
                RecordFields<OverlayLayout>().Apply(constructor);
            }
            state.Leave();
        }
        state.Leave();
        liveries.push_back(std::move(livery));
    });
    // Each custom livery number names one unlock bit, so it may stand on one livery only.
    bool numbered[kCustomLiveryCount] = {};
    for (const auto& livery : liveries)
    {
        int& number = livery->mCustomLivery;
        if (number < 0)
            continue;
        if (number >= kCustomLiveryCount || numbered[number])
        {
            DebugPrintf("Game data: livery %s has custom livery number %d, already given or past %d; it is never "
                        "locked\n",
                        livery->mKey.Text(), number, kCustomLiveryCount - 1);
            number = -1;
            continue;
        }
        numbered[number] = true;
    }
    LoadKeyed<RiderLiveryDataConstructor>(state, "kv_riders", "riders/", tables.mKvRiderLooks);
    LoadKeyed<RiderLiveryDataConstructor>(state, "extreme_riders", "riders/", tables.mExtremeRiderLooks);
    LoadKeyed<HelmetDataConstructor>(state, "racer_helmets", "riders/helmets/", tables.mRacerHelmets);
    LoadKeyed<HelmetDataConstructor>(state, "sf_helmets", "riders/helmets/", tables.mFighterHelmets);
    // Brands and logos are never tweakable.
    ForEachEntry(state, "brands", [&](LuaObject& key, const std::string& text) {
        if (tables.mBrands.size() >= kMaxBrands)
            return;
        auto brand = std::make_unique<BrandData>();
        brand->mKey = Pooled(text);
        Fill<BrandDataConstructor>(state, key, *brand, nullptr);
        tables.mBrands.push_back(std::move(brand));
    });
    std::stable_sort(tables.mBrands.begin(), tables.mBrands.end(),
                     [](const auto& a, const auto& b) { return std::strcmp(a->mKey.Text(), b->mKey.Text()) < 0; });
    ForEachEntry(state, "logos", [&](LuaObject& key, const std::string& text) {
        auto logo = std::make_unique<PixelLogoData>();
        logo->mKey = Pooled(text);
        Fill<PixelLogoDataConstructor>(state, key, *logo, nullptr);
        if (!std::strstr(logo->mPlatform.Text(), "console"))
            tables.mLogos.push_back(std::move(logo));
    });
    return true;
}

void ClearGameTables()
{
    sGameTables& tables = GameTables();
    Reset(tables.mTracks);
    Reset(tables.mTeams);
    Reset(tables.mBikes);
    Reset(tables.mRiders);
    Reset(tables.mBikeLiveries);
    Reset(tables.mKvRiderLooks);
    Reset(tables.mExtremeRiderLooks);
    Reset(tables.mRacerHelmets);
    Reset(tables.mFighterHelmets);
    Reset(tables.mBrands);
    Reset(tables.mLogos);
    tables.mCategories.clear();
}

const char* TrackKey(int trackId)
{
    return trackId >= 0 && trackId < kNoTrack ? kTrackKeys[trackId] : nullptr;
}

int TrackIdFromKey(const char* key)
{
    for (int i = 0; i < kNoTrack; ++i)
        if (std::strcmp(kTrackKeys[i], key) == 0)
            return i;
    return kNoTrack;
}

const char* BikeKey(int index)
{
    return index >= 0 && index < kBikeKeyCount ? kBikeKeys[index] : nullptr;
}

const TrackData* GetTrackData(int trackId)
{
    const auto& tracks = GameTables().mTracks;
    for (const auto& track : tracks)
        if (track->mTrackId == trackId)
            return track.get();
    return tracks.empty() ? nullptr : tracks.front().get();
}

const char* GetTrackFilename(int trackId)
{
    const TrackData* track = GetTrackData(trackId);
    return track ? track->mFileName.Text() : "";
}

int FindTrackByIndex(int index, GameType type)
{
    for (const auto& track : GameTables().mTracks)
        if (track->mTrackType == type && track->mTrackIndex == index)
            return track->mTrackId;
    return kNoTrack;
}

int FindTeamIndex(const char* key)
{
    return IndexOfKey(GameTables().mTeams, key);
}

int FindBikeModelIndex(const char* key)
{
    return IndexOfKey(GameTables().mBikes, key);
}

int FindOrAddBikeCategory(const char* name)
{
    auto& names = GameTables().mCategories;
    const std::string kept = std::string(name).substr(0, 15);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == kept)
            return static_cast<int>(i);
    if (names.size() >= kMaxBikeCategories)
        return 0;
    names.push_back(kept);
    return static_cast<int>(names.size() - 1);
}

const BikeModelData* GetBikeModelData(int index)
{
    return RecordAt(GameTables().mBikes, index);
}

const BuiltInRiderData* GetBuiltInRiderData(int index)
{
    return RecordAt(GameTables().mRiders, index);
}

int BuiltInRiderIndex(const BuiltInRiderData* rider)
{
    const auto& all = GameTables().mRiders;
    for (size_t i = 0; rider && i < all.size(); ++i)
        if (all[i].get() == rider)
            return int(i);
    return -1;
}

const TeamData* GetTeamData(int index)
{
    return RecordAt(GameTables().mTeams, index);
}

const BikeLiveryData* GetBikeLiveryData(int index)
{
    return RecordAt(GameTables().mBikeLiveries, index);
}

int FindBikeLiveryIndex(const char* key)
{
    return IndexOfKey(GameTables().mBikeLiveries, key);
}

const char* CountryCode(int index)
{
    return index >= 0 && index < kCountryCount ? kCountryCodes[index] : nullptr;
}

int SessionLengthForType(int lapsChoice, int trackId)
{
    static constexpr int kLaps[] = {1, 2, 3, 4, 5, 10, 15, 20};
    if (lapsChoice == 8)
    {
        const TrackData* track = GetTrackData(trackId);
        return track ? track->mRealLaps : 3;
    }
    return lapsChoice >= 0 && lapsChoice < 8 ? kLaps[lapsChoice] : 3;
}

int PointsForPosition(int position, int gameType)
{
    static constexpr int kTop[] = {25, 20, 16, 13, 11, 10};
    if ((gameType != 0 && gameType != 1) || position < 0 || position >= 15)
        return 0;
    return position < 6 ? kTop[position] : 15 - position;
}
