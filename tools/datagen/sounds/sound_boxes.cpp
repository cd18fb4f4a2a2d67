#include "sounds/sound_boxes.h"

#include "tracks/track_geometry.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace
{

// The main stand as the trackside art places it: at the fourth node, beyond the right-hand wall.
constexpr int kStandNode = 4;
constexpr float kStandBehindWall = 5.0f; ///< Metres from the wall's foot to the stand's front
constexpr float kStandDepth = 16.0f;
constexpr float kStandHeight = 10.0f;
constexpr float kStandLength = 70.0f;
constexpr float kBeyondCentre = 6.0f; ///< The box reaches this far left of the track's centre line

Vector3 Level(const Vector3& v)
{
    const float length = std::sqrt(v.x * v.x + v.z * v.z);
    return length > 0.0f ? Vector3(v.x / length, 0.0f, v.z / length) : Vector3(1.0f, 0.0f, 0.0f);
}

void Vector(std::ostringstream& out, const char* name, const Vector3& v)
{
    out << "<" << name << " X=\"" << v.x << "\" Y=\"" << v.y << "\" Z=\"" << v.z << "\" />";
}

} // namespace

std::vector<uint8_t> WriteSoundBoxesFile(const cTrackGeometry& track)
{
    const sTrackNode& node = track.Node(kStandNode);
    const Vector3 across = Level(node.mRight);
    const Vector3 along = Level(node.mForward);
    const Vector3 up(0.0f, 1.0f, 0.0f);
    const Vector3 foot = track.WallFootRight(kStandNode);
    Vector3 front = foot + across * kStandBehindWall;
    front.y = std::min(foot.y, track.TerrainHeight(front.x, front.z));

    const Vector3 seats = front + across * (kStandDepth * 0.5f) + up * (kStandHeight * 0.5f);
    // From left of the centre line to the back of the stand, up over its roof.
    const Vector3 near = node.mPosition - across * kBeyondCentre;
    const Vector3 back = front + across * kStandDepth;
    const float reach = std::abs(Vector3Dot(back - near, across));
    Vector3 centre = near + across * (reach * 0.5f);
    centre.y = std::min(node.mPosition.y, front.y) + kStandHeight * 0.5f;
    const Vector3 half(kStandLength * 0.5f, kStandHeight * 0.5f + 4.0f, reach * 0.5f);

    const bool street = track.Description().mKind == eTrackKind::Street;
    std::ostringstream out;
    out.precision(7);
    out << "<?xml version=\"1.0\" ?>\n<Root FileVersion=\"1.0\">\n";
    // Street courses have no loudspeakers.
    out << "    <SOUND_BOX StringID=\"" << (street ? "StreetStand" : "Grandstand") << "\">";
    Vector(out, "Position", seats);
    out << "</SOUND_BOX>\n";
    out << "    <TUNNEL_BOX Bloom=\"0\" Reverb=\"Grandstand\"><Box>";
    Vector(out, "Pos", centre);
    out << "<Ori>";
    Vector(out, "Row0", along);
    Vector(out, "Row1", up);
    Vector(out, "Row2", across);
    out << "</Ori>";
    Vector(out, "Size", half);
    out << "</Box></TUNNEL_BOX>\n</Root>\n";
    const std::string text = out.str();
    return std::vector<uint8_t>(text.begin(), text.end());
}
