#pragma once
// The HUD's track map: read from the part of the track's ".map" file after its section records (the map's
// offset and scale and a page whose cells are the pieces of the outline, the rider dot last).

#include "frontend/draw/colour.h"
#include "frontend/draw/menu_space.h"
#include "frontend/text/font.h"

#include <cstdint>
#include <memory>
#include <string>

class Loader;
class cRaceBike;
struct sHudFrame;
struct sTelemetryLap;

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

/// The colour and label of each piece of the map, numbered as the map draws them (backwards while the
/// reversed-track cheat is drawn). This one colours the pieces of a tag race by their owners and all
/// others grey, and labels none.
class cMapDrawer
{
public:
    cMapDrawer(const sHudFrame& frame, bool reversed, int32_t pieces)
        : mFrame(frame), mReversed(reversed), mPieces(pieces)
    {
    }
    virtual ~cMapDrawer() = default;
    virtual Colour PieceColour(int32_t piece) const;
    virtual std::string PieceLabel(int32_t) const { return {}; }
    /// The page cell that piece stands for.
    int32_t Cell(int32_t piece) const { return mReversed ? mPieces - 1 - piece : piece; }

protected:
    /// The index of the section drawn as the piece, -1 for none.
    int32_t SectionOfPiece(int32_t piece) const;

    const sHudFrame& mFrame;
    bool mReversed;
    int32_t mPieces;
};

/// Colours the pieces by how a lap went through their sections (section_classes.h), compared with the
/// reference lap; black without a lap.
class cTelemetryMapDrawer : public cMapDrawer
{
public:
    cTelemetryMapDrawer(const sHudFrame& frame, bool reversed, int32_t pieces, const sTelemetryLap* lap,
                        const sTelemetryLap* reference)
        : cMapDrawer(frame, reversed, pieces), mLap(lap), mReference(reference)
    {
    }
    Colour PieceColour(int32_t piece) const override;

private:
    const sTelemetryLap* mLap;
    const sTelemetryLap* mReference;
};

/// The colour of a grid slot's bike on the map and in the tag pieces it owns.
Colour MapBikeColour(int32_t gridSlot);
/// Whether the map of a race with that frame, following that bike, shows its running lap's sections:
/// the first view's player chose the telemetry map, one view, no tag scoring.
bool UsesTelemetryMap(const sHudFrame& frame, const cRaceBike* bike);
/// The pieces of a map at origin, k menu units a texel, coloured for the frame and the followed bike (the
/// telemetry colours when UsesTelemetryMap), the split pieces (4, -1 for none) again on top, then the labels.
void DrawPiecesFor(const cTrackMap& map, const sHudFrame& frame, const cRaceBike* followed, const int32_t* splits,
                   MenuPoint origin, float k, float alpha);
/// The race's map fitted into a rectangle of a race screen, with the riders' dots, at half the HUD's
/// scale; false when the race has no map to draw.
bool DrawMapForScreen(MenuPoint topLeft, MenuPoint bottomRight, const cRaceBike* bike, float alpha = 1.0f);
