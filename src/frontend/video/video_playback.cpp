#include "frontend/video/video_playback.h"

#include "audio/objects/audio_system.h"
#include "data/settings_block.h"
#include "frontend/draw/colour.h"
#include "frontend/draw/ui_batch.h"
#include "game/settings/detail_settings.h"
#include "platform/files/native_files.h"
#include "platform/gfx/device.h"
#include "platform/video/video_player.h"
#include "render/legacy/legacy_device.h"
#include "render/legacy/legacy_texture.h"
#include "render/legacy/legacy_transforms.h"
#include "storage/files/mounting/mount_table.h"
#include "storage/files/ves_factory.h"

#include "core/debug_output.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace
{

constexpr float kLetterboxAspect = 1.4f; ///< Films wider than this are letterboxed on a 4:3 display

struct sPlayerState
{
    std::unique_ptr<Video::cPlayer> mPlayer; ///< Made by VideoInit
    bool mOpen = false;
    bool mPaused = false;
    uint32_t mFlags = 0;
    int mWidth = 0;
    int mHeight = 0;
    float mDuration = 0.0f; ///< Seconds
    float mTimeLeft = 0.0f; ///< As VideoTimeLeft last returned it
    std::unique_ptr<Gfx::cTexture> mDevice;
    /// Held in place rather than on the game heap: the first film may open while a game state's heap level
    /// is pushed (a race's films), and the texture outlives that level.
    std::optional<Texture> mTexture;
    std::unique_ptr<sVideoHolder> mHolder;
    sVideoHolder* mCurrentHolder = nullptr;
    std::string mPath; ///< As the open call named the open film; empty while none is open
};

sPlayerState gVideo;

// The decoder hands RGBA rows; the frame texture holds BGRA.
void CopyIntoTexture(const uint8_t* rgba, int width, int height, size_t pitch, void* user)
{
    const Gfx::sMappedLevel& map = *static_cast<const Gfx::sMappedLevel*>(user);
    const int w = std::min(width, kVideoTextureSize);
    const int h = std::min(height, kVideoTextureSize);
    for (int y = 0; y < h; ++y)
    {
        const uint8_t* from = rgba + size_t(y) * pitch;
        uint8_t* to = map.mBits + size_t(y) * map.mPitch;
        for (int x = 0; x < w; ++x, from += 4, to += 4)
            to[0] = from[2], to[1] = from[1], to[2] = from[0], to[3] = 255;
    }
}

/// Reads the open film's size and length and starts it, or holds it paused.
void StartStep(bool start)
{
    if (!gVideo.mOpen)
        return;
    gVideo.mWidth = gVideo.mPlayer->Width();
    gVideo.mHeight = gVideo.mPlayer->Height();
    gVideo.mDuration = float(gVideo.mPlayer->FrameCount() * Video::kFrameSeconds);
    gVideo.mPaused = !start;
    gVideo.mPlayer->SetPaused(!start);
}

/// The frame texture is made for the first film opened and kept until a film is closed: 4 MB that a game
/// whose films are over, or that plays none, does not hold.
bool EnsureFrameTexture()
{
    if (gVideo.mTexture)
        return true;
    Gfx::IDevice* device = LegacyDevice();
    if (!device)
        return false;
    Gfx::sTextureDesc desc;
    desc.mWidth = desc.mHeight = uint32_t(kVideoTextureSize);
    desc.mFormat = Gfx::eFormat::A8R8G8B8;
    gVideo.mDevice = device->CreateTexture(desc);
    if (gVideo.mDevice)
        gVideo.mTexture.emplace(gVideo.mDevice.get(), 0u);
    return gVideo.mTexture.has_value();
}

void ReleaseFrameTexture()
{
    gVideo.mTexture.reset();
    gVideo.mDevice.reset();
}

void CloseOpen()
{
    if (gVideo.mPlayer)
        gVideo.mPlayer->Close();
    gVideo.mOpen = false;
    gVideo.mPath.clear();
}

/// A film that cannot be played is skipped with one line naming it, written whatever the debug switch says.
void Opened(bool ok, const std::string& error)
{
    gVideo.mOpen = ok;
    if (!ok)
        DebugOutput("video: ", ("skipped " + error + "\n").c_str());
}

} // namespace

void VideoInit()
{
    gVideo.mPaused = false;
    gVideo.mOpen = false;
    gVideo.mFlags = 0;
    Audio::cAudioSystem* audio = Audio::cAudioSystem::Get();
    gVideo.mPlayer = std::make_unique<Video::cPlayer>(audio ? &audio->EventSystem() : nullptr);
    ReleaseFrameTexture();
    gVideo.mHolder = std::make_unique<sVideoHolder>();
    gVideo.mCurrentHolder = nullptr;
}

void VideoShutdown()
{
    CloseOpen();
    gVideo.mPlayer.reset();
    ReleaseFrameTexture();
    if (gVideo.mCurrentHolder == gVideo.mHolder.get())
        gVideo.mCurrentHolder = nullptr;
    gVideo.mHolder.reset();
}

namespace
{
std::string FilmDiskPath(const std::string& path)
{
    // "video|" names the data's film folder; any other path is on disk as it stands.
    constexpr std::string_view kVideoFolder = "video|";
    return path.starts_with(kVideoFolder) ? VesDataFolders().mVideo + path.substr(kVideoFolder.size()) : path;
}
} // namespace

bool VideoFileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(FilmDiskPath(path), error);
}

void VideoOpen(const std::string& path, uint32_t flags)
{
    if (!gVideo.mPlayer || !gDetailSettings.mVideos.Value())
        return;
    CloseOpen();
    EnsureFrameTexture();
    gVideo.mFlags = flags;
    gVideo.mCurrentHolder = nullptr;
    std::string error;
    Opened(gVideo.mPlayer->Open(FilmDiskPath(path), error), error);
    if (gVideo.mOpen)
        gVideo.mPath = path;
    // The front-end music option, 0..10.
    const int32_t level = std::clamp(GetGameSettingsBlock().mOptions.mFrontEndMusic, 0, 10);
    gVideo.mPlayer->SetVolume(float(level) / 10.0f);
    StartStep((flags & VideoFlags::kOpenPaused) == 0);
}

void VideoOpenFromHolder(sVideoHolder& holder, const std::string& path, uint32_t flags)
{
    if (!gVideo.mPlayer || !gDetailSettings.mVideos.Value() || !EnsureFrameTexture())
        return;
    CloseOpen();
    gVideo.mFlags = flags;
    const std::string disk = VesExpandPath(path.c_str());
    holder.mPath = path;
    holder.mData.clear();
    gVideo.mCurrentHolder = &holder;
    std::string error;
    if (Platform::Files::ReadWholeFile(disk, holder.mData) != Platform::Files::eError::None)
        Opened(false, path + ": the file cannot be read");
    else
        Opened(gVideo.mPlayer->OpenFromMemory(holder.mData, path, error), error);
    if (gVideo.mOpen)
        gVideo.mPath = path;
    StartStep((flags & VideoFlags::kOpenPaused) == 0);
}

void VideoOpenInMemory(const std::string& path, uint32_t flags)
{
    if (gVideo.mHolder)
        VideoOpenFromHolder(*gVideo.mHolder, path, flags);
}

void VideoUpdate()
{
    if (!gVideo.mOpen || !gVideo.mTexture || gVideo.mPaused)
        return;
    Video::cPlayer& player = *gVideo.mPlayer;
    player.Update();
    if (player.CurrentFrame() >= player.FrameCount())
    {
        if (gVideo.mFlags & VideoFlags::kRewindAtEnd)
        {
            VideoRewind();
            VideoPause();
        }
        if ((gVideo.mFlags & VideoFlags::kLoop) == 0)
            return;
        // Carrying on starts the film again from its first frame.
        if (player.CurrentFrame() >= player.FrameCount())
            player.Rewind();
    }
    if (!player.IsFrameDue())
        return;
    // A picture that cannot be decoded, or a texture that cannot be locked, is skipped: the film moves on.
    Gfx::sMappedLevel map = gVideo.mDevice->Lock(0);
    if (map.mBits)
    {
        player.DecodeFrame(&CopyIntoTexture, &map);
        gVideo.mDevice->Unlock(0);
    }
    else
        player.DecodeFrame([](const uint8_t*, int, int, size_t, void*) {}, nullptr);
}

bool VideoLetterboxed(uint32_t flags)
{
    return gVideo.mOpen && !WidescreenOutput() && gVideo.mHeight > 0 &&
           float(gVideo.mWidth) / float(gVideo.mHeight) > kLetterboxAspect && (flags & VideoDrawFlags::kLetterbox);
}

void VideoDraw(MenuPoint topLeft, MenuPoint bottomRight, uint8_t fade, float alpha, uint32_t flags)
{
    if (!gVideo.mOpen || !gVideo.mTexture)
        return;
    UIBatch::End();
    const MenuPoint uv0{0.0f, 0.0f};
    const MenuPoint uv1{float(gVideo.mWidth) / float(kVideoTextureSize),
                        float(gVideo.mHeight) / float(kVideoTextureSize)};
    Colour colour = ColourMidGrey; // no tint
    colour.a = uint8_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
    if (VideoLetterboxed(flags))
        DrawSpriteLetterboxed(topLeft, bottomRight, &*gVideo.mTexture, uv0, uv1, ColourBlack, colour);
    else
        DrawSpriteUV(topLeft, bottomRight, &*gVideo.mTexture, uv0, uv1, colour, 0);
    UIBatch::End();
    if (fade < 255)
    {
        Colour black = ColourBlack;
        black.a = uint8_t(255 - fade);
        DrawRect(topLeft, bottomRight, black);
        UIBatch::End();
    }
}

void VideoDrawFullScreen(uint32_t flags)
{
    VideoDrawFullScreenEx(255, 1.0f, flags);
}

void VideoDrawFullScreenEx(uint8_t fade, float alpha, uint32_t flags)
{
    MenuPoint topLeft, bottomRight;
    ScreenRect(true, topLeft, bottomRight);
    VideoDraw(topLeft, bottomRight, fade, alpha, flags);
}

void VideoPause()
{
    gVideo.mPaused = true;
    if (gVideo.mPlayer)
        gVideo.mPlayer->SetPaused(true);
}

void VideoResume()
{
    gVideo.mPaused = false;
    if (gVideo.mPlayer)
        gVideo.mPlayer->SetPaused(false);
}

void VideoRewind()
{
    if (gVideo.mOpen)
        gVideo.mPlayer->Rewind();
}

void VideoClose()
{
    CloseOpen();
    ReleaseFrameTexture();
}

const std::string& VideoOpenPath()
{
    return gVideo.mPath;
}

float VideoTimeLeft()
{
    if (!gVideo.mOpen)
        return 0.0f;
    gVideo.mTimeLeft = std::max(gVideo.mDuration - VideoTimeElapsed(), 0.0f);
    return gVideo.mTimeLeft;
}

float VideoTimeElapsed()
{
    return gVideo.mOpen ? float(gVideo.mPlayer->CurrentFrame() * Video::kFrameSeconds) : 0.0f;
}

bool VideoIsPaused()
{
    return gVideo.mPaused;
}

bool VideoIsOpen()
{
    return gVideo.mOpen;
}

const Texture* VideoTexture()
{
    return gVideo.mTexture ? &*gVideo.mTexture : nullptr;
}

int VideoWidth()
{
    return gVideo.mOpen ? gVideo.mWidth : 0;
}

int VideoHeight()
{
    return gVideo.mOpen ? gVideo.mHeight : 0;
}
