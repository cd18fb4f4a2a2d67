#include "tracks/cut_scene_writer.h"

#include "crowds/cut_scene_cast.h"
#include "tracks/pit_garages.h"
#include "tracks/start_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{

constexpr int kFramesPerSecond = 60;
constexpr float kPodiumAhead = 40.0f; ///< Metres past the line to the podium's centre
constexpr float kPodiumSpacing = CrowdPeople::kPodiumStepSpacing;
/// The camera man and the sound man walk down the grid on these paths, beside the left of the bikes.
constexpr const char* kCameraManWalk = "cameraman_walk";
constexpr const char* kSoundManWalk = "soundman_walk";
using PitGarages::kGarages;
/// The player's bike rolls out of, or back into, its garage on this path.
constexpr const char* kGaragePath = "garage";
/// The place that stands for the player's own garage in models and cameras.
constexpr int32_t kDefaultPlace = -1;
constexpr float kGarageRollSpeed = 2.5f;   ///< Metres a second
constexpr float kGarageReturnSpeed = 1.6f; ///< Metres a second, coming back

/// Rows right, up, forward, position: the row-vector frame the game composes.
struct sFrame
{
    Vector3 mRight, mUp, mForward, mPosition;
};

sFrame FrameOf(const Vector3& position, Vector3 forward, Vector3 up)
{
    forward.NormaliseSafe();
    Vector3 right = up;
    right.Cross(forward);
    right.NormaliseSafe();
    Vector3 trueUp = forward;
    trueUp.Cross(right);
    return {right, trueUp, forward, position};
}

/// A camera at eye looking at target, in a focal point's frame (local coordinates).
sCameraSight LookAt(const Vector3& eye, const Vector3& target)
{
    return {eye, target};
}

sFrame ViewOf(const sCameraSight& sight)
{
    return FrameOf(sight.mEye, sight.mTarget - sight.mEye, Vector3(0.0f, 1.0f, 0.0f));
}

/// A point of a place's frame in the world.
Vector3 InWorld(const sFrame& place, const Vector3& local)
{
    return place.mPosition + place.mRight * local.x + place.mUp * local.y + place.mForward * local.z;
}

class cXml
{
public:
    cXml() { mText = "<?xml version=\"1.0\"?>\n<Root FileVersion=\"1.0\">\n"; }
    std::string Finish()
    {
        mText += "</Root>\n";
        return mText;
    }
    void Line(const std::string& line) { mText += line + "\n"; }
    void Matrix(const char* name, const sFrame& f)
    {
        mText += std::string("<") + name + ">";
        const Vector3* rows[4] = {&f.mRight, &f.mUp, &f.mForward, &f.mPosition};
        for (int r = 0; r < 4; ++r)
        {
            char row[160];
            std::snprintf(row, sizeof(row), "<Row%d X=\"%.4f\" Y=\"%.4f\" Z=\"%.4f\"/>", r, double(rows[r]->x),
                          double(rows[r]->y), double(rows[r]->z));
            mText += row;
        }
        mText += std::string("</") + name + ">\n";
    }

private:
    std::string mText;
};

struct sShot
{
    const char* mName;
    int32_t mFocalPoint; ///< The place whose frame the path is in
    float mSeconds;
    float mFov;                                 ///< Radians
    std::function<sCameraSight(float t)> mPath; ///< t from 0 to 1 over the shot
};

int ShotFrames(const sShot& shot)
{
    return std::max(1, int(shot.mSeconds * float(kFramesPerSecond)));
}

float ShotTime(int frame, int frames)
{
    return frames > 1 ? float(frame) / float(frames - 1) : 0.0f;
}

/// Cameras at focal point 0 are placed by their own transform: the scene's origin.
void WriteCameras(cXml& xml, const std::vector<sShot>& shots, const sFrame& origin)
{
    xml.Line("<Cameras>");
    for (const sShot& shot : shots)
    {
        const int frames = ShotFrames(shot);
        char head[160];
        std::snprintf(head, sizeof(head), "<Camera Name=\"%s\" Frames=\"%d\" FocalPoint=\"%d\">", shot.mName, frames,
                      shot.mFocalPoint);
        xml.Line(head);
        xml.Matrix("Transform", origin);
        for (int i = 0; i < frames; ++i)
        {
            const sFrame view = ViewOf(shot.mPath(ShotTime(i, frames)));
            char frame[160];
            std::snprintf(frame, sizeof(frame), "<Frame FOV_angle=\"%.4f\" focus_distance=\"%.2f\" focus_range=\"70\">",
                          double(shot.mFov), double(Vector3Length(view.mPosition)));
            xml.Line(frame);
            xml.Matrix("View", view);
            xml.Line("</Frame>");
        }
        xml.Line("</Camera>");
    }
    xml.Line("</Cameras>");
}

/// One person or prop of a scene, in its focal point's frame.
struct sCastPlace
{
    const char* mModel;
    int32_t mFocalPoint;
    const char* mClip; ///< Empty for a prop
    float mStart;      ///< Seconds into the clip
    const char* mSpline;
    sFrame mFrame;
};

/// Standing at x, z of a place's frame, facing the direction (dx, dz).
sFrame Standing(float x, float z, float dx, float dz)
{
    return FrameOf(Vector3(x, 0.0f, z), Vector3(dx, 0.0f, dz), Vector3(0.0f, 1.0f, 0.0f));
}

void WriteModels(cXml& xml, const std::vector<sCastPlace>& cast)
{
    xml.Line("<ModelInstances>");
    for (const sCastPlace& c : cast)
    {
        char head[200];
        std::snprintf(head, sizeof(head), "<ModelInstance ModelFile=\"%s\" FocalPoint=\"%d\">", c.mModel,
                      c.mFocalPoint);
        xml.Line(head);
        if (*c.mClip)
        {
            char clip[160];
            std::snprintf(clip, sizeof(clip), "<Animation Clip=\"%s\" Start=\"%.2f\"/>", c.mClip, double(c.mStart));
            xml.Line(clip);
        }
        xml.Line(std::string("<Position Spline=\"") + c.mSpline + "\">");
        xml.Matrix("Transform", c.mFrame);
        xml.Line("</Position>");
        xml.Line("</ModelInstance>");
    }
    xml.Line("</ModelInstances>");
}

/// At every grid slot an umbrella girl beside the bike and two of its crew, one at the starter motor behind
/// it; the camera man and the sound man start ahead of pole and walk down the grid.
std::vector<sCastPlace> GridCast()
{
    std::vector<sCastPlace> cast;
    for (int slot = 0; slot < kGridSlots; ++slot)
    {
        const float start = 0.37f * float(slot % 5);
        cast.push_back({"Umbrella_Girl", slot, "umbrella_hold", start, "", Standing(0.95f, 0.35f, -1.0f, 0.0f)});
        // A starter motor at most slots, a generator at every third.
        const char* starter = slot % 3 == 2 ? (slot % 2 ? "generator_01_man" : "Generator_01_man") : "starter_motor_01";
        cast.push_back({starter, slot, "crew_idle", start, "", Standing(0.0f, -1.7f, 0.0f, 1.0f)});
        cast.push_back({"Crew", slot, "crew_idle", start + 0.9f, "", Standing(-1.05f, -0.5f, 1.0f, 0.2f)});
    }
    cast.push_back({"CameraMan", 0, "photographer", 0.0f, kCameraManWalk, Standing(0.0f, 0.0f, 0.0f, 1.0f)});
    cast.push_back({"Soundboom_man", 0, "look_left", 0.0f, kSoundManWalk, Standing(0.0f, 0.0f, 0.0f, 1.0f)});
    // A reporter ahead of pole and a marshal at the pit wall.
    cast.push_back({"Microphone_man", 0, "crew_idle", 0.4f, "", Standing(-2.4f, 4.0f, 0.4f, -1.0f)});
    cast.push_back({"Man_Pitlane", 0, "look_left", 0.0f, "", Standing(6.0f, 1.0f, -1.0f, 0.0f)});
    return cast;
}

/// The podium set, two of each step's crew behind its bike, and photographers in front.
std::vector<sCastPlace> PodiumCast()
{
    std::vector<sCastPlace> cast = {{CutSceneCast::kPodium, 0, "", 0.0f, "", Standing(0.0f, 0.0f, 0.0f, 1.0f)}};
    for (int step = 1; step <= 3; ++step)
    {
        cast.push_back({"Crew", step, "cheer", 0.2f * float(step), "", Standing(-0.9f, -1.7f, 0.2f, 1.0f)});
        cast.push_back({"Crew", step, "clap", 0.3f * float(step), "", Standing(0.9f, -1.8f, -0.2f, 1.0f)});
    }
    cast.push_back({"CameraMan", 0, "photographer", 0.0f, "", Standing(-2.2f, 6.5f, 0.3f, -1.0f)});
    cast.push_back({"CameraMan", 0, "photographer", 0.8f, "", Standing(2.6f, 7.0f, -0.3f, -1.0f)});
    return cast;
}

/// Before every garage's door two of its crew by the bike's stand and one with the starter motor; before
/// the player's garage a fourth watches the bike go, or come back.
std::vector<sCastPlace> GarageCast()
{
    std::vector<sCastPlace> cast;
    for (int garage = 1; garage <= kGarages; ++garage)
    {
        const float start = 0.41f * float(garage % 4);
        // The second of the crew and the starter man vary from garage to garage; a generator stands by the wall.
        static const char* const kSecond[4] = {"Crew", "Crew_Laptop", "Man_Service", "Man_PitLane"};
        static const char* const kSecondClip[4] = {"look_left", "crew_idle", "crew_idle", "look_left"};
        static const char* const kStarter[3] = {"starter_motor_01", "Generator_01_man", "generator_01_man"};
        static const char* const kGenerator[8] = {"Generator_01", "generator_01", "Generator_02", "generator_02",
                                                  "Generator_03", "generator_03", "Generator_04", "generator_04"};
        cast.push_back({"Crew", garage, "crew_idle", start, "", Standing(-1.6f, 1.2f, 0.6f, 1.0f)});
        cast.push_back({kSecond[garage % 4], garage, kSecondClip[garage % 4], start + 0.6f, "",
                        Standing(1.7f, 0.9f, -0.5f, 1.0f)});
        cast.push_back(
            {kStarter[garage % 3], garage, "crew_idle", start + 0.3f, "", Standing(0.7f, 2.7f, -0.3f, -1.0f)});
        cast.push_back({kGenerator[garage % 8], garage, "", 0.0f, "", Standing(-3.1f, 0.5f, 1.0f, 0.0f)});
    }
    cast.push_back({"Crew", kDefaultPlace, "clap", 0.0f, "", Standing(2.6f, 2.2f, -0.7f, -0.2f)});
    return cast;
}

void WriteFocalPoints(cXml& xml, const std::vector<std::pair<std::string, sFrame>>& places)
{
    xml.Line("<FocalPoints>");
    for (size_t i = 0; i < places.size(); ++i)
    {
        char head[160];
        std::snprintf(head, sizeof(head), "<FocalPoint Name=\"%s\" Identifier=\"%zu\">", places[i].first.c_str(), i);
        xml.Line(head);
        xml.Matrix("Transform", places[i].second);
        xml.Line("</FocalPoint>");
    }
    xml.Line("</FocalPoints>");
}

void WriteCuts(cXml& xml, const std::vector<sShot>& shots)
{
    xml.Line("<CameraCuts>");
    float time = 0.0f;
    for (const sShot& shot : shots)
    {
        char cut[160];
        std::snprintf(cut, sizeof(cut), "<Cut CameraName=\"%s\" Time=\"%.2f\"/>", shot.mName, double(time));
        xml.Line(cut);
        time += shot.mSeconds;
    }
    // The last cut only marks the end.
    char end[160];
    std::snprintf(end, sizeof(end), "<Cut CameraName=\"%s\" Time=\"%.2f\"/>", shots.back().mName, double(time));
    xml.Line(end);
    xml.Line("</CameraCuts>");
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t)
{
    return a + (b - a) * t;
}

/// The place a distance along the lap from node 0 (negative: behind the line) and across the road.
sFrame AlongLap(const cTrackGeometry& geometry, float distance, float lateral)
{
    const float spacing = geometry.Length() / float(geometry.Count());
    const int node = int(std::lround(distance / spacing));
    const sTrackNode& n = geometry.Node(node);
    return FrameOf(n.Across(lateral), n.mForward, n.mUp);
}

/// The front of the pit building a distance along the lap from the line, facing the track across the
/// pit lane: the garage frames' +z points out of the garage, their -x along the race's direction.
sFrame FrontOfPits(const cTrackGeometry& geometry, float distance)
{
    const float at = distance / PitGarages::NodeSpacing(geometry);
    const int node = int(std::floor(at));
    const auto front = [&](int i) {
        Vector3 right = geometry.Node(i).mRight;
        right.y = 0.0f;
        right.NormaliseSafe();
        return std::make_pair(geometry.WallFootLeft(i) - right * PitGarages::kPitSetBack, right);
    };
    const auto [a, outA] = front(node);
    const auto [b, outB] = front(node + 1);
    const float t = at - float(node);
    // Square to the building's front, which follows the wall's foot and not always the road: where the
    // run-off narrows or widens along the pits, a frame square to the road would lead a garage's way along
    // the pit lane into the wall.
    Vector3 along = b - a;
    Vector3 out(along.z, 0.0f, -along.x);
    if (out.x * outA.x + out.z * outA.z < 0.0f)
        out = out * -1.0f;
    out.NormaliseSafe();
    return FrameOf(Lerp(a, b, t), out, Vector3(0.0f, 1.0f, 0.0f));
}

/// The places and shots of a garage scene: the pit building (place 0) and the 22 garages, the shots framed
/// by the building and by the player's garage.
struct sGarageScene
{
    std::vector<std::pair<std::string, sFrame>> mPlaces;
    std::vector<sShot> mShots;
};

sGarageScene GarageScene(const cTrackGeometry& geometry, bool leaving)
{
    const float pitch = PitGarages::Pitch(geometry);
    sGarageScene scene;
    scene.mPlaces = {{"pits", FrontOfPits(geometry, 0.0f)}};
    for (int garage = 1; garage <= kGarages; ++garage)
        scene.mPlaces.emplace_back("garage_" + std::to_string(garage),
                                   FrontOfPits(geometry, PitGarages::GarageDistance(garage, pitch)));
    const float frontage = pitch * float(kGarages);
    // Every camera stands in the pit lane, short of the pit wall's back: from the track's side of the wall
    // its catch fence, or the wall itself, would stand between the camera and the garages.
    constexpr float kOut = PitGarages::kPitSetBack - kWallThickness - 1.4f;
    // Leaving: from inside the garage along the pit lane; coming back: the other way round.
    const float side = leaving ? -1.0f : 1.0f;
    scene.mShots = {
        {"pits_wide", 0, 4.0f, 1.0f,
         [=](float t) {
             const float x = side * (frontage * 0.25f - 0.2f * frontage * t);
             return LookAt(Vector3(x, 6.0f, kOut), Vector3(x * 0.4f, 1.2f, 0.0f));
         }},
        {"garage_door", kDefaultPlace, 4.0f, 0.8f,
         [=](float t) { return LookAt(Vector3(-4.0f + t, 1.6f, kOut), Vector3(0.0f, 0.8f, 0.8f)); }},
        {"pit_lane", kDefaultPlace, 5.0f, 0.7f,
         [=](float t) {
             return LookAt(Vector3(side * 9.0f, 1.5f, kOut), Vector3(side * (-1.0f + 7.0f * t), 0.7f, 2.5f - t));
         }},
    };
    return scene;
}

/// A garage scene: the crews in the garages and the player's bike on the garage path.
std::string WriteGarageCutScene(const cTrackGeometry& geometry, int type, bool leaving)
{
    const sGarageScene scene = GarageScene(geometry, leaving);
    cXml xml;
    xml.Line("<CutScene Type=\"" + std::to_string(type) + "\">");
    WriteModels(xml, GarageCast());
    WriteCameras(xml, scene.mShots, scene.mPlaces[0].second);
    WriteFocalPoints(xml, scene.mPlaces);
    xml.Line("<Splines>");
    xml.Line(std::string("<Spline Name=\"") + kGaragePath + "\" Index=\"0\" FocalPoint=\"" +
             std::to_string(kDefaultPlace) + "\"/>");
    xml.Line("</Splines>");
    WriteCuts(xml, scene.mShots);
    xml.Line("</CutScene>");
    return xml.Finish();
}

struct sPathPoint
{
    float mX, mZ;
};

/// A node of a paths file: its points in its places' frames, walked at speed metres a second.
std::string PathNode(const char* name, float speed, const std::vector<sPathPoint>& points)
{
    char head[160];
    std::snprintf(head, sizeof(head), "<Node Name=\"%s\" Speed=\"%.2f\">", name, double(speed));
    std::string text = head;
    text += "<Transform><Row0 X=\"1\" Y=\"0\" Z=\"0\"/><Row1 X=\"0\" Y=\"1\" Z=\"0\"/><Row2 X=\"0\" Y=\"0\" "
            "Z=\"1\"/><Row3 X=\"0\" Y=\"0\" Z=\"0\"/></Transform>";
    for (const sPathPoint& p : points)
    {
        char point[120];
        std::snprintf(point, sizeof(point), "<Point X=\"%.2f\" Y=\"0\" Z=\"%.2f\"/>", double(p.mX), double(p.mZ));
        text += point;
    }
    return text + "</Node>\n";
}

std::string PathsFile(const std::string& nodes)
{
    return "<?xml version=\"1.0\"?>\n<Root FileVersion=\"1.0\">\n<Nodes>\n" + nodes + "</Nodes>\n</Root>\n";
}

} // namespace

std::string WritePracticeCutScene(const cTrackGeometry& geometry)
{
    return WriteGarageCutScene(geometry, 0, true);
}

std::string WritePostPracticeCutScene(const cTrackGeometry& geometry)
{
    return WriteGarageCutScene(geometry, 1, false);
}

std::vector<sCameraSight> GarageCutSceneSights(const cTrackGeometry& geometry, bool leaving)
{
    const sGarageScene scene = GarageScene(geometry, leaving);
    std::vector<sCameraSight> sights;
    for (const sShot& shot : scene.mShots)
    {
        const int frames = ShotFrames(shot);
        // A shot framed by the player's garage, with the player in each of them in turn.
        const int first = shot.mFocalPoint == kDefaultPlace ? 1 : 0;
        const int last = shot.mFocalPoint == kDefaultPlace ? kGarages : 0;
        for (int place = first; place <= last; ++place)
        {
            const sFrame& frame = scene.mPlaces[size_t(place)].second;
            for (int i = 0; i < frames; i += 10)
            {
                const sCameraSight local = shot.mPath(ShotTime(i, frames));
                sights.push_back({InWorld(frame, local.mEye), InWorld(frame, local.mTarget)});
            }
        }
    }
    return sights;
}

std::string WriteGarageCutScenePaths(bool leaving)
{
    // In the garage's frame: out of the door, then along the pit lane between the building and the wall. The
    // lane keeps the bike more than its length from the wall (6 m out), whose back does not hold it: a bike
    // put down that near it, or running wide out of the turn, would end up on the track's side.
    constexpr float kLane = 2.4f;
    std::vector<sPathPoint> points = {{0.0f, -1.2f}, {0.0f, 0.4f},   {-0.8f, 1.5f},
                                      {-2.4f, 2.2f}, {-5.0f, kLane}, {-PitGarages::kLaneRun, kLane}};
    if (leaving)
        return PathsFile(PathNode(kGaragePath, kGarageRollSpeed, points));
    // Coming back it ends deeper in the garage, and slower: the bike follows a little behind its target and
    // stops where the target does, and it turns in at the door more tightly when slow.
    std::reverse(points.begin(), points.end());
    for (sPathPoint& p : points)
        p.mX = -p.mX;
    points.push_back({0.0f, -2.4f});
    return PathsFile(PathNode(kGaragePath, kGarageReturnSpeed, points));
}

std::string WriteGridCutScene(const cTrackGeometry& geometry)
{
    std::vector<std::pair<std::string, sFrame>> places;
    for (int slot = 0; slot < kGridSlots; ++slot)
    {
        const sStartPlace place = GridSlot(geometry, slot, false);
        const sTrackNode& node = geometry.Node(geometry.NearestNode(place.mPosition.x, place.mPosition.z));
        places.emplace_back("grid_" + std::to_string(slot + 1), FrameOf(place.mPosition, place.mForward, node.mUp));
    }
    // In the pole slot's frame: the grid runs back along -z, the slots spread across x.
    const float gridLength = kGridFirstRow + kGridRowPitch * float(kGridSlots / kGridRowSlots);
    const Vector3 middle(0.0f, 0.8f, -gridLength * 0.5f);
    const std::vector<sShot> shots = {
        {"crane", 0, 8.0f, 0.9f,
         [&](float t) {
             const Vector3 eye = Lerp(Vector3(9.0f, 3.0f, -gridLength - 10.0f), Vector3(6.0f, 14.0f, 12.0f), t);
             return LookAt(eye, Lerp(Vector3(0.0f, 0.8f, -gridLength + 5.0f), Vector3(0.0f, 0.8f, -8.0f), t));
         }},
        {"pole_closeup", 0, 5.0f, 0.6f,
         [](float t) { return LookAt(Vector3(2.5f - t, 1.3f, 4.5f), Vector3(0.0f, 0.8f, 0.0f)); }},
        {"walk_down_grid", 0, 6.0f, 0.8f,
         [&](float t) {
             const Vector3 eye(-5.5f, 1.7f, -4.0f - (gridLength - 8.0f) * t);
             return LookAt(eye, eye + Vector3(4.0f, -0.6f, -3.0f));
         }},
        {"wide", 0, 6.0f, 1.0f,
         [&](float t) {
             const float a = -0.6f + 0.5f * t;
             return LookAt(Vector3(std::sin(a) * 45.0f, 22.0f, -gridLength * 0.5f + std::cos(a) * 45.0f), middle);
         }},
    };
    cXml xml;
    xml.Line("<CutScene Type=\"4\">");
    WriteModels(xml, GridCast());
    WriteCameras(xml, shots, places[0].second);
    WriteFocalPoints(xml, places);
    WriteCuts(xml, shots);
    xml.Line("</CutScene>");
    return xml.Finish();
}

std::string WritePodiumCutScene(const cTrackGeometry& geometry)
{
    // The pit side is the right of the start straight, where the pit lane starts.
    const float side = geometry.Node(0).mRightWidth - 3.0f;
    const sFrame centre = AlongLap(geometry, kPodiumAhead, side);
    std::vector<std::pair<std::string, sFrame>> places = {{"ParcFerme", centre}};
    const float offsets[3] = {0.0f, -kPodiumSpacing, kPodiumSpacing}; // the winner in the middle
    for (int step = 0; step < 3; ++step)
    {
        // On the step's top: the bike and its crew stand there.
        sFrame place = centre;
        place.mPosition =
            centre.mPosition + centre.mRight * offsets[step] + centre.mUp * CrowdPeople::kPodiumStepHeights[step];
        places.emplace_back("step_" + std::to_string(step + 1), place);
    }
    // In the podium's frame: the bikes face +z, side by side across x.
    const Vector3 winner(0.0f, 1.0f + CrowdPeople::kPodiumStepHeights[0], 0.0f);
    const std::vector<sShot> shots = {
        {"front_wide", 0, 5.0f, 0.9f, [&](float t) { return LookAt(Vector3(-3.0f + 6.0f * t, 3.0f, 14.0f), winner); }},
        {"winner_closeup", 1, 4.0f, 0.55f,
         [](float t) { return LookAt(Vector3(1.5f, 1.85f + 0.3f * t, 4.0f - t), Vector3(0.0f, 1.55f, 0.0f)); }},
        {"orbit", 0, 5.0f, 0.8f,
         [&](float t) {
             const float a = 0.9f - 1.8f * t;
             return LookAt(Vector3(std::sin(a) * 11.0f, 2.5f, std::cos(a) * 11.0f), winner);
         }},
        {"high", 0, 4.0f, 1.0f, [&](float t) { return LookAt(Vector3(0.0f, 12.0f + 4.0f * t, 20.0f), winner); }},
    };
    cXml xml;
    xml.Line("<CutScene Type=\"5\">");
    WriteModels(xml, PodiumCast());
    WriteCameras(xml, shots, places[0].second);
    WriteFocalPoints(xml, places);
    WriteCuts(xml, shots);
    xml.Line("</CutScene>");
    return xml.Finish();
}

std::string WriteGridCutScenePaths()
{
    // In the pole slot's frame, as the scene's other places: from ahead of pole back past the last row.
    const float gridLength = kGridFirstRow + kGridRowPitch * float(kGridSlots / kGridRowSlots);
    const struct
    {
        const char* mName;
        float mX, mSpeed; ///< Metres across, metres a second
    } walks[2] = {{kCameraManWalk, -3.0f, 1.0f}, {kSoundManWalk, -3.9f, 1.0f}};
    std::string nodes;
    for (const auto& walk : walks)
    {
        std::vector<sPathPoint> points;
        for (int i = 0; i <= 8; ++i)
            points.push_back({walk.mX, 4.0f - (gridLength + 6.0f) * float(i) / 8.0f});
        nodes += PathNode(walk.mName, walk.mSpeed, points);
    }
    return PathsFile(nodes);
}

std::string WriteEmptyCutScenePaths()
{
    return PathsFile("");
}
