// Fonts read their texture page into a device texture, so the screens run on the null device.

#include "../../render/null_device_environment.h"

namespace
{
const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new RenderTest::cNullDeviceEnvironment);
}
