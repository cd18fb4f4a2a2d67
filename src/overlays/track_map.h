#pragma once
// The HUD's track map: read from the part of the track's ".map" file after its section records (the map's
// offset and scale and a page whose cells are the pieces of the outline, the rider dot last).

#include "frontend/draw/menu_space.h"
#include "frontend/text/font.h"

#include <cstdint>
#include <memory>
#include <string>

class Loader;

inline constexpr int32_t kMapFileMagic = 161;
inline constexpr int32_t kMapFileVersion = 2;
/// Section records a map may hold: a lap record has a slot for each and one more for the split at the line.
inline constexpr int32_t kMaxMapRecords = 44;

class cTrackMap
{
public:
    /// Reads a whole map file. False, with the reason, when the head, the records or the page are damaged.
    bool Read(Loader& loader, std::string* reason);
    /// Opens and reads the file; null, with one line of report, when it is missing or unusable.
    static std::unique_ptr<cTrackMap> Load(const char* path);

    int32_t PieceCount() const { return mPieces; }
    const Font& Page() const { return mPage; }
    /// The map's size in texels.
    float Width() const { return mWidth; }
    float Height() const { return mHeight; }
    /// A world point on the map, in texels from its top-left corner.
    MenuPoint WorldToMap(float x, float z) const;
    /// A cell's top-left corner and bottom-right corner on the map, in texels.
    void CellBox(int32_t cell, MenuPoint& tl, MenuPoint& br) const;

private:
    float mOffsetX = 0, mOffsetZ = 0, mScale = 0;
    int32_t mPieces = 0;
    float mWidth = 0, mHeight = 0;
    Font mPage;
};
