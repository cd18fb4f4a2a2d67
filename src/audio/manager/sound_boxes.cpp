#include "audio/manager/sound_boxes.h"

#include "platform/sound/event_system.h"
#include "storage/serialise/xml/xml_node.h"

#include <cmath>
#include <cstdlib>

namespace Audio
{

namespace
{

using Pemm::cXMLElement;

float ReadFloat(const cXMLElement* element, const char* name)
{
    const char* text = element ? element->GetAttribute(name) : nullptr;
    if (!text)
        return 0.0f;
    const float value = std::strtof(text, nullptr);
    return std::isfinite(value) ? value : 0.0f;
}

Vector3 ReadVector(const cXMLElement* parent, const char* name)
{
    const cXMLElement* element = parent ? parent->FirstChildElement(name, false) : nullptr;
    return Vector3(ReadFloat(element, "X"), ReadFloat(element, "Y"), ReadFloat(element, "Z"));
}

std::string ReadName(const cXMLElement& element, const char* name)
{
    const char* text = element.GetAttribute(name);
    std::string out = text ? text : "";
    if (out.size() > cSoundBoxSet::kMaxName)
        out.resize(cSoundBoxSet::kMaxName);
    return out;
}

} // namespace

bool sTunnelBox::Contains(const Vector3& point) const
{
    Vector3 d;
    Vec3Sub(d, point, mCentre);
    return std::abs(Vector3Dot(d, mAxes[0])) <= mHalfSize.x && std::abs(Vector3Dot(d, mAxes[1])) <= mHalfSize.y &&
           std::abs(Vector3Dot(d, mAxes[2])) <= mHalfSize.z;
}

bool cSoundBoxSet::LoadText(std::string_view text, std::string& error)
{
    mSoundBoxes.clear();
    mTunnelBoxes.clear();
    mZones.clear();
    Pemm::cXMLDocument document(true);
    const std::string copy(text);
    if (!document.ParseText(copy.c_str()))
    {
        error = std::string("not readable: ") + document.GetErrorText();
        return false;
    }
    const cXMLElement* root = document.FirstChildElement("Root", false);
    if (!root || ReadFloat(root, "FileVersion") != 1.0f)
    {
        error = "no Root element of version 1.0";
        return false;
    }
    for (const cXMLElement* e = root->FirstChildElement("SOUND_BOX", false); e;
         e = e->NextSiblingElement("SOUND_BOX", false))
        mSoundBoxes.push_back({ReadVector(e, "Position"), ReadName(*e, "StringID")});
    for (const cXMLElement* e = root->FirstChildElement("TUNNEL_BOX", false); e;
         e = e->NextSiblingElement("TUNNEL_BOX", false))
    {
        sTunnelBox& box = mTunnelBoxes.emplace_back();
        const cXMLElement* shape = e->FirstChildElement("Box", false);
        box.mCentre = ReadVector(shape, "Pos");
        const cXMLElement* orientation = shape ? shape->FirstChildElement("Ori", false) : nullptr;
        box.mAxes[0] = ReadVector(orientation, "Row0");
        box.mAxes[1] = ReadVector(orientation, "Row1");
        box.mAxes[2] = ReadVector(orientation, "Row2");
        box.mHalfSize = ReadVector(shape, "Size");
        const char* bloom = e->GetAttribute("Bloom");
        box.mBloom = bloom && (std::string(bloom) == "1" || std::string(bloom) == "true");
        box.mReverb = ReadName(*e, "Reverb");
    }
    return true;
}

void cSoundBoxSet::BuildZones(const Sound::cEventSystem& events)
{
    mZones.clear();
    Sound::sReverbProperties fallback;
    events.GetReverbPreset("Default", fallback);
    for (const sTunnelBox& box : mTunnelBoxes)
    {
        sReverbZone& zone = mZones.emplace_back();
        zone.mName = box.mReverb;
        if (!events.GetReverbPreset(box.mReverb, zone.mProperties))
            zone.mProperties = fallback;
        zone.mBox = box;
    }
}

const Sound::sReverbProperties* cSoundBoxSet::FindReverbZone(const Vector3& point) const
{
    for (const sReverbZone& zone : mZones)
        if (zone.mBox.Contains(point))
            return &zone.mProperties;
    return nullptr;
}

} // namespace Audio
