#pragma once
// The software GL driver leaks a little when a program unloads it at exit, and once it is unloaded the leak
// checker cannot name it. Under the address sanitizer, tests that start the real program in a window keep
// the driver loaded from the start (after the sanitizer's own runtime, which must come first), so the
// leak check still covers the game itself.

#include <filesystem>
#include <fstream>
#include <string>

namespace KorvanTest
{

/// The LD_PRELOAD value that keeps the driver loaded, or empty when none is needed.
inline std::string GlDriverPreload()
{
#if defined(__SANITIZE_ADDRESS__)
    const std::filesystem::path driver = "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so";
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
    {
        const size_t at = line.find('/');
        if (at != std::string::npos && line.find("libasan.so") != std::string::npos && std::filesystem::exists(driver))
            return line.substr(at) + " " + driver.string();
    }
#endif
    return {};
}

} // namespace KorvanTest
