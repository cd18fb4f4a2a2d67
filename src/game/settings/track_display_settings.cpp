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

bool ReadInstanceDescription(const char* kind, sInstanceDescription& description, std::string& error)
{
    sInstanceSettings& s = gInstanceSettings;
    for (FloatTweakVariable& size : s.mCuboid)
        size.SetClamped(1.0f);
    s.mRenderState.SetClamped(0);
    char path[256];
    StrFormat(path, sizeof(path), "instances/%s.params", kind);
    std::string text;
    bool read = false;
    {
        cVesQuietScope quiet;
        read = TweakVar::ReadWholeFile(path, 0, text);
    }
    // A file cut short ends in part of a name, or before the kind has a type: the kind's own file is named.
    const int unknown = read ? TweakVar::ReadSettingsLines(text, false) : 0;
    description.mType = s.mType.Get();
    description.mMass = s.mMass.Value();
    for (int i = 0; i < 3; ++i)
        description.mCuboid[i] = s.mCuboid[i].Value();
    description.mRenderState = s.mRenderState.Value();
    if (unknown > 0)
    {
        error = std::string(path) + ": line " + std::to_string(unknown) + " sets no instance setting";
        return false;
    }
    if (read && (description.mType == eObjectType::None || description.mType == eObjectType::Invalid))
    {
        error = std::string(path) + ": leaves the kind without an object type";
        return false;
    }
    return true;
}
