// The cut scenes from hand-made files: what the reader keeps and leaves out, the cut list's timing, the
// cameras' frames in their reference frames, the places the racers fill, and the manager's choice of files.
#include "game/cutscene/cut_scene.h"
#include "game/cutscene/cut_scene_manager.h"
#include "game/settings/game_settings.h"

#include "../../scratch_folder.h"
#include "storage/files/folder/folder_factory.h"
#include "storage/files/handles.h"
#include "storage/files/ves_error.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{

std::string Matrix(const char* name, float x, float y, float z)
{
    return std::string("<") + name + "><Row0 X=\"1\" Y=\"0\" Z=\"0\"/><Row1 X=\"0\" Y=\"1\" Z=\"0\"/>" +
           "<Row2 X=\"0\" Y=\"0\" Z=\"1\"/><Row3 X=\"" + std::to_string(x) + "\" Y=\"" + std::to_string(y) + "\" Z=\"" +
           std::to_string(z) + "\"/></" + name + ">";
}

/// A camera whose frame i stands at (i, 0, 0) in its reference frame.
std::string Camera(const std::string& name, int frames, int focal, int written = -1)
{
    std::string xml = "<Camera Name=\"" + name + "\" Frames=\"" + std::to_string(frames) + "\" FocalPoint=\"" +
                      std::to_string(focal) + "\">" + Matrix("Transform", 0, 0, 100);
    for (int i = 0; i < (written < 0 ? frames : written); ++i)
        xml += "<Frame FOV_angle=\"0.5\" focus_distance=\"" + std::to_string(i + 1) + "\" focus_range=\"9\">" +
               Matrix("View", float(i), 0, 0) + "</Frame>";
    return xml + "</Camera>";
}

std::string Cuts(const std::vector<std::pair<std::string, float>>& cuts)
{
    std::string xml = "<CameraCuts>";
    for (const auto& [name, time] : cuts)
        xml += "<Cut CameraName=\"" + name + "\" Time=\"" + std::to_string(time) + "\"/>";
    return xml + "</CameraCuts>";
}

std::string Scene(int type, const std::string& body)
{
    return "<?xml version=\"1.0\"?>\n<Root FileVersion=\"1.0\"><CutScene Type=\"" + std::to_string(type) + "\">" +
           body + "</CutScene></Root>\n";
}

std::string FocalPoints(const std::vector<std::pair<int, float>>& places)
{
    std::string xml = "<FocalPoints>";
    for (const auto& [id, x] : places)
        xml += "<FocalPoint Name=\"p\" Identifier=\"" + std::to_string(id) + "\">" + Matrix("Transform", x, 0, 0) +
               "</FocalPoint>";
    return xml + "</FocalPoints>";
}

const char* kNoPaths = "<?xml version=\"1.0\"?>\n<Root FileVersion=\"1.0\"><Nodes/></Root>\n";

class CutSceneFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mRoot = MakeScratchFolder("cut_scene_test");
        std::filesystem::create_directories(mRoot / "oval");
        VesClearFactories();
        mTracks.SetFolder(mRoot.string() + "/");
        VesRegisterFactory(&mTracks);
        mPrevious = VesSetErrorCallback([](VesError, const char*, const char*) {});
    }
    void TearDown() override
    {
        CutSceneManager().UnloadCutScenes();
        VesSetErrorCallback(mPrevious);
        VesClearFactories();
    }
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(mRoot / "oval" / name, std::ios::binary) << text;
    }
    /// A scene read from a written description and paths file, prepared.
    std::unique_ptr<cCutScene> Load(const std::string& description, const std::string& paths = kNoPaths,
                                    int32_t firstGarage = 0)
    {
        Write("d.xml", description);
        Write("p.xml", paths);
        sCutSceneDescription read;
        auto root = std::make_unique<cNodeRoot>();
        EXPECT_TRUE(ReadCutSceneDescription("track_archive|oval/d.xml", read));
        EXPECT_TRUE(ReadCutScenePaths("track_archive|oval/p.xml", *root));
        auto scene = std::make_unique<cCutScene>(std::move(read), std::move(root));
        EXPECT_TRUE(scene->Prepare(firstGarage, *mArena));
        return scene;
    }

    std::filesystem::path mRoot;
    std::unique_ptr<cCutSceneArena> mArena = cCutSceneArena::Create();
    WinFileFactory mTracks{"track_archive", 4096};
    VesErrorCallback mPrevious = nullptr;
};

TEST_F(CutSceneFiles, TheReaderKeepsWhatFitsAndLeavesOutWhatIndexesNothing)
{
    Write("d.xml",
          Scene(4, "<ModelInstances><ModelInstance ModelFile=\"Crew\" FocalPoint=\"2\">"
                   "<Animation Clip=\"wave\" Start=\"1.5\"/><Position Spline=\"walk\">" +
                       Matrix("Transform", 1, 2, 3) +
                       "</Position></ModelInstance>"
                       "<ModelInstance ModelFile=\"Far\" FocalPoint=\"25\"/></ModelInstances>"
                       "<Cameras>" +
                       Camera("a", 2, 0, 3) + Camera("empty", 0, 0) + Camera("short", 4, 0, 2) + Camera("wild", 1, 40) +
                       "</Cameras>" + FocalPoints({{2, 5.0f}, {30, 1.0f}}) + Cuts({{"a", 0.0f}, {"a", 2.0f}})));
    sCutSceneDescription d;
    ASSERT_TRUE(ReadCutSceneDescription("track_archive|oval/d.xml", d));
    EXPECT_EQ(d.mType, eCutSceneType::Grid);
    ASSERT_EQ(d.mModels.size(), 1u) << "place 25 is outside the table";
    EXPECT_EQ(d.mModels[0].mClip, "wave");
    EXPECT_FLOAT_EQ(d.mModels[0].mStart, 1.5f);
    EXPECT_EQ(d.mModels[0].mSpline, "walk");
    EXPECT_FLOAT_EQ(d.mModels[0].mTransform[3].z, 3.0f);
    ASSERT_EQ(d.mCameras.size(), 1u) << "no frames, missing frames and place 40 leave a camera out";
    EXPECT_EQ(d.mCameras[0].mFrames.size(), 2u) << "the table holds the stated count only";
    ASSERT_EQ(d.mFocalPoints.size(), 1u);
    EXPECT_EQ(d.mFocalPoints[0].mIdentifier, 2);
    EXPECT_EQ(d.mCuts.size(), 2u);
}

TEST_F(CutSceneFiles, AMissingOrDamagedFileIsRefusedAndAMissingGroupLeavesItsListEmpty)
{
    sCutSceneDescription d;
    EXPECT_FALSE(ReadCutSceneDescription("track_archive|oval/none.xml", d));
    Write("bad.xml", "<Root FileVersion=\"1.0\"><CutScene Type=\"4\"><Cameras>");
    EXPECT_FALSE(ReadCutSceneDescription("track_archive|oval/bad.xml", d));
    Write("bare.xml", Scene(5, ""));
    ASSERT_TRUE(ReadCutSceneDescription("track_archive|oval/bare.xml", d));
    EXPECT_EQ(d.mType, eCutSceneType::Podium);
    EXPECT_TRUE(d.mCameras.empty() && d.mCuts.empty() && d.mModels.empty());
    cNodeRoot root;
    Write("onepoint.xml", "<?xml version=\"1.0\"?>\n<Root FileVersion=\"1.0\"><Nodes><Node Name=\"garage_1\">" +
                              Matrix("Transform", 0, 0, 0) + "<Point X=\"0\" Y=\"0\" Z=\"0\"/></Node></Nodes></Root>");
    EXPECT_FALSE(ReadCutScenePaths("track_archive|oval/onepoint.xml", root)) << "a path needs two points";
}

TEST_F(CutSceneFiles, NCutsShowNMinusOneCamerasAndTheLastMarksTheEnd)
{
    const std::string cameras = "<Cameras>" + Camera("a", 1, 0) + Camera("b", 1, 0) + Camera("c", 1, 0) + "</Cameras>";
    auto scene = Load(Scene(4, cameras + Cuts({{"a", 0.0f}, {"b", 2.0f}, {"c", 5.0f}, {"a", 7.0f}})));
    std::vector<sCutScenePlacement> placements;
    scene->Begin({}, placements);
    const struct
    {
        float mUntil;
        const char* mCamera;
    } table[] = {{1.0f, "a"}, {1.99f, "a"}, {2.0f, "b"}, {4.9f, "b"}, {5.0f, "c"}, {6.9f, "c"}};
    float clock = 0.0f;
    for (const auto& row : table)
    {
        scene->Update(row.mUntil - clock, false);
        clock = row.mUntil;
        ASSERT_NE(scene->CurrentCameraName(), nullptr) << clock;
        EXPECT_EQ(*scene->CurrentCameraName(), row.mCamera) << clock;
        EXPECT_FALSE(scene->Finished()) << clock;
    }
    scene->Update(0.1f, false);
    EXPECT_TRUE(scene->Finished());

    auto one = Load(Scene(4, cameras + Cuts({{"b", 3.0f}})));
    one->Begin({}, placements);
    one->Update(2.9f, false);
    EXPECT_FALSE(one->Finished());
    EXPECT_EQ(*one->CurrentCameraName(), "b");
    one->Update(0.2f, false);
    EXPECT_TRUE(one->Finished()) << "one cut ends at its time without a change of camera";
}

TEST_F(CutSceneFiles, ACutToNoCameraOrNoCutsAtAllEndTheSceneInsteadOfHoldingItForever)
{
    const std::string cameras = "<Cameras>" + Camera("a", 1, 0) + "</Cameras>";
    std::vector<sCutScenePlacement> placements;
    auto empty = Load(Scene(4, cameras));
    empty->Begin({}, placements);
    EXPECT_TRUE(empty->Finished());
    auto firstMissing = Load(Scene(4, cameras + Cuts({{"nobody", 0.0f}, {"a", 4.0f}})));
    firstMissing->Begin({}, placements);
    EXPECT_TRUE(firstMissing->Finished());
    auto laterMissing = Load(Scene(4, cameras + Cuts({{"a", 0.0f}, {"nobody", 1.0f}, {"a", 4.0f}})));
    laterMissing->Begin({}, placements);
    laterMissing->Update(0.5f, false);
    EXPECT_FALSE(laterMissing->Finished());
    laterMissing->Update(0.6f, false);
    EXPECT_TRUE(laterMissing->Finished());
}

TEST_F(CutSceneFiles, ACameraPlaysItsFramesAtSixtyASecondInItsReferenceFrameAndHoldsTheLast)
{
    // Camera "own" keeps its own transform (z 100); "place" follows place 2 (x 5); "default" the default place 3.
    const std::string cameras =
        "<Cameras>" + Camera("own", 30, 0) + Camera("place", 1, 2) + Camera("default", 1, -1) + "</Cameras>";
    auto scene = Load(Scene(4, cameras + FocalPoints({{2, 5.0f}, {3, -7.0f}}) +
                                   Cuts({{"own", 0.0f}, {"place", 1.0f}, {"default", 2.0f}, {"own", 3.0f}})));
    std::vector<sCutScenePlacement> placements;
    scene->Begin({}, placements);
    scene->Update(0.25f, false); // frame 15
    std::optional<sCutSceneView> view = scene->CurrentView();
    ASSERT_TRUE(view);
    EXPECT_FLOAT_EQ(view->mView[3].x, 15.0f);
    EXPECT_FLOAT_EQ(view->mView[3].z, 100.0f);
    EXPECT_FLOAT_EQ(view->mFov, 0.5f);
    EXPECT_FLOAT_EQ(view->mFocusDistance, 16.0f);
    scene->Update(0.7f, false); // 0.95 s: past the last frame
    EXPECT_FLOAT_EQ(scene->CurrentView()->mView[3].x, 29.0f);
    scene->Update(0.1f, false);
    EXPECT_FLOAT_EQ(scene->CurrentView()->mView[3].x, 5.0f);
    scene->Update(1.0f, false);
    EXPECT_FLOAT_EQ(scene->CurrentView()->mView[3].x, -7.0f);
    scene->Stop();
    EXPECT_FALSE(scene->CurrentView());
}

TEST_F(CutSceneFiles, ThePodiumPutsTheFirstThreeOnTheirStepsAndHoldsThem)
{
    const std::string body = "<Cameras>" + Camera("a", 1, 0) + "</Cameras>" +
                             FocalPoints({{0, 0.0f}, {1, 10.0f}, {2, 20.0f}, {3, 30.0f}}) +
                             Cuts({{"a", 0.0f}, {"a", 9.0f}});
    auto scene = Load(Scene(5, body));
    std::vector<sCutSceneRacer> racers(4);
    const int standings[] = {1, 3, 0, 2};
    for (size_t i = 0; i < racers.size(); ++i)
    {
        racers[i].mStanding = standings[i];
        racers[i].mCrewOutfit = int32_t(i);
    }
    racers[0].mHuman = true;
    std::vector<sCutScenePlacement> placements;
    scene->Begin(racers, placements);
    ASSERT_EQ(placements.size(), 3u);
    for (const sCutScenePlacement& placement : placements)
    {
        const float step = float(standings[placement.mRacer] + 1);
        EXPECT_FLOAT_EQ(placement.mTransform[3].x, 10.0f * step) << "racer " << placement.mRacer;
        EXPECT_EQ(scene->BikeMode(placement.mRacer), eCutSceneBikeMode::Held);
    }
    EXPECT_EQ(scene->RacerPlace(1), -1) << "fourth place has no step";
    EXPECT_EQ(scene->BikeMode(1), eCutSceneBikeMode::Normal);
    EXPECT_EQ(scene->RacerPlace(0), 2) << "the player keeps his step";
    EXPECT_EQ(scene->DefaultPlace(), 2);
    EXPECT_EQ(scene->Place(1).mCrewOutfit, 2);
    EXPECT_TRUE(scene->Place(1).mValid && scene->Place(3).mValid && !scene->Place(4).mValid);
}

TEST_F(CutSceneFiles, TheGridFillsThePlacesOfTheOccupiedSlotsAndLeavesTheBikesAlone)
{
    auto scene = Load(Scene(4, "<Cameras>" + Camera("a", 1, 0) + "</Cameras>" + Cuts({{"a", 0.0f}, {"a", 9.0f}})));
    std::vector<sCutSceneRacer> racers(3);
    racers[0].mGridPosition = 0;
    racers[0].mUmbrellaOutfit = 4;
    racers[1].mGridPosition = 7;
    racers[2].mGridPosition = 40; // outside the table
    racers[0].mHuman = true;
    std::vector<sCutScenePlacement> placements;
    scene->Begin(racers, placements);
    EXPECT_TRUE(placements.empty());
    EXPECT_TRUE(scene->Place(0).mValid && scene->Place(7).mValid);
    EXPECT_EQ(scene->Place(0).mUmbrellaOutfit, 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(scene->BikeMode(i), eCutSceneBikeMode::Normal);
}

TEST_F(CutSceneFiles, APlayerRidesTheGarageLaneOnceThePreSceneReachesItsThirdCut)
{
    const std::string paths = "<?xml version=\"1.0\"?>\n<Root FileVersion=\"1.0\"><Nodes><Node Name=\"garage_5\" "
                              "Speed=\"2\">" +
                              Matrix("Transform", 0, 0, 0) +
                              "<Point X=\"0\" Y=\"0\" Z=\"0\"/><Point X=\"0\" Y=\"0\" Z=\"50\"/></Node></Nodes></Root>";
    const std::string body = "<Cameras>" + Camera("a", 1, 0) + "</Cameras>" + FocalPoints({{5, 100.0f}}) +
                             "<Splines><Spline Name=\"garage_5\" Index=\"0\" FocalPoint=\"5\"/></Splines>" +
                             Cuts({{"a", 0.0f}, {"a", 1.0f}, {"a", 2.0f}, {"a", 9.0f}});
    auto scene = Load(Scene(0, body), paths, 5);
    std::vector<sCutSceneRacer> racers(2);
    racers[0].mHuman = true;
    racers[0].mGarage = 5;
    racers[1].mGarage = 2;
    std::vector<sCutScenePlacement> placements;
    scene->Begin(racers, placements);
    ASSERT_EQ(placements.size(), 1u);
    EXPECT_FLOAT_EQ(placements[0].mTransform[3].x, 100.0f) << "the lane's start in the garage's frame";
    EXPECT_EQ(scene->BikeMode(0), eCutSceneBikeMode::Held);
    EXPECT_EQ(scene->RacerPlace(1), -1) << "only players ride out";
    scene->Update(1.5f, false);
    EXPECT_EQ(scene->BikeMode(0), eCutSceneBikeMode::Held) << "the bikes wait for the third cut";
    scene->Update(1.0f, false);
    scene->Update(1.0f, false);
    EXPECT_EQ(scene->BikeMode(0), eCutSceneBikeMode::Driven);
    const Matrix44 now = scene->BikeTarget(0, 0), before = scene->BikeTarget(0, 1);
    EXPECT_FLOAT_EQ(now[3].z - before[3].z, 2.0f) << "a second at the lane's 2 m/s";
}

TEST_F(CutSceneFiles, AScenesObjectsLiveInTheArenaAndASceneThatDoesNotFitIsLeftOut)
{
    Write("prepractice_splines.xml",
          "<?xml version=\"1.0\"?>\n<Root FileVersion=\"1.0\"><Nodes><Node Name=\"garage_5\" Speed=\"2\">" +
              Matrix("Transform", 0, 0, 0) +
              "<Point X=\"0\" Y=\"0\" Z=\"0\"/><Point X=\"0\" Y=\"0\" Z=\"50\"/></Node></Nodes></Root>");
    Write("prepractice_cutscene.xml",
          Scene(0, "<Cameras>" + Camera("a", 1, 0) + "</Cameras>" + FocalPoints({{5, 100.0f}}) +
                       "<Splines><Spline Name=\"garage_5\" Index=\"0\" FocalPoint=\"5\"/></Splines>" +
                       Cuts({{"a", 0.0f}, {"a", 1.0f}})));
    cCutSceneManager& manager = CutSceneManager();
    const struct
    {
        size_t mArenaBytes;
        bool mModelsFit;
        bool mKept;
    } table[] = {{cCutSceneArena::kBytes, true, true}, {64, true, false}, {cCutSceneArena::kBytes, false, false}};
    for (const auto& row : table)
    {
        manager.LoadDescriptions("oval", eGameMode::Practice, false, false, row.mArenaBytes);
        ASSERT_NE(manager.Arena(), nullptr);
        manager.BuildCutScenes(5, [&](int32_t, const cCutScene&, cCutSceneArena&) { return row.mModelsFit; });
        EXPECT_EQ(manager.HasCutScene(0), row.mKept) << row.mArenaBytes << row.mModelsFit;
        // The garage path's follower is the arena's, and goes back to it with the scene.
        EXPECT_EQ(manager.Arena()->UsedBytes() > 32, row.mKept) << row.mArenaBytes << row.mModelsFit;
        EXPECT_LE(manager.Arena()->PeakBytes(), row.mArenaBytes);
    }
    manager.UnloadCutScenes();
    EXPECT_EQ(manager.Arena(), nullptr);
    manager.LoadDescriptions("oval", eGameMode::Training, false, false);
    EXPECT_EQ(manager.Arena(), nullptr) << "no scenes, no arena";
}

TEST_F(CutSceneFiles, TheManagerRecordsScenesOnlyForCircuitRacesAndPractice)
{
    Write("prerace_cutscene.xml",
          Scene(4, "<Cameras>" + Camera("a", 1, 0) + "</Cameras>" + Cuts({{"a", 0.0f}, {"a", 1.0f}})));
    Write("prerace_splines.xml", kNoPaths);
    Write("postrace_cutscene.xml", Scene(5, ""));
    cCutSceneManager& manager = CutSceneManager();
    const struct
    {
        eGameMode mMode;
        bool mStreet, mReversed;
        int32_t mFiles;
    } table[] = {{eGameMode::QuickRace, false, false, 2}, {eGameMode::KvRace, false, false, 2},
                 {eGameMode::Practice, false, false, 2},  {eGameMode::QuickRace, true, false, 0},
                 {eGameMode::QuickRace, false, true, 0},  {eGameMode::Training, false, false, 0}};
    for (const auto& row : table)
    {
        manager.LoadDescriptions("oval", row.mMode, row.mStreet, row.mReversed);
        EXPECT_EQ(manager.FileCount(), row.mFiles) << int(row.mMode) << row.mStreet << row.mReversed;
    }
    manager.LoadDescriptions("oval", eGameMode::QuickRace, false, false);
    EXPECT_TRUE(manager.Files()[1].mPaths.empty()) << "the post scene has no paths file";
    manager.BuildCutScenes(0, {}, 2u);
    EXPECT_FALSE(manager.HasCutScene(0)) << "a slot left out of the mask is not built";
    manager.BuildCutScenes(0);
    EXPECT_TRUE(manager.HasCutScene(0));
    EXPECT_FALSE(manager.HasCutScene(1));
    std::vector<sCutScenePlacement> placements;
    EXPECT_FALSE(manager.StartCutScene(1, {}, placements));
    EXPECT_FALSE(manager.IsCutSceneFinished());
    ASSERT_TRUE(manager.StartCutScene(0, {}, placements));
    manager.UpdateCutScene(1.5f);
    EXPECT_TRUE(manager.IsCutSceneFinished());
    manager.StopCutScene();
    EXPECT_EQ(manager.Current(), nullptr);
}

} // namespace
