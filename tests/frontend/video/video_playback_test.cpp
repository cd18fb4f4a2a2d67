// The film player on the OpenGL device (Mesa's software renderer): a film plays into the frame texture and
// keeps time, its play flags hold, rewind or loop it at its end, a damaged film is skipped with one line
// naming it, and a full-screen film draws letterboxed and faded as asked.

#include "../../render/legacy/transform_shaders.h"
#include "../../render/render_test_support.h"
#include "../../render/video_environment.h"
#include "../../scratch_folder.h"

#include "../../audio/objects/audio_test_fixture.h"
#include "../../capture_clock.h"

#include "data/settings_block.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/video/video_playback.h"
#include "platform/video/video_player.h"
#include "render/legacy/legacy_render_states.h"
#include "render/legacy/legacy_settings.h"
#include "render/legacy/legacy_shaders.h"
#include "render/legacy/legacy_texture.h"
#include "render/legacy/legacy_texture_stages.h"
#include "render/legacy/primitive_batch.h"

#include "core/debug_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace
{

constexpr uint32_t kWidth = 64, kHeight = 48; // a 4:3 display

/// Frame i of `frames` is a flat colour: red 40 + 20 i, green and blue `green` and 0. With `hertz`, the film
/// has a stereo tone of that frequency as long as its pictures.
std::string WriteFilm(const char* name, int width, int height, int frames, uint8_t green = 0, double hertz = 0.0)
{
    Video::sVideoSource source;
    if (hertz > 0.0)
        for (uint32_t i = 0; i < uint32_t(frames) * source.mSampleRate / 25; ++i)
        {
            const float v = float(0.5 * std::sin(2.0 * M_PI * hertz * i / source.mSampleRate));
            source.mSound.push_back(v);
            source.mSound.push_back(v);
        }
    source.mWidth = width;
    source.mHeight = height;
    for (int i = 0; i < frames; ++i)
    {
        std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4, 255);
        for (size_t p = 0; p < rgba.size(); p += 4)
            rgba[p] = uint8_t(40 + 20 * i), rgba[p + 1] = green, rgba[p + 2] = 0;
        source.mFrames.push_back(std::move(rgba));
    }
    std::string error;
    const std::vector<uint8_t> bytes = Video::WriteVideo(source, error);
    EXPECT_FALSE(bytes.empty()) << error;
    const std::filesystem::path path = MakeScratchFolder("video_playback") / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path.string();
}

/// The red byte of the frame texture's texel (x, y).
int TextureRed(int x = 8, int y = 8)
{
    const Texture* texture = VideoTexture();
    const uint8_t* bits = texture && texture->DeviceTexture() ? texture->DeviceTexture()->LevelBits(0, 0) : nullptr;
    return bits ? bits[(size_t(y) * kVideoTextureSize + size_t(x)) * 4 + 2] : -1;
}

/// Updates the player once a millisecond or so for that many seconds.
void PlayFor(double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end)
    {
        VideoUpdate();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::string gLines;
void Capture(const char* text)
{
    gLines += text;
}

class VideoPlayback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!mRenderer.Up())
        {
            if (!std::getenv("DISPLAY"))
                GTEST_SKIP() << "no display";
            FAIL() << "no OpenGL device";
        }
        mShaders = std::make_unique<RenderTest::cTransformShaders>(mRenderer.Gfx());
        SetLegacyShaders(mShaders.get());
        LegacyDeviceSettings().mPixelShader.Set(false);
        CheckTextureLoadFormats();
        InitPrimitiveBatch();
        VideoInit();
        EXPECT_EQ(VideoTexture(), nullptr) << "no frame texture is held before a film opens";
    }
    void TearDown() override
    {
        VideoShutdown();
        SetLegacyShaders(nullptr);
        LegacyDeviceSettings().mPixelShader.Set(true);
    }
    /// The whole screen after drawing the open film over white with VideoDrawFullScreenEx.
    RenderTest::sPixels Draw(uint8_t fade, uint32_t flags)
    {
        Gfx::IDevice& device = mRenderer.Gfx();
        EXPECT_TRUE(RenderTest::BeginLegacy2DFrame(device, 0xFFFFFFFF));
        UIBatch::Reset();
        UIBatch::Begin2D();
        VideoDrawFullScreenEx(fade, 1.0f, flags);
        UIBatch::End();
        RenderTest::sPixels pixels = RenderTest::ReadBack(device);
        device.EndScene();
        return pixels;
    }

    RenderTest::cRendererScope mRenderer{true, kWidth, kHeight};
    std::unique_ptr<RenderTest::cTransformShaders> mShaders;
};

} // namespace

TEST_F(VideoPlayback, AFilmPlaysIntoTheTextureKeepingTimeAndHoldsItsLastFrame)
{
    VideoOpen(WriteFilm("ten.vid", 64, 32, 10), 0);
    ASSERT_TRUE(VideoIsOpen());
    ASSERT_NE(VideoTexture(), nullptr);
    EXPECT_EQ(VideoWidth(), 64);
    EXPECT_NEAR(VideoTimeLeft(), 0.4f, 1e-5f);
    EXPECT_FLOAT_EQ(VideoTimeElapsed(), 0.0f);
    PlayFor(0.18);
    EXPECT_GT(VideoTimeElapsed(), 0.0f);
    EXPECT_LT(VideoTimeElapsed(), 0.4f);
    EXPECT_NEAR(VideoTimeLeft() + VideoTimeElapsed(), 0.4f, 1e-5f);
    const int middle = TextureRed();
    EXPECT_GT(middle, 40);
    EXPECT_LT(middle, 200);
    PlayFor(0.5);
    EXPECT_TRUE(VideoIsOpen()) << "without flags the film holds its last frame";
    EXPECT_FLOAT_EQ(VideoTimeLeft(), 0.0f);
    EXPECT_NEAR(VideoTimeElapsed(), 0.4f, 1e-5f);
    EXPECT_NEAR(TextureRed(), 220, 6);
    VideoClose();
    EXPECT_FALSE(VideoIsOpen());
    EXPECT_FLOAT_EQ(VideoTimeLeft(), 0.0f);
    EXPECT_EQ(VideoTexture(), nullptr) << "a closed film gives its frame texture back";
}

TEST_F(VideoPlayback, PlayFlagsPauseRewindAndLoop)
{
    const std::string film = WriteFilm("five.vid", 32, 16, 5);
    // Opened paused: nothing moves until it is resumed.
    VideoOpen(film, VideoFlags::kOpenPaused);
    PlayFor(0.1);
    EXPECT_TRUE(VideoIsPaused());
    EXPECT_FLOAT_EQ(VideoTimeElapsed(), 0.0f);
    VideoResume();
    PlayFor(0.1);
    EXPECT_GT(VideoTimeElapsed(), 0.0f);

    // Back to the start and paused at the end, as the swipes play.
    VideoOpen(film, VideoFlags::kRewindAtEnd);
    PlayFor(0.4);
    EXPECT_TRUE(VideoIsPaused());
    EXPECT_FLOAT_EQ(VideoTimeElapsed(), 0.0f);

    // Looping: the film runs on past its end from the first frame.
    VideoOpen(film, VideoFlags::kLoop);
    EXPECT_FALSE(VideoIsPaused()) << "a new film starts";
    float latest = 0.0f;
    bool wrapped = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    while (std::chrono::steady_clock::now() < end)
    {
        VideoUpdate();
        wrapped = wrapped || VideoTimeElapsed() < latest;
        latest = VideoTimeElapsed();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(wrapped);
    EXPECT_FALSE(VideoIsPaused());
}

TEST_F(VideoPlayback, ADamagedFilmIsSkippedWithOneLineNamingIt)
{
    VideoOpen(WriteFilm("good.vid", 32, 16, 3), 0);
    const std::filesystem::path bad = MakeScratchFolder("video_playback") / "broken.vid";
    std::ofstream(bad, std::ios::binary) << "OggS but nothing a film is made of";
    gLines.clear();
    const DebugSinkFn previous = SetDebugSink(&Capture);
    VideoOpen(bad.string(), 0);
    VideoOpenInMemory(bad.string(), 0);
    SetDebugSink(previous);
    EXPECT_FALSE(VideoIsOpen()) << "the open film was closed first";
    EXPECT_EQ(std::count(gLines.begin(), gLines.end(), '\n'), 2) << gLines;
    EXPECT_NE(gLines.find("broken.vid"), std::string::npos) << gLines;
    EXPECT_FLOAT_EQ(VideoTimeLeft(), 0.0f);
    VideoUpdate();
    const RenderTest::sPixels pixels = Draw(0, 0);
    EXPECT_EQ(pixels.At(kWidth / 2, kHeight / 2) & 0xFFFFFF, 0xFFFFFFu) << "nothing is drawn";
}

TEST_F(VideoPlayback, FullScreenFilmIsLetterboxedAndFadedAsAsked)
{
    // A 2:1 film of one green frame, from memory as the swipes open.
    VideoOpenInMemory(WriteFilm("wide.vid", 64, 32, 1, 200), 0);
    ASSERT_TRUE(VideoIsOpen());
    PlayFor(0.06);
    const RenderTest::sPixels boxed = Draw(255, VideoDrawFlags::kLetterbox);
    RenderTest::SavePicture(boxed, "video_letterboxed.png");
    const RenderTest::sPixels full = Draw(255, 0);
    RenderTest::SavePicture(full, "video_full.png");
    const RenderTest::sPixels black = Draw(0, 0);
    const RenderTest::sPixels half = Draw(128, 0);
    RenderTest::SavePicture(half, "video_half_faded.png");

    const uint32_t picture = full.At(kWidth / 2, kHeight / 2);
    EXPECT_GT(int(picture >> 8 & 0xFF), 150) << std::hex << picture;
    EXPECT_LT(int(picture >> 16 & 0xFF), 120) << std::hex << picture;
    // The bars take an eighth of the height each, top and bottom; the picture stays in between.
    EXPECT_EQ(boxed.At(kWidth / 2, 2) & 0xFFFFFF, 0u);
    EXPECT_EQ(boxed.At(kWidth / 2, kHeight - 3) & 0xFFFFFF, 0u);
    EXPECT_LE(RenderTest::ChannelDistance(boxed.At(kWidth / 2, kHeight / 2), picture), 4);
    EXPECT_LE(RenderTest::ChannelDistance(full.At(kWidth / 2, 2), picture), 4) << "unboxed, it fills the screen";
    // Fade 0 covers the film; half way leaves half of it.
    EXPECT_EQ(black.At(kWidth / 2, kHeight / 2) & 0xFFFFFF, 0u);
    EXPECT_NEAR(int(half.At(kWidth / 2, kHeight / 2) >> 8 & 0xFF), int(picture >> 8 & 0xFF) / 2, 6);

    // A 4:3 film is never letterboxed, whatever the flags.
    VideoOpen(WriteFilm("square.vid", 32, 24, 1), 0);
    EXPECT_FALSE(VideoLetterboxed(VideoDrawFlags::kLetterbox));
}

TEST_F(VideoPlayback, TheFilmsSoundPlaysOnTheGamesDeviceAtTheMusicOption)
{
    VideoShutdown();
    const std::filesystem::path capture = MakeScratchFolder("video_playback") / "mix.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    constexpr int kRate = 48000;
    const std::string film = WriteFilm("tone.vid", 16, 16, 25, 0, 440.0);
    int32_t& option = GetGameSettingsBlock().mOptions.mFrontEndMusic;
    const int32_t before = option;
    std::vector<double> starts;
    {
        AudioTest::sAudioSetup audio(true, "korvan_video_sound");
        ASSERT_EQ(audio.mReports, 0) << "the disk driver should open";
        VideoInit();
        const cCaptureClock clock(capture, kRate, 2);
        for (const int32_t level : {10, 0})
        {
            option = level;
            VideoOpen(film, 0);
            ASSERT_TRUE(VideoIsOpen());
            starts.push_back(clock.Seconds());
            clock.RunFor(
                0.7, [] { VideoUpdate(); }, std::chrono::milliseconds(5));
        }
        VideoShutdown();
    }
    option = before;
    unsetenv("SDL_DISKAUDIOFILE");
    std::vector<float> mix(std::filesystem::file_size(capture) / sizeof(float));
    std::ifstream(capture, std::ios::binary)
        .read(reinterpret_cast<char*>(mix.data()), std::streamsize(mix.size() * sizeof(float)));
    const auto tone = [&](double from, double to) { return CaptureToneEnergy(mix, kRate, 440.0, from, to); };
    const double loud = tone(starts[0] + 0.2, starts[0] + 0.6);
    EXPECT_GT(loud, 1e-3) << "the film's sound should be heard";
    EXPECT_LT(tone(starts[1] + 0.2, starts[1] + 0.6), 1e-3 * loud) << "music option 0 silences it";
}
