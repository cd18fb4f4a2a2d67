// The sound database as live settings under "Sound/", each bound to its value in the database, so that the
// debug console tunes the sound while it plays.

#include "audio/manager/sound_database.h"
#include "audio/manager/sound_database_fields.h"
#include "tweak/enum_tweak_variable.h"
#include "tweak/numeric_tweak_variable.h"

#include <iterator>

namespace Audio
{

namespace
{

/// Makes the settings of one database.
class cBinder
{
public:
    explicit cBinder(std::vector<std::unique_ptr<TweakVariable>>& out) : mOut(out) {}

    void Float(const std::string& path, float& value, float low, float high)
    {
        mOut.push_back(std::make_unique<FloatTweakVariable>(Name(path), &value, low, high));
    }
    void Int(const std::string& path, int32_t& value, int32_t low, int32_t high)
    {
        mOut.push_back(std::make_unique<IntTweakVariable>(Name(path), &value, low, high));
    }
    void Bool(const std::string& path, bool& value)
    {
        mOut.push_back(std::make_unique<BoolTweakVariable>(Name(path), &value));
    }
    void Fields(const std::string& path, std::span<const sValueField> fields, float* values)
    {
        for (size_t i = 0; i < fields.size(); ++i)
            Float(path + "/" + fields[i].mName, values[i], fields[i].mLow, fields[i].mHigh);
    }

private:
    static const char* Name(const std::string& path) { return TweakVar::KeepName("Sound/" + path); }

    std::vector<std::unique_ptr<TweakVariable>>& mOut;
};

} // namespace

void cSoundDatabase::BindTweaks()
{
    UnbindTweaks();
    cBinder bind(mTweaks);
    for (size_t i = 0; i < MasterVolumeNames().size(); ++i)
        bind.Float(std::string("MasterSettings/Default/") + MasterVolumeNames()[i], mMaster[i], 0.0f, 2.0f);
    for (sMixProfile& profile : mProfiles)
    {
        const std::string path = "Listener/" + profile.mName + "/";
        bind.Bool(path + "SubjectRelative", profile.mSubjectRelative);
        bind.Bool(path + "PanWheelSFX", profile.mPanWheelSFX);
        for (size_t i = 0; i < ProfileVolumeNames().size(); ++i)
            bind.Float(path + ProfileVolumeNames()[i], profile.mVolumes[i], 0.0f, 2.0f);
    }
    for (size_t i = 0; i < DistanceNames().size(); ++i)
        bind.Float(std::string("Vehicles/") + DistanceNames()[i], mDistances[i], 0.0f, 2000.0f);
    for (sEngineSound& engine : mEngines)
    {
        const std::string path = "Vehicles/Engine/" + engine.mName;
        bind.Fields(path, EngineFields(), engine.mValues);
        bind.Int(path + "/BackfireProb", engine.mBackfireProb, 0, 10);
    }
    for (sSoundModel& model : mModels)
    {
        const std::string path = "Vehicles/Model/" + model.mName + "/";
        bind.Float(path + "SuspensionOffset", model.mSuspensionOffset, -2.0f, 2.0f);
        bind.Float(path + "SuspensionScale", model.mSuspensionScale, -20.0f, 20.0f);
    }
    for (sWheelPatch& patch : mWheelPatches)
    {
        const std::string path = "Surfaces/WheelPatches/" + patch.mName;
        bind.Float(path + "/RetriggerRate", patch.mRetriggerRate, 0.0f, 50.0f);
        bind.Fields(path + "/Pitch", PatchPitchFields(), patch.mPitch);
        bind.Fields(path + "/Volume", PatchVolumeFields(), patch.mVolume);
    }
    bind.Int("ForceWheelSurface", mDebug.mForceWheelSurface, 0, kSurfaceCount - 1);
    bind.Int("ForceVehicleModel", mDebug.mForceVehicleModel, 0, int32_t(mModels.size()));
    bind.Bool("Save", mDebug.mSave);
    bind.Bool("Update", mDebug.mUpdate);
    bind.Bool("DumpStats", mDebug.mDumpStats);
    bind.Bool("DebugRender", mDebug.mDebugRender);
}

void cSoundDatabase::UnbindTweaks()
{
    // Newest first, so that a directory's last setting leaves it last.
    while (!mTweaks.empty())
        mTweaks.pop_back();
}

} // namespace Audio
