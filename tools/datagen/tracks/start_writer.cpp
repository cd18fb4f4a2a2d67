#include "tracks/start_writer.h"

#include "tracks/track_file_writers.h"

#include <cmath>

namespace
{

constexpr float kPitLaneBack = 150.0f; ///< Metres before the line where a pit-lane start stands

/// The place a distance back from node 0 along the lap and a lateral offset across the road.
sStartPlace Behind(const cTrackGeometry& geometry, float back, float lateral)
{
    const float spacing = geometry.Length() / static_cast<float>(geometry.Count());
    const float nodes = back / spacing;
    const int before = static_cast<int>(std::ceil(nodes));
    const float t = static_cast<float>(before) - nodes; // 0 at node -before, towards the next node
    const sTrackNode& a = geometry.Node(-before);
    const sTrackNode& b = geometry.Node(-before + 1);
    sStartPlace place;
    const Vector3 centre = a.mPosition + (b.mPosition - a.mPosition) * t;
    Vector3 right = a.mRight + (b.mRight - a.mRight) * t;
    right.NormaliseSafe();
    place.mPosition = centre + right * lateral;
    place.mForward = a.mForward + (b.mForward - a.mForward) * t;
    place.mForward.NormaliseSafe();
    return place;
}

void WritePlace(cByteWriter& out, const sStartPlace& place)
{
    out.Vector(place.mPosition);
    out.Vector(place.mForward);
}

} // namespace

sStartPlace GridSlot(const cTrackGeometry& geometry, int slot, bool reversed)
{
    const int row = slot / kGridRowSlots, column = slot % kGridRowSlots;
    const float back =
        kGridFirstRow + kGridRowPitch * static_cast<float>(row) + kGridStagger * static_cast<float>(column);
    const float lateral = kGridSpacing * static_cast<float>(column - (kGridRowSlots - 1) / 2);
    if (!reversed)
        return Behind(geometry, back, lateral);
    // Ridden backwards the grid lies past node 0, facing the other way; its left is the node's right.
    sStartPlace place = Behind(geometry, -back, -lateral);
    place.mForward = place.mForward * -1.0f;
    return place;
}

sStartPlace PitLaneStart(const cTrackGeometry& geometry, bool reversed)
{
    // The pit lane's side of the road, before the line in each direction.
    const float lateral = geometry.Node(0).mRightWidth - 2.0f;
    if (!reversed)
        return Behind(geometry, kPitLaneBack, lateral);
    sStartPlace place = Behind(geometry, -kPitLaneBack, lateral);
    place.mForward = place.mForward * -1.0f;
    return place;
}

std::vector<uint8_t> WriteStartFile(const cTrackGeometry& geometry)
{
    cByteWriter out;
    for (bool reversed : {false, true})
    {
        out.I32(kGridSlots);
        for (int slot = 0; slot < kGridSlots; ++slot)
            WritePlace(out, GridSlot(geometry, slot, reversed));
    }
    WritePlace(out, PitLaneStart(geometry, false));
    WritePlace(out, PitLaneStart(geometry, true));
    return std::move(out.Bytes());
}
