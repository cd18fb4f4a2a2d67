#pragma once
// Hand-made texture files for the tests, written into a folder mount "rtex".

#include "../../scratch_folder.h"
#include "storage/files/folder/folder_factory.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace RenderTest
{

inline const std::filesystem::path& TextureFolder()
{
    static const std::filesystem::path folder = [] {
        std::filesystem::path path = MakeScratchFolder("render_texture_files");
        static WinFileFactory factory("rtex", 4096);
        factory.SetFolder(path.string() + "/");
        VesRegisterFactory(&factory);
        return path;
    }();
    return folder;
}

struct cBytes
{
    std::vector<uint8_t> mData;
    cBytes& U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            mData.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    cBytes& U16(uint16_t v)
    {
        mData.push_back(uint8_t(v));
        mData.push_back(uint8_t(v >> 8));
        return *this;
    }
    cBytes& U8(uint8_t v)
    {
        mData.push_back(v);
        return *this;
    }
    cBytes& Bytes(const std::vector<uint8_t>& b)
    {
        mData.insert(mData.end(), b.begin(), b.end());
        return *this;
    }
    cBytes& Text(const std::string& s)
    {
        mData.insert(mData.end(), s.begin(), s.end());
        return *this;
    }
};

/// One texture record: 2D (type 1) with the given levels' bytes, format code 2 (A8R8G8B8) unless given.
inline void AppendTextureRecord(cBytes& out, const std::string& name, uint32_t id, uint32_t width, uint32_t height,
                                const std::vector<std::vector<uint8_t>>& levels, uint32_t formatCode = 2,
                                uint32_t type = 1)
{
    // A cube (type 6) stores its levels once per face.
    const uint32_t levelCount = uint32_t(levels.size()) / (type == 6 ? 6 : 1);
    out.U32(0).U32(uint32_t(name.size())).Text(name).U32(id).U32(formatCode).U32(type).U32(levelCount);
    out.U32(width).U32(height);
    for (const auto& level : levels)
        out.U32(uint32_t(level.size())).Bytes(level);
    out.U32(0);
}

inline std::vector<uint8_t> Pattern(size_t bytes, uint8_t seed)
{
    std::vector<uint8_t> out(bytes);
    for (size_t i = 0; i < bytes; ++i)
        out[i] = uint8_t(seed + i * 7);
    return out;
}

inline void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(TextureFolder() / name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::vector<uint8_t> TextureFile(const std::vector<uint8_t>& records, uint32_t count, uint32_t version = 8)
{
    cBytes out;
    out.U32(0x54455853).U32(version).U32(count).Bytes(records).U32(0);
    return out.mData;
}

} // namespace RenderTest
