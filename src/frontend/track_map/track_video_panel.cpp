// The film panel of the track map: the track's or a training lesson's film in a light frame with mirrored
// corner pieces, up to twelve lines of text typing out one after another, and the track's name and flag.

#include "frontend/track_map/track_renderer.h"

#include "frontend/draw/colour.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/loading/country_flags.h"
#include "frontend/loading/ui_textures.h"
#include "frontend/menu/menu_background.h"
#include "frontend/text/text_layout.h"
#include "frontend/video/background_film.h"
#include "frontend/video/video_playback.h"
#include "render/legacy/legacy_texture.h"
#include "tweak/colour_tweak_variable.h"
#include "tweak/tweak.h"

#include "core/format.h"
#include "core/utf8.h"
#include "data/game_tables.h"

#include <algorithm>
#include <string>

namespace
{
struct sPanelTweaks
{
    FloatTweakVariable mTypeSpeed{1.0f, "newfrontend/trackselect/animatedtext/01: Update Speed", 0.0f, 2.0f};
    FloatTweakVariable mLabelsX{0.0172f, "newfrontend/trackselect/animatedtext/03: Offset X", 0.0f, 1.0f};
    FloatTweakVariable mFilmTop{0.0f, "newfrontend/trackselect/video/02: Offset - Top Left Y", 0.0f, 0.1f};
    FloatTweakVariable mEdge{0.0065f, "newfrontend/trackselect/video/BorderBits/01: Offset From Edge", 0.0f, 0.1f};
    FloatTweakVariable mCorner{0.0104f, "newfrontend/trackselect/video/BorderBits/02: Size", 0.0f, 0.1f};
    FloatTweakVariable mCornerY{-0.0029f, "newfrontend/trackselect/video/BorderBits/03: Offset Y", -0.1f, 0.1f};
    float mTopRgb[3] = {1.0f, 1.0f, 1.0f};
    float mBottomRgb[3] = {0.666f, 0.666f, 0.666f};
    ColourTweakVariable mTopColour{"newfrontend/trackselect/video/BorderBits/Colour/Top", mTopRgb};
    ColourTweakVariable mBottomColour{"newfrontend/trackselect/video/BorderBits/Colour/Bottom", mBottomRgb};
    FloatTweakVariable mNameSize{26.0f, "newfrontend/trackselect/TrackName/01: Font Size", 0.0f, 30.0f};
    FloatTweakVariable mNameX{-0.0172f, "newfrontend/trackselect/TrackName/02: Offset X", -0.2f, 0.2f};
    FloatTweakVariable mNameY{0.012f, "newfrontend/trackselect/TrackName/03: Offset Y", -0.2f, 0.2f};
    FloatTweakVariable mSmallSize{12.5f, "newfrontend/trackselect/TrackName/04: Small Font Size", 0.0f, 24.0f};
    FloatTweakVariable mFlagX{-0.0591f, "newfrontend/trackselect/TrackFlag/01: Offset X", -0.2f, 0.2f};
    FloatTweakVariable mFlagY{0.0031f, "newfrontend/trackselect/TrackFlag/02: Offset Y", -0.2f, 0.2f};
    FloatTweakVariable mFlagWidth{0.05f, "newfrontend/trackselect/TrackFlag/03: Width", 0.0f, 0.3f};
    FloatTweakVariable mFlagHeight{0.04f, "newfrontend/trackselect/TrackFlag/04: Height", 0.0f, 0.3f};
    FloatTweakVariable mShadowAlpha{200.0f, "newfrontend/trackselect/TrackFlag/05: Shadow Alpha", 0.0f, 255.0f};
    FloatTweakVariable mShadowX{0.0016f, "newfrontend/trackselect/TrackFlag/06: Shadow Offset X", -0.1f, 0.1f};
    FloatTweakVariable mShadowY{0.002f, "newfrontend/trackselect/TrackFlag/07: Shadow Offset Y", -0.1f, 0.1f};
};
sPanelTweaks gPanel;

constexpr float kLabelDelay = 1.0f;
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr float kFilmFrameRate = 30.0f; ///< Marker steps a second of film
constexpr int32_t kLastTrack = 35;      ///< Film ids up to this are tracks with a name and flag

Colour HalfTint(const ColourTweakVariable& tweak)
{
    const float* c = tweak.Rgb();
    const auto half = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 127.5f); };
    return Colour{half(c[0]), half(c[1]), half(c[2]), 255};
}
} // namespace

cUITrackRenderer::cUITrackRenderer() = default;
cUITrackRenderer::~cUITrackRenderer() = default;

void cUITrackRenderer::StartVideo(int32_t id)
{
    videoActive = true;
    videoId = id;
    // The panel takes the one film player from the menus' background until it stops.
    ShowBackgroundFilm(false);
    std::string path;
    if (id >= kFirstTrainingFilm && id < kFirstTrainingFilm + 5)
        path = "video|training_" + std::to_string(id - kFirstTrainingFilm + 1) + ".vid";
    else if (const TrackData* track = id >= 0 && id < kNoTrack ? GetTrackData(id) : nullptr;
             track && track->mTrackId == id && track->mFileName.Text())
        path = std::string("video|tracks/") + track->mFileName.Text() + ".vid";
    if (!path.empty() && VideoFileExists(path))
        VideoOpen(path, VideoFlags::kLoop | VideoFlags::kSingle);
    else
        VideoClose();
    labelDelay = kLabelDelay;
    for (sPanelLabel& label : labels)
        label.revealed = 0.0f;
    labelCount = 0;
    // Without a film the marker keeps its minute's lap.
    const float seconds = VideoIsOpen() ? VideoTimeLeft() : 0.0f;
    framesPerLap = seconds > 0.0f ? seconds * kFilmFrameRate : kDefaultFramesPerLap;
}

void cUITrackRenderer::StopVideo()
{
    if (videoActive)
    {
        VideoClose();
        ShowBackgroundFilm(true);
    }
    videoActive = false;
}

bool cUITrackRenderer::AddLabel(const char* text, MenuPoint position, float fontSize)
{
    if (labelCount >= kMaxLabels)
        return false;
    sPanelLabel& label = labels[labelCount++];
    StrFormat2(label.text, "%s", text ? text : "");
    label.position = position;
    label.fontSize = fontSize;
    label.revealed = 0.0f;
    label.length = Utf8Length(label.text);
    return true;
}

void cUITrackRenderer::RevealLabels()
{
    if (labelDelay > 0.0f)
    {
        labelDelay -= kFrameSeconds;
        return;
    }
    for (int32_t i = 0; i < labelCount; ++i)
    {
        sPanelLabel& label = labels[i];
        if (int32_t(label.revealed) < label.length)
        {
            label.revealed = std::min(label.revealed + gPanel.mTypeSpeed.Value(), float(label.length));
            return;
        }
    }
}

void cUITrackRenderer::DrawPanelCorners(MenuPoint topLeft, MenuPoint bottomRight) const
{
    // One corner piece, its L in the texture's top-left, mirrored into each corner by swapping the sprite's
    // corner points; the bottom pair in the darker tint. Without the picture the frame has no corners.
    const Texture* piece = UITexture(eUITexture::TrackSelectVideoBorder);
    if (!piece)
        return;
    const float e = gPanel.mEdge.Value();
    const float size = gPanel.mCorner.Value();
    const float left = topLeft.x + e, right = bottomRight.x - e;
    const float top = topLeft.y + e + gPanel.mCornerY.Value(), bottom = bottomRight.y - e;
    const Colour low = HalfTint(gPanel.mBottomColour);
    DrawSprite({left, bottom}, {left + size, bottom - size}, piece, low);
    DrawSprite({right, bottom}, {right - size, bottom - size}, piece, low);
    const Colour high = HalfTint(gPanel.mTopColour);
    DrawSprite({left, top}, {left + size, top + size}, piece, high);
    DrawSprite({right, top}, {right - size, top + size}, piece, high);
}

void cUITrackRenderer::DrawTrackTitle(MenuPoint topLeft, MenuPoint bottomRight)
{
    const TrackData* track = GetTrackData(videoId);
    if (!track || track->mTrackId != videoId)
        return;
    const TextStyle large = TextStyle::InitWhite(gPanel.mNameSize.Value());
    const TextStyle small = TextStyle::InitWhite(gPanel.mSmallSize.Value());
    const float bandTop = topLeft.y + gPanel.mNameY.Value();
    const float bandBottom = bandTop + large.LineHeight();
    const char* name = track->mLocationName.Text() ? track->mLocationName.Text() : "";
    const float nameRight = bottomRight.x + gPanel.mNameX.Value();
    DrawTextInBox({bottomRight.x - 0.4f + gPanel.mNameX.Value(), bandTop}, {nameRight, bandBottom}, large, name,
                  TextFlags::kTopRight | TextFlags::kShadow);
    if (const char* kvName = track->mKvName.Text())
        DrawTextInBox({topLeft.x + gPanel.mLabelsX.Value(), bandTop}, {bottomRight.x, bandBottom}, small, kvName,
                      TextFlags::kMiddleLeft | TextFlags::kShadow);

    const int32_t country = int32_t(track->mCountry);
    if (country != flagCountry)
    {
        flagCountry = country;
        flagTexture = LoadCountryFlag(country);
    }
    if (!flagTexture)
        return;
    const float flagRight = nameRight - MeasureTextWidth(large, name) + gPanel.mFlagX.Value();
    const float flagTop = bandTop + gPanel.mFlagY.Value();
    const MenuPoint flagTl{flagRight - gPanel.mFlagWidth.Value(), flagTop};
    const MenuPoint flagBr{flagRight, flagTop + gPanel.mFlagHeight.Value()};
    const MenuPoint shadow{gPanel.mShadowX.Value(), gPanel.mShadowY.Value()};
    DrawSpriteTinted({flagTl.x + shadow.x, flagTl.y + shadow.y}, {flagBr.x + shadow.x, flagBr.y + shadow.y},
                     flagTexture.get(), Colour{0, 0, 0, uint8_t(gPanel.mShadowAlpha.Value())});
    DrawSprite(flagTl, flagBr, flagTexture.get(), Colour{255, 255, 255, 255});
}

void cUITrackRenderer::DrawVideoPanel(MenuPoint topLeft, MenuPoint bottomRight)
{
    if (!videoActive)
        return;
    RevealLabels();
    DrawWhitePanel(topLeft, bottomRight, 1.0f);
    const float e = gPanel.mEdge.Value();
    if (VideoIsOpen())
    {
        VideoUpdate();
        VideoDraw({topLeft.x + e, topLeft.y + e + gPanel.mFilmTop.Value()}, {bottomRight.x - e, bottomRight.y - e}, 255,
                  1.0f, VideoDrawFlags::kLetterbox);
    }
    DrawPanelCorners(topLeft, bottomRight);
    char shown[kLabelBytes];
    for (int32_t i = 0; i < labelCount; ++i)
    {
        const sPanelLabel& label = labels[i];
        const int32_t bytes = Utf8PrefixBytes(label.text, int32_t(label.revealed));
        std::copy_n(label.text, bytes, shown);
        shown[bytes] = '\0';
        DrawText({topLeft.x + label.position.x, topLeft.y + label.position.y},
                 TextStyle::Init(label.fontSize, Colour{30, 30, 30, 255}), shown, 0);
    }
    if (videoId >= 0 && videoId <= kLastTrack)
        DrawTrackTitle(topLeft, bottomRight);
}
