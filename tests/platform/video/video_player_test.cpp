#include "platform/video/video_player.h"

#include "../../capture_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>

using namespace Video;

namespace
{

constexpr int kFrames = 20;

/// Frame i is a flat grey of level 40 + 8 i; the sound is a 480 Hz tone for as long as the pictures.
std::vector<uint8_t> MakeVideo(int width, int height, bool sound = true)
{
    sVideoSource source;
    source.mWidth = width;
    source.mHeight = height;
    for (int i = 0; i < kFrames; ++i)
    {
        std::vector<uint8_t> frame(size_t(width) * height * 4, 255);
        for (size_t p = 0; p < frame.size(); p += 4)
            frame[p] = frame[p + 1] = frame[p + 2] = uint8_t(40 + 8 * i);
        source.mFrames.push_back(std::move(frame));
    }
    if (sound)
        for (int f = 0; f < int(kFrames * kFrameSeconds * 48000); ++f)
            for (int c = 0; c < 2; ++c)
                source.mSound.push_back(0.3f * std::sin(2.0f * float(M_PI) * 480.0f * f / 48000.0f));
    std::string error;
    std::vector<uint8_t> bytes = WriteVideo(source, error);
    EXPECT_FALSE(bytes.empty()) << error;
    return bytes;
}

int LevelOf(const std::vector<uint8_t>& rgba)
{
    return rgba[(rgba.size() / 8) * 4]; // a pixel near the middle
}

class VideoPlayer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sound = Sound::cEventSystem::CreateSilent({});
        bytes = MakeVideo(64, 48);
        std::string error;
        ASSERT_TRUE(player->OpenFromMemory(bytes, "test.vid", error)) << error;
        picture.resize(64 * 48 * 4);
    }
    /// One game frame of 40 ms: sound time passes, and a due picture is decoded.
    bool Step()
    {
        sound->Update(float(kFrameSeconds));
        player->Update();
        return player->IsFrameDue() && player->DecodeFrame(picture.data(), 64 * 4);
    }

    std::unique_ptr<Sound::cEventSystem> sound;
    std::unique_ptr<cPlayer> player = std::make_unique<cPlayer>(nullptr);

    std::vector<uint8_t> bytes;
    std::vector<uint8_t> picture;

    void UseSound() { player = std::make_unique<cPlayer>(sound.get()); }
};

TEST_F(VideoPlayer, PlaysInStepWithItsSound)
{
    UseSound();
    std::string error;
    ASSERT_TRUE(player->OpenFromMemory(bytes, "test.vid", error)) << error;
    EXPECT_EQ(player->Width(), 64);
    EXPECT_EQ(player->Height(), 48);
    EXPECT_EQ(player->FrameCount(), kFrames);
    ASSERT_TRUE(player->IsFrameDue()) << "frame 0 is due at once";
    ASSERT_TRUE(player->DecodeFrame(picture.data(), 64 * 4));
    EXPECT_NEAR(LevelOf(picture), 40, 4);
    for (int i = 1; i < 10; ++i)
    {
        EXPECT_FALSE(player->IsFrameDue()) << "the sound has not reached frame " << i;
        ASSERT_TRUE(Step()) << i;
        EXPECT_EQ(player->CurrentFrame(), i + 1);
        EXPECT_NEAR(player->Elapsed(), i * kFrameSeconds, 1e-6);
        EXPECT_NEAR(LevelOf(picture), 40 + 8 * i, 4) << i;
    }
}

TEST_F(VideoPlayer, PausesRewindsAndEnds)
{
    UseSound();
    std::string error;
    ASSERT_TRUE(player->OpenFromMemory(bytes, "test.vid", error));
    player->DecodeFrame(picture.data(), 64 * 4);
    Step();
    player->SetPaused(true);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(Step());
    EXPECT_EQ(player->CurrentFrame(), 2);
    player->SetPaused(false);
    player->Rewind();
    EXPECT_EQ(player->CurrentFrame(), 0);
    EXPECT_DOUBLE_EQ(player->Elapsed(), 0.0);
    ASSERT_TRUE(player->IsFrameDue());
    player->DecodeFrame(picture.data(), 64 * 4);
    EXPECT_NEAR(LevelOf(picture), 40, 4);
    for (int i = 0; i < 40 && !player->AtEnd(); ++i)
        Step();
    EXPECT_TRUE(player->AtEnd());
    EXPECT_FALSE(player->IsFrameDue());
}

TEST_F(VideoPlayer, UploadCallbackGetsEachPicture)
{
    struct sSeen
    {
        int mCalls = 0, mWidth = 0, mLevel = 0;
    } seen;
    ASSERT_TRUE(player->DecodeFrame(
        [](const uint8_t* rgba, int width, int height, size_t pitch, void* user) {
            auto* s = static_cast<sSeen*>(user);
            ++s->mCalls;
            s->mWidth = width;
            s->mLevel = rgba[(height / 2) * pitch + width * 2];
        },
        &seen));
    EXPECT_EQ(seen.mCalls, 1);
    EXPECT_EQ(seen.mWidth, 64);
    EXPECT_NEAR(seen.mLevel, 40, 4);
}

TEST_F(VideoPlayer, DamagedAndOversizedVideosAreRefused)
{
    std::string error;
    std::vector<uint8_t> damaged = bytes;
    for (size_t i = 30; i < 200 && i < damaged.size(); ++i)
        damaged[i] ^= 0x5a;
    EXPECT_FALSE(player->OpenFromMemory(damaged, "damaged.vid", error));
    EXPECT_NE(error.find("damaged.vid"), std::string::npos);
    EXPECT_FALSE(player->IsOpen());
    EXPECT_FALSE(player->OpenFromMemory(std::span(bytes).first(bytes.size() / 20), "short.vid", error));
    EXPECT_FALSE(player->Open("/nonexistent/folder/with/a/long/path/" + std::string(200, 'x') + ".vid", error));

    const std::vector<uint8_t> wide = MakeVideo(1040, 16, false);
    EXPECT_FALSE(player->OpenFromMemory(wide, "wide.vid", error));
    EXPECT_NE(error.find("1040"), std::string::npos);
}

TEST_F(VideoPlayer, PauseWithNoVideoOnlySetsTheFlag)
{
    player->Close();
    player->SetPaused(true);
    EXPECT_TRUE(player->IsPaused());
    player->Rewind();
    player->SetPaused(false);
    EXPECT_FALSE(player->IsPaused());
    EXPECT_FALSE(player->IsFrameDue());
    EXPECT_FALSE(player->DecodeFrame(picture.data(), 64 * 4));
}

} // namespace

namespace
{

// The sound goes to the mixer (written to a file by the disk driver) and sets the pace of the pictures.
TEST(VideoWithMixer, PicturesKeepPaceWithTheHeardSound)
{
    const auto capture =
        std::filesystem::temp_directory_path() / ("korvan_video_capture_" + std::to_string(getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    auto sound = Sound::cEventSystem::Create({});
    ASSERT_FALSE(sound->IsSilent());
    const std::vector<uint8_t> bytes = MakeVideo(64, 48);
    cPlayer player(sound.get());
    std::string error;
    ASSERT_TRUE(player.OpenFromMemory(bytes, "paced.vid", error)) << error;
    std::vector<uint8_t> picture(64 * 48 * 4);
    // The pace is the heard sound's: each wait lasts until that much more of the mix has been written.
    const cCaptureClock clock(capture, int(sound->OutputSampleRate()), int(sound->OutputChannels()));
    const auto play = [&](double seconds) {
        const double from = clock.Seconds();
        clock.RunFor(
            seconds,
            [&] {
                player.Update();
                while (player.IsFrameDue())
                    player.DecodeFrame(picture.data(), 64 * 4);
            },
            std::chrono::milliseconds(4));
        return clock.Seconds() - from;
    };
    const double heard = play(0.4);
    const double elapsed = player.Elapsed();
    // The mixer's own buffers stand between the player's clock and the file: a few hundredths of a second.
    EXPECT_NEAR(elapsed, heard, 0.1);
    // The picture shown is the one whose time the sound has reached.
    EXPECT_NEAR(player.CurrentFrame() - 1, int(elapsed / kFrameSeconds), 1);
    EXPECT_NEAR(LevelOf(picture), 40 + 8 * (player.CurrentFrame() - 1), 4);

    player.SetPaused(true);
    const int pausedAt = player.CurrentFrame();
    const double pausedTime = player.Elapsed();
    play(0.3);
    EXPECT_EQ(player.CurrentFrame(), pausedAt);
    EXPECT_NEAR(player.Elapsed(), pausedTime, 0.03);
    player.SetPaused(false);
    const double heardAfter = play(0.2);
    EXPECT_NEAR(player.Elapsed() - pausedTime, heardAfter, 0.1);

    player.Rewind();
    EXPECT_EQ(player.CurrentFrame(), 0);
    EXPECT_LT(player.Elapsed(), 0.02);
    player.Close();
    sound.reset();
    std::filesystem::remove(capture);
}

} // namespace
