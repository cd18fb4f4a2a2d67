#pragma once
// The ".params" configurations of the bikes: a configuration reads its tuning file when it is made and
// keeps the physical bikes that take their handling from it, so that applying the file again
// re-initialises them. The generic and AI-control configurations are made for every race; one
// configuration per params name is made at start-up with the set-up data it fills.
#include <cstdint>
#include <string>

class cPhysicalBike;
struct sSpecificBikeSetupData;
struct BikeModelData;

class cPhysBikeConfig
{
public:
    static constexpr int kMaxUsers = 32;

    /// Reads the file at path (a path of the file library) at once.
    explicit cPhysBikeConfig(std::string path);
    cPhysBikeConfig(const cPhysBikeConfig&) = delete;
    cPhysBikeConfig& operator=(const cPhysBikeConfig&) = delete;

    /// Reads the file again; every registered bike is then initialised again from its player data.
    void Apply();
    /// False, with a debug line, when the list is full.
    bool AddUser(cPhysicalBike* bike);
    void ClearUsers() { mUserCount = 0; }

    const std::string& Path() const { return mPath; }
    /// False when the file could not be read or held no tuning entry.
    bool WasRead() const { return mRead; }
    int UserCount() const { return mUserCount; }
    cPhysicalBike* User(int index) const { return mUsers[index]; }

    /// The block whose changes the configuration watches: the whole handling set, or one set-up record.
    const void* mWatchedBlock = nullptr;
    int32_t mWatchedSize = 0;

private:
    bool Read();

    std::string mPath;
    bool mRead = false;
    cPhysicalBike* mUsers[kMaxUsers] = {};
    int mUserCount = 0;
};

/// Start-up, once the bike models are read: one set-up record per distinct params name, then one
/// configuration per name that reads the model's file. Answers the number of bike models.
int LoadBikeSetupData();
/// The same for an explicit list of models (the program's own list, or a test's).
int LoadBikeSetupData(const BikeModelData* const* models, int count);

/// The configuration made for a params name, or null.
cPhysBikeConfig* FindBikeConfig(const char* paramsName);

/// Race set-up, before the bikes are created: replaces the generic and AI-control configurations with
/// fresh ones read from the archive of the track's type.
void LoadBikeDesignData(int trackType);
cPhysBikeConfig* GenericBikeConfig();
cPhysBikeConfig* AiBikeConfig();
/// Deletes both; the first physical bike destroyed does it, the others find none.
void ReleaseBikeDesignData();
