#pragma once
// A track's sound boxes: named static sounds at points, and tunnel boxes (oriented boxes, each naming a
// reverb preset) in which the reverb of the whole mix changes. Read from the track's
// "<folder>_sound_boxes.xml"; a track without the file has neither, and its race reverb is the ambience
// preset everywhere.

#include "core/maths/vector3.h"
#include "platform/sound/sound_data.h"

#include <string>
#include <string_view>
#include <vector>

namespace Sound
{
class cEventSystem;
}

namespace Audio
{

struct sSoundBox
{
    Vector3 mPosition;
    std::string mName; ///< The static asset sound that plays there
};

struct sTunnelBox
{
    Vector3 mCentre;
    Vector3 mAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}; ///< Rows of the orientation
    Vector3 mHalfSize;
    bool mBloom = false; ///< A camera zone for the race drawing as well
    std::string mReverb;

    /// Within the half size along each of the three axes.
    bool Contains(const Vector3& point) const;
};

struct sReverbZone
{
    std::string mName;
    Sound::sReverbProperties mProperties;
    sTunnelBox mBox;
};

class cSoundBoxSet
{
public:
    static constexpr size_t kMaxName = 255;

    /// Reads the file's text; false with the reason when it is no sound-box document, leaving the set empty.
    bool LoadText(std::string_view text, std::string& error);
    /// A zone per tunnel box: the event system's preset of the box's name, else its "Default" preset.
    void BuildZones(const Sound::cEventSystem& events);
    /// The properties of the first zone that contains the point, or null.
    const Sound::sReverbProperties* FindReverbZone(const Vector3& point) const;

    const std::vector<sSoundBox>& SoundBoxes() const { return mSoundBoxes; }
    const std::vector<sTunnelBox>& TunnelBoxes() const { return mTunnelBoxes; }
    const std::vector<sReverbZone>& Zones() const { return mZones; }

private:
    std::vector<sSoundBox> mSoundBoxes;
    std::vector<sTunnelBox> mTunnelBoxes;
    std::vector<sReverbZone> mZones;
};

} // namespace Audio
