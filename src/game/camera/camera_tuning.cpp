#include "game/camera/camera_tuning.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

const char* const kTrackKeys[kCameraTracks] = {
    "ashford_main",   "brightwater_main", "cinderhill_main", "dovecote_main",  "eastmoor_main",  "foxglove_main",
    "greystone_main", "highfield_main",   "ironbridge_main", "juniper_main",   "kestrel_main",   "larkspur_main",
    "millbrook_main", "northgate_main",   "oakridge_main",   "pinecrest_main", "quarry_main",    "redcliff_main",
    "amberbay_main",  "boulevard_main",   "causeway_main",   "dockside_main",  "esplanade_main", "ferryroad_main",
    "gasworks_main",  "harbour_main",     "islandloop_main", "junction_main",  "kingsway_main",  "lakeshore_main",
    "marketrow_main", "nightline_main",   "orchard_main",    "parkway_main",   "riverside_main",
};

// The variables whose paths are made from tables live here for the life of the process.
std::vector<std::unique_ptr<FloatTweakVariable>>& Made()
{
    static std::vector<std::unique_ptr<FloatTweakVariable>> made;
    return made;
}

FloatTweakVariable* Make(float value, const std::string& path, float min, float max)
{
    Made().push_back(std::make_unique<FloatTweakVariable>(value, TweakVar::KeepName(path), min, max));
    return Made().back().get();
}

sShadowTuning Shadow(const std::string& prefix, float nearClip, float farClip, float nearWeight, float perspective,
                     const float (&ranges)[4][2])
{
    return {{nearClip, TweakVar::KeepName(prefix + "0: Near clip"), ranges[0][0], ranges[0][1]},
            {farClip, TweakVar::KeepName(prefix + "1: Far clip"), ranges[1][0], ranges[1][1]},
            {nearWeight, TweakVar::KeepName(prefix + "2: Near weight"), ranges[2][0], ranges[2][1]},
            {perspective, TweakVar::KeepName(prefix + "3: Perspective"), ranges[3][0], ranges[3][1]}};
}

constexpr float kShadowRanges[4][2] = {{0.001f, 5.0f}, {0.001f, 25.0f}, {0.001f, 2.0f}, {0.001f, 50.0f}};
// The first chase set's shadow values have ranges of their own.
constexpr float kFirstChaseShadowRanges[4][2] = {
    {-500.0f, 500.0f}, {-500.001f, 500.0f}, {-50.001f, 50.0f}, {-50.0f, 50.0f}};

sChaseSetTuning ChaseSet(int n, float posFront, float posUp, float targetUp, float lean, float speedFront,
                         float speedUp, float shadowNear, float perspective)
{
    const std::string p = "camera/normal/" + std::to_string(n) + "/";
    return {{posFront, TweakVar::KeepName(p + "pos_front"), -5.0f, 0.0f},
            {posUp, TweakVar::KeepName(p + "pos_up"), 0.0f, 5.0f},
            {targetUp, TweakVar::KeepName(p + "target_up"), 0.0f, 5.0f},
            {lean, TweakVar::KeepName(p + "lean"), 0.0f, 2.0f},
            {speedFront, TweakVar::KeepName(p + "speed_front"), -2.0f, 2.0f},
            {speedUp, TweakVar::KeepName(p + "speed_up"), -2.0f, 2.0f},
            Shadow(p + "shadow/", shadowNear, 20.0f, 0.001f, perspective,
                   n == 1 ? kFirstChaseShadowRanges : kShadowRanges)};
}

struct sMountDefaults
{
    const char* mName;
    float mMin, mMax;
    float mValues[kBikeCameraMounts];
};

const sMountDefaults kMountDefaults[] = {
    {"x", -5, 5, {0, 0, 1, 0, 0, 0}},
    {"y", -5, 5, {0.2f, 0, 0.12f, -0.04f, 0.21f, 0.5f}},
    {"z", -5, 5, {1.07f, -1.01f, -0.9f, 0.95f, -1, 0.9f}},
    {"xrot", -2, 2, {0.085f, 0, 0, -0.84f, -0.267f, 0.2f}},
    {"yrot", -3, 6, {3.14159f, 0, 0, 3.14159f, 0, 3.14f}},
    {"fov", 0.1f, 3.2f, {1.3f, 0.8f, 1.3f, 1.44f, 1.2f, 1}},
    {"trackposxscale", -2, 2, {-0.8f, -0.8f, -2, -1.57f, -1.5f, 2}},
    {"trackposyscale", -2, 2, {0.2f, 0.08f, -0.6f, 0.008f, 0.08f, 0}},
    {"leanamount", 0, 1, {0.5f, 0.7f, 0.2f, 0, 0, 0.2f}},
    {"usebikecoords", 0, 1, {0, 0.15f, 0, 0, 0, 0}},
    {"coordsmoothing", 0, 1, {0.95f, 0.95f, 0.97f, 0.66f, 0.95f, 0.95f}},
    {"crosssmoothing", 0, 1, {0.9f, 0.9f, 0.9f, 0.99f, 0.9f, 0.985f}},
    {"possmoothing", 0, 1, {0.2f, 0.15f, 0.15f, 0.36f, 0.15f, 0.15f}},
    {"lookatbike", 0, 1, {0.2f, 0.5f, 0.55f, 0.82f, 0.5f, 0.5f}},
    {"shadow nearclip", 0.01f, 5, {1.5f, 0.6f, 1.2f, 1, 1, 2}},
};
static_assert(sizeof(kMountDefaults) / sizeof(kMountDefaults[0]) == 15);

} // namespace

sCameraTuning gCameraTuning;

sBikeCameraTuning::sBikeCameraTuning()
    : mCockpitShadow{Shadow("camera/cockpit/1/shadow/", 1.5f, 20.0f, 0.001f, 1.2f, kShadowRanges),
                     Shadow("camera/cockpit/2/shadow/", 1.5f, 20.0f, 0.001f, 1.2f, kShadowRanges)}
{
}

sChaseCameraTuning::sChaseCameraTuning()
    : mSets{ChaseSet(1, -3.5f, 1.25f, 1.1f, 0.55f, 0.75f, 1.0f, 1.5f, 1.2f),
            ChaseSet(2, -3.5f, 1.25f, 1.1f, 0.0f, 0.5f, 1.25f, 1.5f, 1.2f),
            ChaseSet(3, -4.9f, 2.27f, 1.7f, 0.4f, 1.0f, 0.25f, 4.0f, 2.5f)}
{
}

sWheelCameraTuning::sWheelCameraTuning()
    : mShadow{Shadow("camera/wheel/front/shadow/", 0.5f, 20.0f, 0.001f, 1.2f, kShadowRanges),
              Shadow("camera/wheel/rear/shadow/", 0.5f, 20.0f, 0.001f, 1.2f, kShadowRanges)}
{
}

void sMinimumFovTuning::ResetTvValues()
{
    for (FloatTweakVariable* tv : mTv)
        tv->SetClamped(0.4f);
}

sCameraTuning::sCameraTuning()
{
    for (int t = 0; t < kCameraTracks; ++t)
    {
        mMinimumFov.mTrack[t] = Make(0.0f, std::string("camera/track/min_fov/") + kTrackKeys[t], 0.0f, 3.0f);
        mMinimumFov.mTv[t] = Make(0.0f, std::string("camera/tv/min_fov/") + kTrackKeys[t], 0.0f, 3.0f);
    }
    for (int m = 0; m < kBikeCameraMounts; ++m)
    {
        FloatTweakVariable* values[15];
        for (int v = 0; v < 15; ++v)
        {
            const sMountDefaults& d = kMountDefaults[v];
            values[v] = Make(d.mValues[m], "bike/code/cameras/tweakWheel" + std::to_string(m + 1) + "/" + d.mName,
                             d.mMin, d.mMax);
        }
        mMounts[m] = {values[0], values[1], values[2],  values[3],  values[4],  values[5],  values[6], values[7],
                      values[8], values[9], values[10], values[11], values[12], values[13], values[14]};
    }
}
