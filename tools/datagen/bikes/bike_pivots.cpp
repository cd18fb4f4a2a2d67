#include "bikes/bike_pivots.h"

#include "bikes/bike_geometry.h"

#include <array>
#include <cstring>

namespace Bikes
{

namespace
{

void PutWord(std::vector<uint8_t>& out, uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(word >> shift));
}

void PutFloat(std::vector<uint8_t>& out, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    PutWord(out, bits);
}

// The clip-on bar's outer end as the forks build it, with the forks straight.
Vector3 RightBarEnd(const sBikeShape& s)
{
    const Vector3 axis = SteeringAxis(s), across(1.0f, 0.0f, 0.0f);
    const Vector3 back = Cross(across, axis);
    const float spread = 0.5f * s.mTyreWidth[0] + 0.045f;
    const Vector3 root = across * spread + axis * 0.02f + back * 0.03f;
    return Head(s) + BarEnd(s, root, 0.15f, 1.0f);
}

} // namespace

std::vector<uint8_t> PivotsFile(const sBikeShape& shape)
{
    // The seat pad's top, a third of the way back along it (bike_models' seat loft).
    const sStation& seatFront = shape.mTail.front();
    const sStation& tailEnd = shape.mTail.back();
    const std::array<std::array<float, 4>, 9> records = {{
        {FrontAxle(shape).x, FrontAxle(shape).y, FrontAxle(shape).z, shape.mWheelRadius[0]},
        {RearAxle(shape).x, RearAxle(shape).y, RearAxle(shape).z, shape.mWheelRadius[1]},
        {Head(shape).x, Head(shape).y, Head(shape).z, 0.0f},
        {Pivot(shape).x, Pivot(shape).y, Pivot(shape).z, 0.0f},
        {PegMiddle(-1.0f).x, PegMiddle(-1.0f).y, PegMiddle(-1.0f).z, 0.0f},
        {PegMiddle(1.0f).x, PegMiddle(1.0f).y, PegMiddle(1.0f).z, 0.0f},
        {0.0f, seatFront.mTop + 0.045f, seatFront.mZ - 0.1f, 0.0f},
        {RightBarEnd(shape).x, RightBarEnd(shape).y, RightBarEnd(shape).z, 0.0f},
        {0.0f, 0.5f * (tailEnd.mTop + tailEnd.mBottom), tailEnd.mZ, 0.0f},
    }};
    std::vector<uint8_t> out;
    PutWord(out, uint32_t(records.size()));
    for (const auto& record : records)
        for (float value : record)
            PutFloat(out, value);
    return out;
}

} // namespace Bikes
