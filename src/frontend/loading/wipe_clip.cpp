#include "frontend/loading/wipe_clip.h"

#include "frontend/draw/ui_batch.h"
#include "frontend/loading/loading_screen.h"
#include "game/render/camera_manager.h"
#include "platform/gfx/device.h"
#include "platform/video/video_player.h"
#include "render/legacy/legacy_device.h"
#include "render/legacy/legacy_texture.h"
#include "storage/files/mounting/mount_table.h"
#include "tweak/numeric_tweak_variable.h"

#include "core/debug_output.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

IntTweakVariable gFadeTime{5, "overlays/logowipe/fade time", 0, 15}; ///< Thirtieths of a second

constexpr Colour kClipTint = ColourMidGrey; // the clip's pictures at their own colours

std::unique_ptr<cWipeClip> gClip;
// The race's clip, opened when a wipe first shows and closed once no wipe or fading tail is left: its decoder
// and texture are held only while they draw.
std::string gClipPath;
bool gClipUnplayable = false; ///< The clip failed to open in this race: it is not read again

constexpr int kWipeSlots = kMaxWipeViews + 1; // the whole screen's, then the views'

// A wipe that has ended still fades out over the picture it uncovered: its age when it was last drawn running.
struct sWipeTail
{
    int32_t mEndAge = -1;  ///< Steps; -1 for none
    int32_t mEndFrame = 0; ///< The wipes' step count (cRaceWipes::Steps) then
};
sWipeTail gTails[kWipeSlots];

} // namespace

struct cWipeClip::sState
{
    Video::cPlayer mPlayer{nullptr};
    std::unique_ptr<Gfx::cTexture> mDevice;
    std::unique_ptr<Texture> mTexture;
    std::vector<uint8_t> mRgba;
    int mShown = -1; ///< The frame in the texture, -1 for none
};

cWipeClip::cWipeClip() : mState(std::make_unique<sState>()) {}

cWipeClip::~cWipeClip() = default;

bool cWipeClip::Open(const std::string& path, std::string& reason)
{
    sState& s = *mState;
    s.mShown = -1;
    s.mTexture.reset();
    s.mDevice.reset();
    if (!s.mPlayer.Open(path, reason))
        return false;
    s.mPlayer.SetPaused(true);
    s.mRgba.assign(size_t(s.mPlayer.Width()) * size_t(s.mPlayer.Height()) * 4, 0);
    if (Gfx::IDevice* device = LegacyDevice())
    {
        Gfx::sTextureDesc desc;
        desc.mWidth = uint32_t(s.mPlayer.Width());
        desc.mHeight = uint32_t(s.mPlayer.Height());
        desc.mFormat = Gfx::eFormat::A8R8G8B8;
        s.mDevice = device->CreateTexture(desc);
        if (s.mDevice)
            s.mTexture = std::make_unique<Texture>(s.mDevice.get(), 0u);
    }
    return true;
}

bool cWipeClip::IsOpen() const
{
    return mState->mPlayer.IsOpen();
}

double cWipeClip::Length() const
{
    return IsOpen() ? mState->mPlayer.FrameCount() * Video::kFrameSeconds : 0.0;
}

const Texture* cWipeClip::PictureAt(double seconds)
{
    sState& s = *mState;
    if (!IsOpen() || !s.mTexture || s.mPlayer.FrameCount() <= 0)
        return nullptr;
    const int frame =
        std::clamp(int(std::floor(std::max(0.0, seconds) / Video::kFrameSeconds)), 0, s.mPlayer.FrameCount() - 1);
    if (frame == s.mShown)
        return s.mTexture.get();
    // Frames decode in order: an earlier one starts again from the clip's beginning.
    if (frame < s.mPlayer.CurrentFrame())
        s.mPlayer.Rewind();
    const size_t pitch = size_t(s.mPlayer.Width()) * 4;
    while (s.mPlayer.CurrentFrame() <= frame && !s.mPlayer.AtEnd())
        s.mPlayer.DecodeFrame(s.mRgba.data(), pitch);
    const Gfx::sMappedLevel map = s.mDevice->Lock(0);
    if (map.mBits)
        for (int y = 0; y < s.mPlayer.Height(); ++y)
        {
            const uint8_t* from = s.mRgba.data() + size_t(y) * pitch;
            uint8_t* to = map.mBits + size_t(y) * map.mPitch;
            for (int x = 0; x < s.mPlayer.Width(); ++x, from += 4, to += 4)
                to[0] = from[2], to[1] = from[1], to[2] = from[0], to[3] = 255;
        }
    s.mDevice->Unlock(0);
    s.mShown = frame;
    return s.mTexture.get();
}

float WipeAlpha(double seconds, double end, double fade)
{
    if (seconds < 0.0)
        return 0.0f;
    if (!(fade > 0.0))
        return seconds <= end ? 1.0f : 0.0f;
    const double in = seconds / fade;
    const double out = seconds <= end ? 1.0 : 1.0 - (seconds - end) / fade;
    return float(std::clamp(std::min(in, out), 0.0, 1.0));
}

void LoadWipeClip(bool championshipTrack)
{
    for (sWipeTail& tail : gTails)
        tail = {};
    gClip.reset();
    gClipPath = VesDataFolders().mVideo + (championshipTrack ? "swipe_kv.vid" : "swipe_ex.vid");
    gClipUnplayable = false;
}

void ReleaseWipeClip()
{
    gClip.reset();
    gClipPath.clear();
}

bool WipeClipOpen()
{
    return gClip != nullptr;
}

namespace
{

cWipeClip* OpenedClip()
{
    if (gClip || gClipUnplayable || gClipPath.empty())
        return gClip.get();
    gClip = std::make_unique<cWipeClip>();
    std::string reason;
    if (!gClip->Open(gClipPath, reason))
    {
        DebugPrintf("The logo wipes play no clip: %s\n", reason.c_str());
        gClip.reset();
        gClipUnplayable = true;
    }
    return gClip.get();
}

} // namespace

namespace
{

// One wipe over its rectangle: the clip at the wipe's age, faded in at its start and out after its end.
void DrawLogoWipe(const LogoWipe& wipe, sWipeTail& tail, MenuPoint tl, MenuPoint br)
{
    const int32_t frame = RaceWipes().Steps();
    int32_t age = wipe.frameCount, end = std::max(wipe.frameCount, LogoWipeTicks());
    if (wipe.active)
        tail = {wipe.frameCount, frame};
    else if (tail.mEndAge >= 0 && frame >= tail.mEndFrame)
        // The last picture drawn while it ran may be a few steps before its end: it ran its length.
        age = tail.mEndAge + (frame - tail.mEndFrame), end = std::max(tail.mEndAge, LogoWipeTicks());
    else
    {
        tail = {};
        return;
    }
    const double fade = double(gFadeTime.Value()) / 30.0;
    const double seconds = double(age) * kWipeStepSeconds;
    const float alpha = WipeAlpha(seconds, double(end) * kWipeStepSeconds, fade);
    if (alpha <= 0.0f && !wipe.active)
        tail = {};
    cWipeClip* clip = alpha > 0.0f ? OpenedClip() : nullptr;
    const Texture* picture = clip ? clip->PictureAt(seconds) : nullptr;
    if (!picture)
        return;
    Colour tint;
    tint.SetFaded(kClipTint, alpha);
    DrawSprite(tl, br, picture, tint, 0);
}

} // namespace

void DrawRaceWipes()
{
    cRaceWipes& wipes = RaceWipes();
    const Pigmo2::cCameraManager* cameras = Pigmo2::cCameraManager::Get();
    const bool tails =
        std::any_of(std::begin(gTails), std::end(gTails), [](const sWipeTail& t) { return t.mEndAge >= 0; });
    if (!wipes.Global().active && !wipes.AnyViewWipeRunning() && !tails)
    {
        gClip.reset();
        return;
    }
    if (!cameras || gClipUnplayable || gClipPath.empty())
        return;
    Pigmo2::BeginLoading2D();
    MenuPoint tl, br;
    ScreenRect(true, tl, br);
    const float w = br.x - tl.x, h = br.y - tl.y;
    DrawLogoWipe(wipes.Global(), gTails[0], tl, br);
    for (uint32_t v = 0; v < cameras->ViewCount() && v < uint32_t(kMaxWipeViews); ++v)
        if (const Pigmo2::sViewCameraState* state = cameras->GetViewState(v))
        {
            const sViewRect& r = state->mViewport;
            const MenuPoint vtl{tl.x + r.mLeft * w, tl.y + r.mTop * h};
            DrawLogoWipe(wipes.View(int(v)), gTails[v + 1], vtl, {vtl.x + r.mWidth * w, vtl.y + r.mHeight * h});
        }
    UIBatch::End();
}
