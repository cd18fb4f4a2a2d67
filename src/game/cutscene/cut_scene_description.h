#pragma once
// What a cut scene's two files hold: the description ("<name>_cutscene.xml": its type, model instances,
// cameras with their frames, focal points, named paths and the cut list) and the paths
// ("<name>_splines.xml", a node tree whose spline nodes carry walkers and bikes). Both are the
// serialiser's XML; every list has a fixed capacity, and a record that does not fit or indexes no place is
// reported and left out.
#include "core/maths/matrix44.h"
#include "race/moving_assets/node_tree.h"

#include <cstdint>
#include <string>
#include <vector>

/// Places a scene knows: 0 its own origin, 1 to 24 garages, grid slots or podium steps.
inline constexpr int32_t kCutScenePlaces = 25;
/// A record's focal point -1 stands for the scene's default place.
inline constexpr int32_t kDefaultPlace = -1;

enum class eCutSceneType : int32_t
{
    None = -1,
    PrePractice = 0,
    PostPractice = 1,
    Grid = 4,
    Podium = 5,
};

struct sCutSceneModelRecord
{
    Matrix44 mTransform;
    float mStart = 0.0f;     ///< Seconds into the clip
    int32_t mFocalPoint = 0; ///< kDefaultPlace or 0 .. 24
    std::string mModelFile;  ///< At most 128 characters
    std::string mClip;       ///< Empty: a prop
    std::string mSpline;     ///< Empty: it stays where it stands
};

struct sCutSceneFrame
{
    Matrix44 mView;               ///< Camera to reference frame: row 3 the position, row 2 the view, row 1 up
    float mFov = 1.5707964f;      ///< Radians
    float mFocusDistance = 10.0f; ///< Metres
    float mFocusRange = 70.0f;    ///< Metres
};

struct sCutSceneCameraRecord
{
    std::string mName;
    int32_t mFocalPoint = 0; ///< 0: its own transform; kDefaultPlace; else that place's
    Matrix44 mTransform;
    std::vector<sCutSceneFrame> mFrames; ///< At least one; never more than the record's "Frames"
};

struct sCutSceneFocalRecord
{
    int32_t mIdentifier = 0; ///< 0 .. 24
    Matrix44 mTransform;
    std::string mName;
};

struct sCutScenePathRecord
{
    std::string mName;
    int32_t mIndex = 0;
    int32_t mFocalPoint = 0;
};

struct sCutSceneCut
{
    std::string mCameraName;
    float mTime = 0.0f; ///< Seconds: the scene cuts to this cut's camera then
};

struct sCutSceneDescription
{
    static constexpr size_t kMaxModels = 500;
    static constexpr size_t kMaxCameras = 50;
    static constexpr size_t kMaxFocalPoints = 25;
    static constexpr size_t kMaxPaths = 50;
    static constexpr size_t kMaxCuts = 50;
    /// Frames a camera may hold: an hour at 60 a second keeps a damaged count from asking for gigabytes.
    static constexpr int32_t kMaxFrames = 216000;

    eCutSceneType mType = eCutSceneType::None;
    std::vector<sCutSceneModelRecord> mModels;
    std::vector<sCutSceneCameraRecord> mCameras;
    std::vector<sCutSceneFocalRecord> mFocalPoints;
    std::vector<sCutScenePathRecord> mPaths;
    std::vector<sCutSceneCut> mCuts;
};

/// Reads a description; false with a debug line naming the file when it does not open or is not the
/// serialiser's XML. Records that do not fit are reported and skipped; the rest loads.
bool ReadCutSceneDescription(const char* path, sCutSceneDescription& out);

/// Reads the paths file into a node tree below root; false with a line naming the file.
bool ReadCutScenePaths(const char* path, cNodeRoot& root);

/// Whether a file opens, without the file layer's missing-file report.
bool CutSceneFileExists(const char* path);
