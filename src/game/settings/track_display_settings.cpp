#include "game/settings/track_display_settings.h"

#include "core/format.h"
#include "storage/files/ves_error.h"
#include "tweak/settings_file.h"

#include <algorithm>

namespace
{

const char* const kObjectTypeNames[] = {"none",   "cbody",   "playerbike", "aibike", "cone",    "barrel",
                                        "aboard", "cmarker", "checkpoint", "jump",   "invalid", nullptr};

} // namespace

sTrackDisplaySettings gTrackDisplay;
sInstanceSettings gInstanceSettings;

sInstanceSettings::sInstanceSettings() : mType(eObjectType::Invalid, "instance/type", kObjectTypeNames) {}

float NearClipDistance(float distance)
{
    const float nearClip = std::min(distance * gTrackDisplay.mNearClip.Value(), gTrackDisplay.mMaxNearClip.Value());
    return std::max(nearClip, gTrackDisplay.mMinNearClip.Value());
}

float RaceEffectBrightness()
{
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i)
        sum += gTrackDisplay.mDiffuse[i].Value() + gTrackDisplay.mAmbient[i].Value();
    return std::min(sum / 3.0f + 0.1f, 1.0f);
}

sInstanceDescription ReadInstanceDescription(const char* kind)
{
    sInstanceSettings& s = gInstanceSettings;
    for (FloatTweakVariable& size : s.mCuboid)
        size.SetClamped(1.0f);
    s.mRenderState.SetClamped(0);
    char path[256];
    StrFormat(path, sizeof(path), "instances/%s.params", kind);
    {
        cVesQuietScope quiet;
        TweakVar::LoadSettingsFile(path, false);
    }
    sInstanceDescription description;
    description.mType = s.mType.Get();
    description.mMass = s.mMass.Value();
    for (int i = 0; i < 3; ++i)
        description.mCuboid[i] = s.mCuboid[i].Value();
    description.mRenderState = s.mRenderState.Value();
    return description;
}
