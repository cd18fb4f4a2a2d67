#include "game/render/screenshot.h"

#include "game/render/render_setup.h"
#include "render/legacy/legacy_device.h"

#include "core/format.h"
#include "platform/gfx/png_writer.h"

#include <filesystem>
#include <system_error>

namespace
{
constexpr int kScreenshotNames = 10000;
}

void RequestScreenshot()
{
    RenderDeviceFlags |= kDeviceFlagScreenshotRequest;
}

std::function<void()> ScreenshotHook()
{
    if (!RenderSetupDrawsPictures())
        return {};
    return [] { RequestScreenshot(); };
}

std::string NextScreenshotName(const std::string& folder)
{
    for (int number = 0; number < kScreenshotNames; ++number)
    {
        char name[32];
        StrFormat(name, sizeof(name), "korvan%04d.png", number);
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::path(folder) / name, error) && !error)
            return name;
    }
    return {};
}

bool WriteScreenshot(Gfx::IDevice& device, const std::string& folder, std::string* written)
{
    const std::string name = NextScreenshotName(folder);
    if (name.empty())
        return false;
    const std::string path = (std::filesystem::path(folder) / name).string();
    if (!Gfx::WriteBackBufferPng(device, path, nullptr))
        return false;
    if (written)
        *written = path;
    return true;
}
