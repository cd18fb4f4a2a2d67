// The lines draw through the 2D batch, so these tests run on the null device.

#include "../../render/null_device_environment.h"

namespace
{
const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new RenderTest::cNullDeviceEnvironment);
}
