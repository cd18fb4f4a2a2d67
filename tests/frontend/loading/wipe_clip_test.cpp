// The wipe's clip: its pictures follow the wipe's age in race steps, forwards and back again, and it fades
// in at the wipe's start and out after its end; a file that is not a clip is refused with its reason.
#include "frontend/loading/wipe_clip.h"

#include "game/render/camera_manager.h"
#include "storage/files/mounting/mount_table.h"

#include "platform/gfx/resources.h"
#include "platform/video/video_player.h"
#include "render/legacy/legacy_texture.h"

#include "../../scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{

constexpr int kFrames = 10;

// Frame i is a flat grey of level 30 + 20 i.
std::string WriteClip(const std::filesystem::path& folder)
{
    Video::sVideoSource source;
    source.mWidth = source.mHeight = 32;
    for (int i = 0; i < kFrames; ++i)
        source.mFrames.push_back(std::vector<uint8_t>(32 * 32 * 4, uint8_t(30 + 20 * i)));
    std::string error;
    const std::vector<uint8_t> bytes = Video::WriteVideo(source, error);
    EXPECT_FALSE(bytes.empty()) << error;
    const std::filesystem::path path = folder / "swipe.vid";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path.string();
}

// The blue byte of the middle texel of the clip's texture.
int Level(const Texture* picture)
{
    const uint8_t* bits = picture && picture->DeviceTexture() ? picture->DeviceTexture()->LevelBits(0, 0) : nullptr;
    return bits ? bits[(16 * 32 + 16) * 4] : -1;
}

TEST(WipeClip, ThePictureFollowsTheWipesAgeBothWays)
{
    cWipeClip clip;
    std::string reason;
    ASSERT_TRUE(clip.Open(WriteClip(MakeScratchFolder("wipe_clip")), reason)) << reason;
    EXPECT_NEAR(clip.Length(), kFrames * Video::kFrameSeconds, 1e-9);
    const struct
    {
        double seconds;
        int frame;
    } cases[] = {{0.0, 0}, {0.05, 1}, {0.2, 5}, {0.39, 9}, {5.0, 9}, {0.1, 2}, {-1.0, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(Level(clip.PictureAt(c.seconds)), 30 + 20 * c.frame, 4) << c.seconds << " s";
}

TEST(WipeClip, AFileThatIsNoClipIsRefused)
{
    const std::filesystem::path path = MakeScratchFolder("wipe_clip_bad") / "swipe.vid";
    std::ofstream(path) << "not a clip";
    cWipeClip clip;
    std::string reason;
    EXPECT_FALSE(clip.Open(path.string(), reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(clip.IsOpen());
    EXPECT_EQ(clip.PictureAt(0.1), nullptr);
}

TEST(WipeClip, FadesInAtTheStartAndOutAfterTheWipesEnd)
{
    const struct
    {
        double seconds, fade;
        float alpha;
    } cases[] = {{0.0, 0.1, 0.0f},  {0.05, 0.1, 0.5f}, {0.35, 0.1, 1.0f}, {0.7, 0.1, 1.0f},
                 {0.75, 0.1, 0.5f}, {0.8, 0.1, 0.0f},  {0.9, 0.1, 0.0f},  {-0.1, 0.1, 0.0f},
                 {0.0, 0.0, 1.0f},  {0.7, 0.0, 1.0f},  {0.71, 0.0, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(WipeAlpha(c.seconds, 0.7, c.fade), c.alpha, 1e-4f) << c.seconds << " s, fade " << c.fade;
}

// The race's own clip is read when a wipe's first picture shows and let go once the wipe has faded out.
TEST(WipeClip, TheRaceHoldsItsClipOnlyWhileAWipeShows)
{
    const std::filesystem::path bin = std::filesystem::path(KORVAN_BINARY_DIR) / "bin";
    if (!std::filesystem::exists(bin / "pcdata" / "video" / "swipe_kv.vid"))
        GTEST_SKIP() << "no game data built in " << bin / "pcdata";
    sMountSettings settings;
    settings.mFolders.mCommandLine = (bin / "korvan").string();
    settings.mFolders.mHome = MakeScratchFolder("wipe_clip_race").string();
    settings.mFolders.mData = (bin / "pcdata").string();
    ASSERT_TRUE(MountFileSystems(settings));
    Pigmo2::cCameraManager cameras;
    cRaceWipes& wipes = RaceWipes();
    wipes.Clear();
    LoadWipeClip(true);
    DrawRaceWipes();
    EXPECT_FALSE(WipeClipOpen()) << "no wipe yet";

    StartLogoWipe(wipes.Global());
    int32_t frame = 0, openedAt = -1, closedAt = -1;
    for (; frame < 600 && closedAt < 0; ++frame)
    {
        wipes.Step(frame, LogoWipeTicks(), false);
        DrawRaceWipes();
        if (WipeClipOpen() && openedAt < 0)
            openedAt = frame;
        if (!WipeClipOpen() && openedAt >= 0)
            closedAt = frame;
    }
    EXPECT_GE(openedAt, 0) << "the clip opened for the wipe";
    EXPECT_LT(openedAt, 10);
    ASSERT_GT(closedAt, 0) << "the clip was let go after the wipe";
    EXPECT_GT(closedAt, LogoWipeTicks()) << "held through the wipe and its fade";
    EXPECT_FALSE(wipes.Global().active);

    // The next wipe opens it again; the race's end lets it go at once.
    StartLogoWipe(wipes.Global());
    for (int i = 0; i < 5; ++i, ++frame)
    {
        wipes.Step(frame, LogoWipeTicks(), false);
        DrawRaceWipes();
    }
    EXPECT_TRUE(WipeClipOpen());
    ReleaseWipeClip();
    EXPECT_FALSE(WipeClipOpen());
    wipes.Clear();
}

} // namespace
