#pragma once
// Pictures to PNG files: screenshots and the pictures of the drawing tests.

#include "platform/gfx/device.h"

#include <cstdint>
#include <string>

namespace Gfx
{

/// Rows from the top, 4 bytes a pixel in the order B, G, R, A. Without alpha the file holds RGB only.
bool WritePng(const std::string& path, uint32_t width, uint32_t height, const uint8_t* bgra, bool keepAlpha,
              std::string* error);

/// Reads the back buffer and writes it as an RGB picture.
bool WriteBackBufferPng(IDevice& device, const std::string& path, std::string* error);

} // namespace Gfx
