#include "physics/bike/phys_bike_config.h"

#include "core/debug_output.h"
#include "data/game_tables.h"
#include "physics/bike/bike_setup_data.h"
#include "physics/bike/design_data.h"
#include "physics/bike/handling_vars.h"
#include "physics/bike/physical_bike.h"
#include "scripting/records/records.h"
#include "tweak/korvan_loader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace
{

/// The size of a set-up record that a per-bike configuration watches.
constexpr int32_t kSetupBlockSize = 2660;
constexpr int kMaxConfigs = kMaxSetupData;

struct sConfigEntry
{
    std::string mName;
    std::unique_ptr<cPhysBikeConfig> mConfig;
};

/// Sorted by the byte order of the names; lives for the process.
std::vector<sConfigEntry>& ConfigMap()
{
    static std::vector<sConfigEntry> map;
    return map;
}

std::unique_ptr<cPhysBikeConfig> gGeneric;
std::unique_ptr<cPhysBikeConfig> gAiControl;

const char* Text(const Scripting::Spaghetto& s)
{
    return s.Text() != nullptr ? s.Text() : "";
}

std::vector<sConfigEntry>::iterator LowerBound(const char* name)
{
    auto& map = ConfigMap();
    return std::lower_bound(map.begin(), map.end(), name, [](const sConfigEntry& e, const char* key) {
        return std::strcmp(e.mName.c_str(), key) < 0;
    });
}

} // namespace

cPhysBikeConfig::cPhysBikeConfig(std::string path) : mPath(std::move(path))
{
    mRead = Read();
}

bool cPhysBikeConfig::Read()
{
    KorvanLoader loader(mPath.c_str());
    if (!loader.HasInput())
    {
        DebugPrintf("bike design data: %s cannot be read\n", mPath.c_str());
        return false;
    }
    if (loader.Parse() != 0)
    {
        DebugPrintf("bike design data: %s holds no tuning entry\n", mPath.c_str());
        return false;
    }
    return true;
}

void cPhysBikeConfig::Apply()
{
    mRead = Read();
    for (int i = 0; i < mUserCount; ++i)
        mUsers[i]->Reinitialise();
}

bool cPhysBikeConfig::AddUser(cPhysicalBike* bike)
{
    if (mUserCount >= kMaxUsers)
    {
        DebugPrintf("bike design data: %s already has %d bikes; no room for another\n", mPath.c_str(), kMaxUsers);
        return false;
    }
    mUsers[mUserCount++] = bike;
    return true;
}

int LoadBikeSetupData()
{
    std::vector<const BikeModelData*> models;
    for (const auto& model : GameTables().mBikes)
        models.push_back(model.get());
    return LoadBikeSetupData(models.data(), static_cast<int>(models.size()));
}

int LoadBikeSetupData(const BikeModelData* const* models, int count)
{
    // Every record exists before the first file is read, so that each file finds the variables of every
    // params name it sets.
    for (int i = 0; i < count; ++i)
        RegisterSetupData(Text(models[i]->mParams));
    auto& map = ConfigMap();
    for (int i = 0; i < count; ++i)
    {
        const char* name = Text(models[i]->mParams);
        auto at = LowerBound(name);
        if (at != map.end() && at->mName == name)
            continue;
        if (static_cast<int>(map.size()) >= kMaxConfigs)
        {
            DebugPrintf("bike design data: no room for the configuration of \"%s\"\n", name);
            continue;
        }
        std::string path;
        BuildBikeDesignPath(static_cast<int>(models[i]->mType), name, path);
        auto config = std::make_unique<cPhysBikeConfig>(path);
        if (sSpecificBikeSetupData* setup = FindSetupData(name))
        {
            config->mWatchedBlock = setup;
            config->mWatchedSize = kSetupBlockSize;
        }
        map.insert(LowerBound(name), sConfigEntry{name, std::move(config)});
    }
    return count;
}

cPhysBikeConfig* FindBikeConfig(const char* paramsName)
{
    auto at = LowerBound(paramsName);
    return at != ConfigMap().end() && at->mName == paramsName ? at->mConfig.get() : nullptr;
}

void LoadBikeDesignData(int trackType)
{
    gGeneric = std::make_unique<cPhysBikeConfig>(GenericDesignPath(trackType));
    gGeneric->mWatchedBlock = &gPhysBikeTweakVars;
    gGeneric->mWatchedSize = static_cast<int32_t>(sizeof(gPhysBikeTweakVars));
    gAiControl = std::make_unique<cPhysBikeConfig>(AiControlDesignPath(trackType));
    gAiControl->mWatchedBlock = &gPhysBikeTweakVars;
    gAiControl->mWatchedSize = static_cast<int32_t>(sizeof(gPhysBikeTweakVars));
}

cPhysBikeConfig* GenericBikeConfig()
{
    return gGeneric.get();
}

cPhysBikeConfig* AiBikeConfig()
{
    return gAiControl.get();
}

void ReleaseBikeDesignData()
{
    gGeneric.reset();
    gAiControl.reset();
}
