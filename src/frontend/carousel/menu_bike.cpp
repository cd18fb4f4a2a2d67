#include "frontend/carousel/menu_bike.h"

#include "core/debug_output.h"
#include "core/format.h"
#include "storage/files/handles.h"
#include "tweak/tweak.h"

#include <cmath>
#include <cstring>
#include <map>
#include <string>

namespace
{

constexpr uint32_t kRecordBytes = 16;
constexpr float kWheelSpinStep = 0.1f; // radians a drawn frame

struct sMenuBikeSettings
{
    FloatTweakVariable mRenderOffsetY{-0.556f, "bike/bikeRenderOffsetY", -2.0f, 2.0f};
    FloatTweakVariable mRenderOffsetZ{0.778f, "bike/bikeRenderOffsetZ", -2.0f, 2.0f};
    BoolTweakVariable mSpinWheels{false, "frontend/mesh/bike/debug_spin_wheels"};
};
sMenuBikeSettings gSettings;

} // namespace

bool ReadBikePivots(const char* path, sMenuBikePivots& pivots)
{
    Loader loader;
    if (!loader.OpenQuiet(path))
    {
        DebugPrintf("Bike pivots %s are missing\n", path);
        return false;
    }
    const uint32_t bytes = loader.Remaining();
    const uint32_t count = bytes >= 4 ? loader.ReadU32() : 0;
    if (bytes < 4 || count > uint32_t(kMaxBikePivots) || bytes - 4 != count * kRecordBytes)
    {
        DebugPrintf("Bike pivots %s are damaged: %u bytes, %u records of at most %d\n", path, bytes, count,
                    kMaxBikePivots);
        return false;
    }
    sMenuBikePivots read;
    read.mCount = int32_t(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        sBikePivot& record = read.mRecords[i];
        for (float* value : {&record.x, &record.y, &record.z, &record.w})
        {
            *value = loader.ReadFloat();
            if (!std::isfinite(*value))
            {
                DebugPrintf("Bike pivots %s hold a value that is not a number in record %u\n", path, i);
                return false;
            }
        }
    }
    pivots = read;
    return true;
}

const sMenuBikePivots& MenuBikePivots(const char* shape)
{
    static std::map<std::string, sMenuBikePivots> read;
    const auto found = read.find(shape);
    if (found != read.end())
        return found->second;
    char path[128];
    StrFormat(path, sizeof(path), "root_archive|frontend/%s.pivots", shape);
    sMenuBikePivots& pivots = read[shape];
    ReadBikePivots(path, pivots);
    return pivots;
}

int32_t MenuBikeCategory(const char* category)
{
    if (std::strncmp(category, "kv", 2) == 0)
        return 0;
    return std::strncmp(category, "ex", 2) == 0 ? 1 : 2;
}

Matrix43 MenuModelTransform(const Vector3& position, float yaw, float pitch)
{
    const Vector3 right(std::cos(yaw), 0.0f, -std::sin(yaw)), forward(std::sin(yaw), 0.0f, std::cos(yaw));
    const Vector3 up(0.0f, 1.0f, 0.0f);
    Matrix43 m;
    m.Row(0) = right;
    m.Row(1) = up * std::cos(pitch) - forward * std::sin(pitch);
    m.Row(2) = forward * std::cos(pitch) + up * std::sin(pitch);
    m.Translation() = position;
    return m;
}

Vector3 MenuBikeTurningPoint(const sMenuBikePivots& pivots)
{
    const float height = -gSettings.mRenderOffsetY.Value();
    if (!pivots.Has(eBikePivot::RearAxle))
        return {0.0f, height, -gSettings.mRenderOffsetZ.Value()};
    const float middle = 0.5f * (pivots[eBikePivot::FrontAxle].z + pivots[eBikePivot::RearAxle].z);
    return {0.0f, height, middle};
}

Matrix43 MenuBikeFrame(const sMenuBikePivots& pivots, const Vector3& position, float yaw, float pitch)
{
    Matrix43 frame = MenuModelTransform(position, yaw, pitch);
    const Vector3 turn = MenuBikeTurningPoint(pivots);
    frame.Translation() = position - (frame.Row(0) * turn.x + frame.Row(1) * turn.y + frame.Row(2) * turn.z);
    return frame;
}

float MenuBikeWheelAngle(int64_t drawnFrame)
{
    return gSettings.mSpinWheels.Value() ? float(std::fmod(double(drawnFrame) * kWheelSpinStep, 6.283185307179586))
                                         : 0.0f;
}
