#pragma once
// A small font made for the tests: every cell 8 texels wide and 16 high, so with the cell style one cell is
// one unit wide and one line high. Code points 32..127 are glyphs 1..96 ('i' is a narrow 4-texel cell),
// U+0400..U+0401 lie in a second zone; glyph 0 is the reference cell.

#include "../../scratch_folder.h"
#include "frontend/text/font.h"
#include "frontend/text/font_writer.h"
#include "frontend/text/text_style.h"

#include "storage/files/folder/folder_factory.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace FontTest
{

inline const std::filesystem::path& Folder()
{
    static const std::filesystem::path folder = [] {
        std::filesystem::path path = MakeScratchFolder("frontend_font_files");
        static WinFileFactory factory("ftest", 4096);
        factory.SetFolder(path.string() + "/");
        VesRegisterFactory(&factory);
        return path;
    }();
    return folder;
}

/// Writes beside the file and renames over it: the test programs run side by side and read the same files.
inline void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes)
{
    const std::filesystem::path target = Folder() / name;
    const std::filesystem::path part = Folder() / (name + ".part" + std::to_string(::getpid()));
    {
        std::ofstream out(part, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::filesystem::rename(part, target);
}

inline sFontPage CellPage()
{
    sFontPage page;
    page.width = 128;
    page.height = 128;
    page.argb.assign(size_t(page.width) * page.height, 0x00FFFFFF);
    auto cell = [&](int index, float widthTexels) {
        const int col = index % 16, row = index / 16;
        FontGlyph g;
        g.uLeft = float(col * 8) / 128.0f;
        g.uRight = g.uLeft + widthTexels / 128.0f;
        g.vTop = float(row * 16) / 128.0f;
        g.vBottom = g.vTop + 16.0f / 128.0f;
        return g;
    };
    // 97 cells fill rows of 16 in a 128 x 128 page only up to index 63; the rest reuse cell positions, which
    // the measuring tests do not look at.
    for (int i = 0; i < 99; ++i)
        page.glyphs.push_back(cell(i % 64, i == 'i' - 31 ? 4.0f : 8.0f));
    return page;
}

inline std::vector<FontZone> CellZones()
{
    return {{32, 127, 1, 0}, {0x400, 0x401, 97, 0}};
}

/// Writes the cell font as "ftest|<name>" and makes it current; false when it does not load.
inline bool UseCellFont(const char* name = "cells")
{
    WriteFile(std::string(name) + ".font", WriteFontFile(CellPage()));
    WriteFile(std::string(name) + ".zones", WriteZonesFile(CellZones()));
    MenuFont font;
    if (!font.Load((std::string("ftest|") + name).c_str()))
        return false;
    SelectFont(font);
    SetTextScale(1.0f);
    return true;
}

/// One texel per cell unit across, one line per 16 texels down, no gaps.
inline TextStyle CellStyle(float letterSpacing = 0.0f)
{
    TextStyle s = TextStyle::InitDefault();
    s.xScale = 1.0f / 8.0f;
    s.yScale = 1.0f / 16.0f;
    s.letterSpacing = letterSpacing;
    s.lineSpacing = 0.0f;
    return s;
}

} // namespace FontTest
