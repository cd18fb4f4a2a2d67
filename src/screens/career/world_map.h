#pragma once
// The world map of a season's status screen: the rest of the world and up to 17 regions as flat triangle
// meshes in map units (longitude / 180, latitude / 180), the region table (view, zoom and country codes)
// and a centre for each track, all read once from "root_archive|map/". The view zooms from the whole world
// onto the current round's region inside a round window and marks the round's track.

#include "frontend/draw/menu_space.h"

#include <array>
#include <cstdint>
#include <vector>

inline constexpr int kWorldMapRegions = 17;
inline constexpr int kWorldMapCountries = 12;
inline constexpr int kWorldMapTracks = 35;

struct sMapRegion
{
    char mName[16] = {};
    MenuPoint mView;    ///< Map units; the point the view centres on
    float mZoom = 1.0f; ///< 1 shows the whole world across the window
    int32_t mCodeCount = 0;
    char mCodes[kWorldMapCountries][4] = {};
    std::vector<MenuPoint> mTriangles; ///< Three points a triangle, map units
};

/// Reads one mesh: a 32-bit triangle count, then two floats a point. False, with one line naming the file,
/// when it is missing, short, longer than its count or holds a point that is not finite.
bool ReadMapMesh(const char* path, std::vector<MenuPoint>& triangles);
/// Reads the region table: count (1..17), fallback region, then 80-byte records (name, view, zoom, code count, 12 codes
/// of 4 bytes). False with one line naming the file when anything is out of range.
bool ReadMapRegions(const char* path, std::vector<sMapRegion>& regions, int32_t& fallback);
/// Reads "tracks.centers": a count, then records of three floats of which the third and second are the
/// centre's x and y. Entries past the count stay at 0, 0; records past 35 are ignored.
bool ReadTrackCentres(const char* path, std::array<MenuPoint, kWorldMapTracks>& centres);

class cWorldMap
{
public:
    /// Loads the map from folder ("root_archive|map" in the game) on the first call; later calls do
    /// nothing. A missing or damaged file leaves the map unloaded after one report line.
    void Load(const char* folder = "root_archive|map");
    bool Ready() const { return mReady; }
    int32_t RegionCount() const { return int32_t(mRegions.size()); }
    const sMapRegion& Region(int32_t index) const;
    /// The region listing the three-letter code; the fallback region for a code no region lists.
    int32_t RegionOfCountry(const char* code) const;
    MenuPoint TrackCentre(int32_t trackId) const;
    const std::vector<MenuPoint>& RestOfWorld() const { return mRest; }

private:
    bool mTried = false;
    bool mReady = false;
    std::vector<sMapRegion> mRegions;
    std::vector<MenuPoint> mRest;
    int32_t mFallback = 0;
    std::array<MenuPoint, kWorldMapTracks> mCentres{};
};

cWorldMap& WorldMap();

/// The moving view of the map on the status screen.
class cStatusMapView
{
public:
    /// A new visit: the view jumps onto the region, zooms in from the whole world and fades in again.
    void Enter(const cWorldMap& map, int32_t region, MenuPoint highlight);
    /// Moves the offset, zoom and highlight 5 % of the way to their targets.
    void Step(const cWorldMap& map, int32_t region, MenuPoint highlight);
    /// Draws the round window with the meshes, the region lit in the class's colour and the round's
    /// mark; advances the fade and the mark's turning once a draw.
    void Draw(const cWorldMap& map, int32_t region, bool street);

    float Zoom() const { return mZoom; }
    MenuPoint Offset() const { return mOffset; }
    float Fade() const { return mFade; }
    float Swirl() const { return mSwirl; }
    /// Where a map point lands on the screen with the current view.
    MenuPoint ToScreen(MenuPoint p) const;

private:
    float mZoom = 1.0f;
    MenuPoint mOffset;
    MenuPoint mHighlight;
    float mFade = -1.0f;
    float mSwirl = 0.0f;
};

/// Clips a triangle to a convex polygon given anticlockwise on the screen; returns the clipped polygon's
/// points (none when the two do not meet).
std::vector<MenuPoint> ClipToConvex(const MenuPoint triangle[3], const std::vector<MenuPoint>& window);
