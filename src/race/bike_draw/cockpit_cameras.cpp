#include "race/bike_draw/cockpit_cameras.h"

#include "storage/files/handles.h"
#include "tweak/korvan_loader.h"

#include <map>

namespace
{

/// Defaults of the two cameras: the first close behind the clocks, the second a little further back and
/// steadier.
struct sCockpitDefaults
{
    float mFov, mLeanY, mLeanZ, mClampX, mClampY, mClampZ, mDamping, mTurnX, mTurnY, mUpness, mWheelieDamping,
        mWheelieLook, mWheelieShift, mPosX, mPosY, mPosZ;
};
constexpr sCockpitDefaults kDefaults[2] = {
    {1.25f, -0.05f, 0.1f, 0.075f, 0.0632f, 1.0f, 1.0f, -0.563f, -0.039f, 0.5f, 0.8f, 0.6f, 0.699f, 0.0f, 1.142f,
     -0.491f},
    {1.35f, -0.05f, 0.1f, 1.0f, 1.0f, 1.0f, 0.899f, 0.05f, -0.009f, 0.0f, 0.8972f, 0.4494f, 0.674f, 0.0f, 1.142f,
     -0.491f},
};

const char* Name(const std::string& prefix, const char* suffix)
{
    return TweakVar::KeepName(prefix + suffix);
}

std::map<std::string, std::unique_ptr<sCockpitCameras>>& Loaded()
{
    static std::map<std::string, std::unique_ptr<sCockpitCameras>> loaded;
    return loaded;
}

} // namespace

sCockpitCamera::sCockpitCamera(const std::string& prefix, int set)
    : mFov{kDefaults[set].mFov, Name(prefix, "FOV"), 0.0f, 2.0f},
      mLeanY{kDefaults[set].mLeanY, Name(prefix, "Lean Y"), -1.0f, 1.0f}, mLeanZ{kDefaults[set].mLeanZ,
                                                                                 Name(prefix, "Lean Z"), -1.0f, 1.0f},
      mMoveWithRider{true, Name(prefix, "Move with rider")}, mOffsetClampX{kDefaults[set].mClampX,
                                                                           Name(prefix, "Offset Clamp X"), 0.0f, 1.0f},
      mOffsetClampY{kDefaults[set].mClampY, Name(prefix, "Offset Clamp Y"), 0.0f, 1.0f},
      mOffsetClampZ{kDefaults[set].mClampZ, Name(prefix, "Offset Clamp Z"), 0.0f, 1.0f},
      mOffsetDamping{kDefaults[set].mDamping, Name(prefix, "Offset Damping"), 0.0f, 1.0f}, mTurnX{kDefaults[set].mTurnX,
                                                                                                  Name(prefix,
                                                                                                       "Turn X"),
                                                                                                  -1.0f, 1.0f},
      mTurnY{kDefaults[set].mTurnY, Name(prefix, "Turn Y"), -1.0f, 1.0f}, mUpness{kDefaults[set].mUpness,
                                                                                  Name(prefix, "Upness"), 0.0f, 1.0f},
      mWheelieDamping{kDefaults[set].mWheelieDamping, Name(prefix, "Wheelie Damping"), 0.0f, 1.0f},
      mWheelieLookForwards{kDefaults[set].mWheelieLook, Name(prefix, "Wheelie Look Forwards"), 0.0f, 1.0f},
      mWheelieShift{kDefaults[set].mWheelieShift, Name(prefix, "Wheelie Shift"), 0.0f, 3.0f},
      mPosX{kDefaults[set].mPosX, Name(prefix, "Pos X"), -1.0f, 1.0f},
      mPosY{kDefaults[set].mPosY, Name(prefix, "Pos Y"), -1.0f, 2.0f}, mPosZ{kDefaults[set].mPosZ,
                                                                             Name(prefix, "Pos Z"), -2.0f, 1.0f}
{
}

sCockpitCameras::sCockpitCameras(const std::string& bikeKey)
{
    for (int set = 0; set < 2; ++set)
        mSets[size_t(set)] =
            std::make_unique<sCockpitCamera>("/cockpit/" + bikeKey + (set == 0 ? "/Cam1/" : "/Cam2/"), set);
}

const sCockpitCameras& LoadCockpitCameras(const std::string& bikeKey, const std::string& shapeFolder)
{
    auto& loaded = Loaded();
    auto found = loaded.find(bikeKey);
    if (found != loaded.end())
        return *found->second;
    auto cameras = std::make_unique<sCockpitCameras>(bikeKey);
    const std::string path = shapeFolder + "/" + bikeKey + "_cockpit.params";
    if (VesProbe(path.c_str()))
    {
        KorvanLoader loader(path.c_str());
        loader.SetMarkSave(false);
        loader.Parse();
    }
    return *loaded.emplace(bikeKey, std::move(cameras)).first->second;
}

const sCockpitCameras* FindCockpitCameras(const std::string& bikeKey)
{
    const auto& loaded = Loaded();
    const auto found = loaded.find(bikeKey);
    return found != loaded.end() ? found->second.get() : nullptr;
}
