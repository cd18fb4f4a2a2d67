#pragma once
// How the track is shown (reflections, the near clip, a sky colour, the light colours) and the default
// physical description of a trackside instance before its own parameter file is read.

#include "tweak/tweak.h"

#include <cstdint>
#include <string>

/// Physics object type of a trackside instance.
enum class eObjectType : int32_t
{
    None,
    CBody,
    PlayerBike,
    AiBike,
    Cone,
    Barrel,
    ABoard,
    CMarker,
    Checkpoint,
    Jump,
    Invalid,
};

struct sTrackDisplaySettings
{
    FloatTweakVariable mNearClip{0.3f, "track/clip/nearclip", 0.01f, 20.0f};
    FloatTweakVariable mMinNearClip{0.1f, "track/clip/minnearclip", 0.01f, 20.0f};
    FloatTweakVariable mMaxNearClip{10.0f, "track/clip/maxnearclip", 0.01f, 20.0f};
    FloatTweakVariable mSkyHeight{0.0f, "track/sky/height", -25.0f, 25.0f};             ///< Nothing reads it
    FloatTweakVariable mSkyRotate{0.0f, "track/sky/rotate", -3.14159265f, 3.14159265f}; ///< Radians
    FloatTweakVariable mSkySpeed{0.0f, "track/sky/speed", -0.002f, 0.002f};
    BoolTweakVariable mSkyStraight{true, "track/sky/straight"};
    FloatTweakVariable mSkyRed{0.0f, "track/sky/r", 0.0f, 255.0f};
    FloatTweakVariable mSkyGreen{0.0f, "track/sky/g", 0.0f, 255.0f};
    FloatTweakVariable mSkyBlue{0.0f, "track/sky/b", 0.0f, 255.0f};
    FloatTweakVariable mLightHeight{0.0f, "track/light/height", -2.0f, 1.0f};
    FloatTweakVariable mDiffuse[3] = {{0.0f, "track/light/diffuse_r", 0.0f, 1.0f},
                                      {0.0f, "track/light/diffuse_g", 0.0f, 1.0f},
                                      {0.0f, "track/light/diffuse_b", 0.0f, 1.0f}};
    FloatTweakVariable mAmbient[3] = {{0.0f, "track/light/ambient_r", 0.0f, 1.0f},
                                      {0.0f, "track/light/ambient_g", 0.0f, 1.0f},
                                      {0.0f, "track/light/ambient_b", 0.0f, 1.0f}};
    FloatTweakVariable mSpecular[3] = {{0.65f, "track/light/specular_r", 0.0f, 1.0f},
                                       {0.77f, "track/light/specular_g", 0.0f, 1.0f},
                                       {1.0f, "track/light/specular_b", 0.0f, 1.0f}}; ///< Nothing reads them
};

/// The instance being made; its parameter file sets these through the settings-file reader.
struct sInstanceSettings
{
    Kv2EnumTweakVariable<eObjectType> mType;
    FloatTweakVariable mMass{0.5f, "instance/mass", 0.0f, 2.0f};
    FloatTweakVariable mCuboid[3] = {{1.0f, "instance/cuboidx", 0.0f, 10.0f},
                                     {1.0f, "instance/cuboidy", 0.0f, 10.0f},
                                     {1.0f, "instance/cuboidz", 0.0f, 10.0f}};
    IntTweakVariable mRenderState{0, "instance/renderstate"};
    BoolTweakVariable mAssert{true, "instance/assert"}; ///< Nothing reads it
    BoolTweakVariable mRender{true, "instances/render"};

    sInstanceSettings();
};

extern sTrackDisplaySettings gTrackDisplay;
extern sInstanceSettings gInstanceSettings;

/// The race camera's near clip for its own distance value d, within the two limits.
float NearClipDistance(float distance);
/// The race effects' brightness from the light colours: the six components / 3 + 0.1, at most 1.
float RaceEffectBrightness();

/// A trackside instance's description, after its kind's file has been read.
struct sInstanceDescription
{
    eObjectType mType = eObjectType::Invalid;
    float mMass = 0.0f;
    float mCuboid[3] = {};
    int32_t mRenderState = 0;
};

/// Resets the box and render state, reads "instances/<kind>.params" (quietly: a kind without a file keeps
/// the defaults) and fills the description. Type and mass carry over from the instance before. False, with
/// an error naming the file, when a line of it sets no variable or the kind is left without an object type.
bool ReadInstanceDescription(const char* kind, sInstanceDescription& description, std::string& error);
