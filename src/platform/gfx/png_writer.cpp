#include "platform/gfx/png_writer.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace Gfx
{

bool WritePng(const std::string& path, uint32_t width, uint32_t height, const uint8_t* bgra, bool keepAlpha,
              std::string* error)
{
    auto fail = [error](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!bgra || width == 0 || height == 0)
        return fail("no picture to write");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = keepAlpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    std::vector<uint8_t> packed;
    const uint8_t* rows = bgra;
    if (!keepAlpha)
    {
        packed.resize(size_t(width) * height * 3);
        for (size_t i = 0, n = size_t(width) * height; i < n; ++i)
        {
            packed[i * 3 + 0] = bgra[i * 4 + 0];
            packed[i * 3 + 1] = bgra[i * 4 + 1];
            packed[i * 3 + 2] = bgra[i * 4 + 2];
        }
        rows = packed.data();
    }
    // Written beside the target and renamed over it, so that a reader never sees half a file.
    const std::string temporary = path + ".part";
    if (!png_image_write_to_file(&image, temporary.c_str(), 0, rows, 0, nullptr))
    {
        const std::string why = std::string("cannot write ") + path + ": " + image.message;
        png_image_free(&image);
        std::remove(temporary.c_str());
        return fail(why);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        return fail("cannot write " + path);
    }
    return true;
}

bool WriteBackBufferPng(IDevice& device, const std::string& path, std::string* error)
{
    cTexture* back = device.BackBuffer();
    const sRect whole{0, 0, int32_t(back->Width()), int32_t(back->Height())};
    std::vector<uint8_t> pixels;
    if (!device.ReadPixels(back, whole, pixels))
    {
        if (error)
            *error = "cannot read the back buffer";
        return false;
    }
    return WritePng(path, back->Width(), back->Height(), pixels.data(), false, error);
}

} // namespace Gfx
