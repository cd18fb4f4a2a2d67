// The per-object daylight scattering: extinction grows with the depth along the view axis, and the
// in-scattering stays a number even where the phase sum would reach zero or below.

#include "render/lighting/environment_lighting.h"
#include "render/shader/global_register_file.h"
#include "render/shader/global_shader_registers.h"
#include "render/shader/shader_register_data.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
std::vector<uint8_t> LightingRegisters()
{
    sGlobalRegisterFile file;
    for (const char* name :
         {"light_ambient", "light_diffuse", "light_specular", "light_sun_direction", "lightscattering_gLS_C1",
          "lightscattering_gLS_C2", "lightscattering_gLS_C3", "lightscattering_gLS_TERRAIN_REFLECTANCE"})
        file.mFloats.push_back({name, 1, -1, -1});
    return WriteGlobalRegisterFile(file);
}

TEST(Scattering, ExtinctionFollowsDepthAndNoPhaseSumGivesNaN)
{
    cGlobalShaderRegisters globals(LightingRegisters());
    cEnvironmentLighting lighting;
    // A view looking down +z from the origin; the object 100 m ahead.
    const Matrix44 view;
    const Vector3 camera(0, 0, 0), object(0, 0, 100);
    const Vector4& c1 = lighting.Cached(cEnvironmentLighting::kScatterC1);
    struct sCase
    {
        float mPhaseOffset;
        Vector3 mSun;
    } cases[] = {
        {c1.w, {0, 1, 0}},  // the daylight's own offset, sun overhead
        {0.0f, {0, 0, -1}}, // looking straight into the sun with no offset: the sum is 0
        {-2.0f, {0, 0, 1}}, // a material's negative offset
    };
    for (const sCase& c : cases)
    {
        GlobalShaderRegisters()->FindConstant("lightscattering_gLS_C1")->SetVector4({c1.x, c1.y, c1.z, c.mPhaseOffset});
        lighting.ReadBack();
        Vector3 extinction, inscattering;
        lighting.ComputeScattering(object, extinction, inscattering, view, camera, c.mSun);
        EXPECT_NEAR(extinction.x, std::exp(-100.0f * c1.x), 1e-6f);
        EXPECT_LT(extinction.z, extinction.x) << "blue fades first";
        for (float v : {inscattering.x, inscattering.y, inscattering.z})
            EXPECT_TRUE(std::isfinite(v)) << c.mPhaseOffset;
    }
}

} // namespace
