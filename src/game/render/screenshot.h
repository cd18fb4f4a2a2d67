#pragma once
// Screenshots: a request asks for a PNG of the next picture drawn; the frame writes it after that picture's
// present, from the back buffer, into the set-up's screenshot folder.

#include <functional>
#include <string>

namespace Gfx
{
class IDevice;
}

/// Sets the device-state word's screenshot bit.
void RequestScreenshot();
/// The console's "ss" hook; empty while the device draws no pictures, so that "ss" says there are none.
std::function<void()> ScreenshotHook();

/// The first "korvanNNNN.png" (0000 to 9999) that does not exist in folder; empty when all do.
std::string NextScreenshotName(const std::string& folder);
/// Writes the back buffer under the next free name; written receives the file's path.
bool WriteScreenshot(Gfx::IDevice& device, const std::string& folder, std::string* written);
