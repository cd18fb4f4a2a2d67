#pragma once
// The device for runs without a window: every operation is accepted and checked as on the real device, and
// nothing is drawn. Read-back gives black pixels.

#include "platform/gfx/device.h"

#include <memory>

namespace Gfx
{

std::unique_ptr<IDevice> CreateNullDevice(const sDeviceSettings& settings);

} // namespace Gfx
