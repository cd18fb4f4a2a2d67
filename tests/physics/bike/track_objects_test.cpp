#include "../../scratch_folder.h"
#include "bike_scene.h"
#include "physics/bike/track_objects.h"
#include "storage/files/folder/folder_factory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace BikeScene;

namespace
{

/// Little-endian bytes of a hand-made file.
struct sBytes
{
    std::vector<uint8_t> b;
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void F32(float v)
    {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        U32(u);
    }
    void Name(const char* name)
    {
        const size_t at = b.size();
        b.resize(at + 128, 0);
        std::memcpy(b.data() + at, name, std::strlen(name));
    }
    void Object(uint32_t kind, float x, float z)
    {
        U32(kind);
        for (float v : {x, 0.0f, z, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f})
            F32(v);
    }
    void Write(const std::filesystem::path& path) const
    {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
};

/// A training track's folders: "track_archive" and the default mount over scratch folders holding a cone
/// (0.5 units of mass) and a fixed post, each with a ground sphere and a body sphere.
struct sObjectFiles
{
    sObjectFiles()
    {
        std::filesystem::create_directories(track / "instances");
        std::filesystem::create_directories(track / "ring");
        std::filesystem::create_directories(data / "instances");
        trackMount.SetFolder(track.string() + "/");
        dataMount.SetFolder(data.string() + "/");
        VesRegisterFactory(&trackMount);
        VesRegisterFactory(&dataMount);
        WriteKinds();
    }

    void WriteKinds() const
    {
        for (const char* kind : {"cone", "post"})
        {
            sBytes points;
            points.U32(1);
            points.U32(1);
            for (float v : {0.0f, 0.15f, 0.0f, 0.15f, 0.0f, 0.35f, 0.0f, 0.3f})
                points.F32(v);
            points.Write(track / "instances" / (std::string(kind) + ".collpoints"));
        }
        std::ofstream(data / "instances" / "cone.params") << "instance/type = cone\ninstance/mass = 0.5\n";
        std::ofstream(data / "instances" / "post.params") << "instance/type = cmarker\ninstance/mass = 0\n";
    }

    /// Kinds cone and post; a cone ahead, a post beside it, and a cone further on.
    static sBytes Placement()
    {
        sBytes p;
        p.U32(2);
        p.Name("cone");
        p.Name("post");
        p.U32(3);
        p.Object(0, 0.0f, 10.0f);
        p.Object(1, 3.0f, 10.0f);
        p.Object(0, 0.0f, 40.0f);
        return p;
    }

    std::filesystem::path track = MakeScratchFolder("track_objects_track");
    std::filesystem::path data = MakeScratchFolder("track_objects_data");
    WinFileFactory trackMount{"track_archive", 4096};
    WinFileFactory dataMount{"", 4096};
};

sObjectFiles& Files()
{
    static sObjectFiles files;
    return files;
}

const std::string kPlacement = "track_archive|ring/ring.instances";

void CountHit(cBodyCollInfo*, void* data)
{
    ++*static_cast<int*>(data);
}

} // namespace

TEST(TrackObjects, ABikeKnocksAConeOverItComesToRestAndAResetPutsItBack)
{
    Files().Placement().Write(Files().track / "ring" / "ring.instances");
    PhysicsScene::sGroundWorld world(200.0f, 10);
    std::string error;
    ASSERT_TRUE(LoadTrackObjects(kPlacement, true, error)) << error;
    ASSERT_EQ(TrackObjectCount(), 3);
    cTrackObject& cone = TrackObject(0);
    const cTrackObject& post = TrackObject(1);
    EXPECT_EQ(cone.Body().GetKind(), 4);
    EXPECT_EQ(post.Body().GetKind(), 7);
    EXPECT_TRUE(post.IsFixed());
    EXPECT_FALSE(cone.IsFixed());
    EXPECT_EQ(TrackObjectModelPath(post.KindName()), "track_archive|instances/post");
    // The ground sphere's bottom is at the origin, so the cone stands 2 cm above the road, asleep.
    EXPECT_NEAR(cone.Body().mPosition.y, 0.02f, 1e-5f);
    EXPECT_EQ(cone.Body().mRestState, eRestState::Asleep);
    EXPECT_EQ(PhysList(ePhysList::Static).size(), 2u) << "the road and the post";
    EXPECT_EQ(PhysList(ePhysList::Dynamic).size(), 2u) << "the two cones";
    int hits = 0;
    ASSERT_TRUE(RegisterObjectHitHandler(CountHit, &hits));

    sTestBike bike(Vector3(0.0f, 0.55f, 0.0f));
    RegisterPhysObj(&bike.entry, false, false);
    bike.bike.SetMomenta(Vector3(0.0f, 0.0f, 12.0f), Vector3(0, 0, 0));
    float highest = 0.0f;
    for (int tick = 0; tick < 90; ++tick)
    {
        PhysicsTick(PhysicsScene::kTick);
        highest = std::max(highest, cone.Body().mPosition.y);
    }
    EXPECT_GT(hits, 0);
    EXPECT_GT(cone.Body().mPosition.z, 11.0f) << "the cone was not pushed along";
    // The pop-up force lifts the cone well clear of where it stood.
    EXPECT_GT(highest, 0.05f) << "the cone was not thrown up";
    EXPECT_EQ(post.Body().mPosition.y, post.InitialPosition().y);

    // Out of the bike's way, the cone settles and goes to sleep.
    UnregisterPhysObj(&bike.entry);
    bool asleep = false;
    for (int tick = 0; tick < 60 * 20 && !asleep; ++tick)
    {
        PhysicsTick(PhysicsScene::kTick);
        ASSERT_TRUE(std::isfinite(cone.Body().mPosition.y));
        asleep = cone.Body().mRestState == eRestState::Asleep;
    }
    EXPECT_TRUE(asleep);
    EXPECT_GT(cone.Body().mPosition.y, -0.05f) << "the cone fell through the road";

    ResetTrackObjects();
    EXPECT_EQ(cone.Body().mPosition, cone.InitialPosition());
    EXPECT_EQ(cone.Body().mMomentum, Vector3(0, 0, 0));
    EXPECT_EQ(cone.Body().mRestState, eRestState::Asleep);
    ClearTrackObjects();
    ClearObjectHitHandlers();
}

TEST(TrackObjects, TheReplayRecordRestoresAnObjectThatRunsOnWithTheSameBits)
{
    Files().Placement().Write(Files().track / "ring" / "ring.instances");
    PhysicsScene::sGroundWorld world(200.0f, 10);
    std::string error;
    ASSERT_TRUE(LoadTrackObjects(kPlacement, true, error)) << error;
    cTrackObject& cone = TrackObject(0);
    std::vector<uint8_t> record(cTrackObject::kAwakeStateBytes, 0xcd);
    EXPECT_EQ(cone.SaveState(record), cTrackObject::kSleepingStateBytes);

    cone.Body().Wake();
    cone.Body().SetMomenta(Vector3(1.0f, 2.0f, 0.5f), Vector3(0.2f, 0.0f, 0.1f));
    for (int tick = 0; tick < 10; ++tick)
        PhysicsTick(PhysicsScene::kTick);
    ASSERT_EQ(cone.SaveState(record), cTrackObject::kAwakeStateBytes);
    auto run = [&] {
        for (int tick = 0; tick < 40; ++tick)
            PhysicsTick(PhysicsScene::kTick);
        return cone.Body().mPosition;
    };
    const Vector3 first = run();
    ASSERT_EQ(cone.RestoreState(record), cTrackObject::kAwakeStateBytes);
    const Vector3 second = run();
    EXPECT_EQ(std::memcmp(&first, &second, sizeof(Vector3)), 0);
    EXPECT_EQ(cone.RestoreState(std::span<const uint8_t>(record).first(50)), 0) << "a short record is refused";
    ClearTrackObjects();
}

TEST(TrackObjects, DamagedOrUnsafeFilesAreRefusedByNameAndAbsentOnesGiveNoObjects)
{
    sObjectFiles& files = Files();
    PhysicsScene::sGroundWorld world(200.0f, 10);
    std::string error;
    // No file, no training, or the name that means none: no objects and no error.
    EXPECT_TRUE(LoadTrackObjects("track_archive|ring/missing.instances", true, error));
    files.Placement().Write(files.track / "ring" / "ring.instances");
    EXPECT_TRUE(LoadTrackObjects(kPlacement, false, error));
    EXPECT_EQ(TrackObjectCount(), 0);
    EXPECT_EQ(TrackObjectPlacementPath(kNoTrackObjects, "ring"), "");
    EXPECT_EQ(TrackObjectPlacementPath("", "ring"), kPlacement);
    EXPECT_EQ(TrackObjectPlacementPath("challenges|c1/instances.clg", "ring"), "challenges|c1/instances.clg");

    struct sCase
    {
        const char* what;
        sBytes placement;
        const char* named;
    };
    sBytes badIndex = sObjectFiles::Placement();
    badIndex.b[4 + 256 + 4 + 36] = 2; // the post's kind index, one past the kinds
    sBytes escaping;
    escaping.U32(1);
    escaping.Name("../../secret");
    escaping.U32(0);
    sBytes tooManyKinds;
    tooManyKinds.U32(17);
    sBytes shortRecords = sObjectFiles::Placement();
    shortRecords.b.resize(shortRecords.b.size() - 10);
    sBytes missingKind;
    missingKind.U32(1);
    missingKind.Name("barrel");
    missingKind.U32(0);
    const sCase cases[] = {{"kind index", badIndex, "ring.instances"},
                           {"name leaving its folder", escaping, "ring.instances"},
                           {"seventeen kinds", tooManyKinds, "ring.instances"},
                           {"records cut short", shortRecords, "ring.instances"},
                           {"kind without collision points", missingKind, "barrel.collpoints"}};
    for (const sCase& c : cases)
    {
        c.placement.Write(files.track / "ring" / "ring.instances");
        error.clear();
        EXPECT_FALSE(LoadTrackObjects(kPlacement, true, error)) << c.what;
        EXPECT_NE(error.find(c.named), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(TrackObjectCount(), 0) << c.what;
        EXPECT_EQ(PhysList(ePhysList::Dynamic).size(), 0u) << c.what;
    }

    sBytes crowded;
    crowded.U32(20);
    crowded.U32(20);
    crowded.Write(files.track / "instances" / "cone.collpoints");
    files.Placement().Write(files.track / "ring" / "ring.instances");
    EXPECT_FALSE(LoadTrackObjects(kPlacement, true, error));
    EXPECT_NE(error.find("cone.collpoints"), std::string::npos) << error;
    files.WriteKinds();

    // A kind's settings cut short are blamed on that file, not on the placement.
    std::ofstream(files.data / "instances" / "cone.params", std::ios::trunc) << "instance/type = cone\ninstance/ma";
    error.clear();
    EXPECT_FALSE(LoadTrackObjects(kPlacement, true, error));
    EXPECT_NE(error.find("instances/cone.params"), std::string::npos) << error;
    EXPECT_EQ(error.find("ring.instances"), std::string::npos) << error;
    EXPECT_EQ(TrackObjectCount(), 0);
    files.WriteKinds();
}
