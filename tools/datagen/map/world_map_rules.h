#pragma once
// The season status screen's world map: hand-drawn outlines in degrees turned into triangle meshes, the
// region table and the track positions, all from assets/map/world_map.txt into map.ark.

#include "rules/archive_plan.h"

#include <cstdint>
#include <string>
#include <vector>

/// A map point: longitude / 180 and latitude / 180, so the world spans x -1..1 and y -0.5..0.5.
struct sMapPoint
{
    float x = 0.0f, y = 0.0f;
};

struct sWorldMapSource
{
    struct sRegion
    {
        std::string mName;
        sMapPoint mView;
        float mZoom = 1.0f;
        std::vector<std::string> mCountries;
        std::vector<sMapPoint> mTriangles; ///< Three points a triangle
    };
    std::vector<sRegion> mRegions;
    std::vector<sMapPoint> mRestTriangles;
    int mFallback = 0;
    std::vector<sMapPoint> mTrackCentres; ///< By track id; a track without a line stays at 0, 0
};

inline constexpr int kMapMaxRegions = 17;
inline constexpr int kMapMaxCountries = 12;
inline constexpr int kMapTracks = 35;

/// Cuts a simple polygon (either winding) into triangles by clipping ears; false when it is not simple
/// enough to be cut whole.
bool TriangulateOutline(const std::vector<sMapPoint>& outline, std::vector<sMapPoint>& triangles);

/// Parses the map's text; false with the line and reason of the first fault.
bool ParseWorldMap(const std::string& text, sWorldMapSource& out, int& faultLine, std::string& reason);

/// The files of map.ark, in the layouts docs/formats.md gives.
std::vector<uint8_t> MapMeshBytes(const std::vector<sMapPoint>& triangles);
std::vector<uint8_t> MapRegionTableBytes(const sWorldMapSource& map);
std::vector<uint8_t> TrackCentresBytes(const sWorldMapSource& map);

/// "region_NN.mesh": the mesh of the table's region NN.
std::string MapMeshName(int region);

void AddWorldMapRules(cArchivePlan& archives);
