#include "game/cutscene/cut_scene_description.h"

#include "core/debug_output.h"
#include "storage/files/handles.h"
#include "storage/serialise/serialise_xml.h"
#include "storage/store/store_file.h"
#include "storage/store/vesh/vesh_file_system.h"

#include <cfloat>
#include <cstdint>
#include <memory>

namespace
{

constexpr float kFileVersion = 1.0f;
constexpr uint32_t kTextBytes = 129; ///< 128 characters and the terminator
constexpr int32_t kMaxSplinePoints = 4096;

Store::VeshFileSystem& Files()
{
    static Store::VeshFileSystem files;
    return files;
}

/// The serialiser over one open file, ended when it goes.
class cXmlFile
{
public:
    static std::unique_ptr<cXmlFile> Open(const char* path)
    {
        if (!CutSceneFileExists(path))
        {
            DebugPrintf("Cut scene file '%s' does not exist\n", path);
            return nullptr;
        }
        Store::cFile* file = Files().OpenFile(path, Store::kModeRead, 0);
        if (!file)
        {
            DebugPrintf("Cannot open the cut scene file '%s'\n", path);
            return nullptr;
        }
        auto reader = std::make_unique<Pemm::cSerialiseXML>(file, Pemm::SerialiseFlag::kReadOnly, kFileVersion);
        if (!reader->Begin())
        {
            DebugPrintf("The cut scene file '%s' is not readable XML\n", path);
            return nullptr;
        }
        return std::unique_ptr<cXmlFile>(new cXmlFile(std::move(reader)));
    }
    ~cXmlFile() { mReader->End(); }

    Pemm::cSerialiseXML& R() { return *mReader; }

    /// Enters the first child of that name; false (quietly) when there is none.
    bool Enter(const char* name) { return mReader->CountNodes(name) > 0 && mReader->BeginNode(name); }
    void Leave() { mReader->EndNode(); }
    bool Next(const char* name) { return mReader->NextNode(name); }

    int32_t Int(const char* name, int32_t fallback)
    {
        int32_t value = fallback;
        if (!mReader->SerialiseInt(name, value, INT32_MIN, INT32_MAX))
            return fallback;
        return value;
    }
    float Float(const char* name, float fallback)
    {
        float value = fallback;
        if (!mReader->SerialiseFloat(name, value, -FLT_MAX, FLT_MAX))
            return fallback;
        return value;
    }
    std::string Text(const char* name)
    {
        char buffer[kTextBytes] = {};
        mReader->SerialiseAttribute(name, buffer, sizeof(buffer));
        return buffer;
    }
    /// Three stored columns of four rows; the fourth column stays 0, 0, 0, 1.
    Matrix44 Matrix(const char* name)
    {
        Matrix44 m;
        if (!Enter(name))
            return m;
        static const char* const kRows[] = {"Row0", "Row1", "Row2", "Row3"};
        for (int r = 0; r < 4; ++r)
        {
            if (!Enter(kRows[r]))
                continue;
            m[r].x = Float("X", m[r].x);
            m[r].y = Float("Y", m[r].y);
            m[r].z = Float("Z", m[r].z);
            Leave();
        }
        Leave();
        return m;
    }

private:
    explicit cXmlFile(std::unique_ptr<Pemm::cSerialiseXML> reader) : mReader(std::move(reader)) {}
    std::unique_ptr<Pemm::cSerialiseXML> mReader;
};

bool ValidPlace(int32_t place, bool allowDefault)
{
    return (place >= 0 && place < kCutScenePlaces) || (allowDefault && place == kDefaultPlace);
}

/// Walks the children of a group, calling read on each; false from read skips the record.
template <typename Read>
void ForEach(cXmlFile& xml, const char* group, const char* item, Read&& read)
{
    if (!xml.Enter(group))
        return;
    if (xml.Enter(item))
    {
        do
            read();
        while (xml.Next(item));
        xml.Leave();
    }
    xml.Leave();
}

void ReadModels(cXmlFile& xml, const char* path, sCutSceneDescription& out)
{
    ForEach(xml, "ModelInstances", "ModelInstance", [&] {
        sCutSceneModelRecord record;
        record.mModelFile = xml.Text("ModelFile");
        record.mFocalPoint = xml.Int("FocalPoint", 0);
        if (xml.Enter("Animation"))
        {
            record.mClip = xml.Text("Clip");
            record.mStart = xml.Float("Start", 0.0f);
            xml.Leave();
        }
        if (xml.Enter("Position"))
        {
            record.mSpline = xml.Text("Spline");
            record.mTransform = xml.Matrix("Transform");
            xml.Leave();
        }
        if (!ValidPlace(record.mFocalPoint, true))
            DebugPrintf("%s: model '%s' names place %d, outside 0 to 24: left out\n", path, record.mModelFile.c_str(),
                        record.mFocalPoint);
        else if (out.mModels.size() >= sCutSceneDescription::kMaxModels)
            DebugPrintf("%s: more than %zu model instances: '%s' left out\n", path, sCutSceneDescription::kMaxModels,
                        record.mModelFile.c_str());
        else
            out.mModels.push_back(std::move(record));
    });
}

void ReadCameras(cXmlFile& xml, const char* path, sCutSceneDescription& out)
{
    ForEach(xml, "Cameras", "Camera", [&] {
        sCutSceneCameraRecord camera;
        camera.mName = xml.Text("Name");
        const int32_t frames = xml.Int("Frames", 0);
        camera.mFocalPoint = xml.Int("FocalPoint", 0);
        camera.mTransform = xml.Matrix("Transform");
        if (frames < 1 || frames > sCutSceneDescription::kMaxFrames || !ValidPlace(camera.mFocalPoint, true))
        {
            DebugPrintf("%s: camera '%s' has %d frames at place %d: left out\n", path, camera.mName.c_str(), frames,
                        camera.mFocalPoint);
            return;
        }
        if (xml.Enter("Frame"))
        {
            do
            {
                if (int32_t(camera.mFrames.size()) >= frames)
                    continue; // the table has room for the stated count only
                sCutSceneFrame frame;
                frame.mView = xml.Matrix("View");
                frame.mFov = xml.Float("FOV_angle", frame.mFov);
                frame.mFocusDistance = xml.Float("focus_distance", frame.mFocusDistance);
                frame.mFocusRange = xml.Float("focus_range", frame.mFocusRange);
                camera.mFrames.push_back(frame);
            } while (xml.Next("Frame"));
            xml.Leave();
        }
        if (int32_t(camera.mFrames.size()) < frames)
        {
            DebugPrintf("%s: camera '%s' holds %zu of its %d frames: left out\n", path, camera.mName.c_str(),
                        camera.mFrames.size(), frames);
            return;
        }
        if (out.mCameras.size() >= sCutSceneDescription::kMaxCameras)
        {
            DebugPrintf("%s: more than %zu cameras: '%s' left out\n", path, sCutSceneDescription::kMaxCameras,
                        camera.mName.c_str());
            return;
        }
        out.mCameras.push_back(std::move(camera));
    });
}

void ReadLists(cXmlFile& xml, const char* path, sCutSceneDescription& out)
{
    ForEach(xml, "FocalPoints", "FocalPoint", [&] {
        sCutSceneFocalRecord focal;
        focal.mName = xml.Text("Name");
        focal.mIdentifier = xml.Int("Identifier", -1);
        focal.mTransform = xml.Matrix("Transform");
        if (!ValidPlace(focal.mIdentifier, false) || out.mFocalPoints.size() >= sCutSceneDescription::kMaxFocalPoints)
            DebugPrintf("%s: focal point '%s' (%d) left out\n", path, focal.mName.c_str(), focal.mIdentifier);
        else
            out.mFocalPoints.push_back(std::move(focal));
    });
    ForEach(xml, "Splines", "Spline", [&] {
        sCutScenePathRecord spline;
        spline.mName = xml.Text("Name");
        spline.mIndex = xml.Int("Index", 0);
        spline.mFocalPoint = xml.Int("FocalPoint", 0);
        if (out.mPaths.size() >= sCutSceneDescription::kMaxPaths)
            DebugPrintf("%s: more than %zu splines: '%s' left out\n", path, sCutSceneDescription::kMaxPaths,
                        spline.mName.c_str());
        else
            out.mPaths.push_back(std::move(spline));
    });
    ForEach(xml, "CameraCuts", "Cut", [&] {
        sCutSceneCut cut;
        cut.mCameraName = xml.Text("CameraName");
        cut.mTime = xml.Float("Time", 0.0f);
        if (out.mCuts.size() >= sCutSceneDescription::kMaxCuts)
            DebugPrintf("%s: more than %zu cuts: the rest left out\n", path, sCutSceneDescription::kMaxCuts);
        else
            out.mCuts.push_back(std::move(cut));
    });
}

/// One node and, depth first, its children; false when a spline has too few or too many points.
bool ReadNode(cXmlFile& xml, const char* path, cAnimatedNode& parent, int32_t depth)
{
    const std::string name = xml.Text("Name");
    Matrix43 local;
    const Matrix44 m = xml.Matrix("Transform");
    for (int r = 0; r < 4; ++r)
        local[r] = Vector3(m[r].x, m[r].y, m[r].z);
    std::unique_ptr<cAnimatedNode> node;
    if (xml.R().CountNodes("Point") > 0)
    {
        std::vector<Vector3> points;
        if (xml.Enter("Point"))
        {
            do
            {
                if (int32_t(points.size()) >= kMaxSplinePoints)
                    break;
                points.emplace_back(xml.Float("X", 0.0f), xml.Float("Y", 0.0f), xml.Float("Z", 0.0f));
            } while (xml.Next("Point"));
            xml.Leave();
        }
        if (points.size() < 2 || int32_t(points.size()) >= kMaxSplinePoints)
        {
            DebugPrintf("%s: spline '%s' has %zu points: the paths are refused\n", path, name.c_str(), points.size());
            return false;
        }
        const bool closed = xml.Int("Closed", 0) != 0;
        node = std::make_unique<cAnimatedNodeSpline>(name, local, std::move(points), closed, xml.Float("Speed", 1.0f));
    }
    else
        node = std::make_unique<cAnimatedNode>(name, local);
    cAnimatedNode& added = parent.AddChild(std::move(node));
    bool ok = true;
    if (depth < 8 && xml.Enter("Node"))
    {
        do
            ok = ReadNode(xml, path, added, depth + 1) && ok;
        while (ok && xml.Next("Node"));
        xml.Leave();
    }
    return ok;
}

} // namespace

bool CutSceneFileExists(const char* path)
{
    // A track without a scene for its mode has no such entry: asking for one is no read error.
    return path && *path && VesProbe(path);
}

bool ReadCutSceneDescription(const char* path, sCutSceneDescription& out)
{
    out = sCutSceneDescription{};
    std::unique_ptr<cXmlFile> xml = cXmlFile::Open(path);
    if (!xml)
        return false;
    if (!xml->Enter("CutScene"))
    {
        DebugPrintf("The cut scene file '%s' has no CutScene element\n", path);
        return false;
    }
    out.mType = eCutSceneType(xml->Int("Type", -1));
    ReadModels(*xml, path, out);
    ReadCameras(*xml, path, out);
    ReadLists(*xml, path, out);
    xml->Leave();
    return true;
}

bool ReadCutScenePaths(const char* path, cNodeRoot& root)
{
    std::unique_ptr<cXmlFile> xml = cXmlFile::Open(path);
    if (!xml)
        return false;
    root.Prepare(sCutSceneDescription::kMaxPaths);
    if (!xml->Enter("Nodes"))
        return true;
    bool ok = true;
    if (xml->Enter("Node"))
    {
        do
            ok = ReadNode(*xml, path, root, 0) && ok;
        while (ok && xml->Next("Node"));
        xml->Leave();
    }
    xml->Leave();
    return ok;
}
