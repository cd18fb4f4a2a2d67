#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it afterwards.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

class cTempFolder
{
public:
    cTempFolder()
    {
        static int serial = 0;
        mPath = std::filesystem::temp_directory_path() /
                ("korvan_storage_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(mPath);
    }
    ~cTempFolder() { std::filesystem::remove_all(mPath); }

    /// The native folder with a trailing separator, as folder mounts take it.
    std::string Folder() const { return mPath.string() + "/"; }
    std::filesystem::path operator/(const std::string& relative) const { return mPath / relative; }

    void Write(const std::string& relative, const std::vector<uint8_t>& bytes) const
    {
        const std::filesystem::path file = mPath / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void Write(const std::string& relative, const std::string& text) const
    {
        Write(relative, std::vector<uint8_t>(text.begin(), text.end()));
    }
    std::string Read(const std::string& relative) const
    {
        std::ifstream in(mPath / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path mPath;
};
