#include "screens/front_end/credits_screen.h"

#include "audio/manager/sound_manager.h"
#include "audio/manager/stream_player.h"
#include "frontend/draw/menu_space.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/loading/ui_textures.h"
#include "frontend/menu/menu_style.h"
#include "frontend/text/text_layout.h"
#include "render/legacy/legacy_texture.h"
#include "screens/framework/button_bar.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/front_end/local_players.h"
#include "tweak/tweak.h"

#include "core/debug_output.h"
#include "core/language_table.h"
#include "gen/text_ids.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

namespace
{

constexpr int32_t kFirstCreditLine = 1184;
constexpr int32_t kEndCreditLine = 1681; ///< One past the last
constexpr const char* kCreditsMusic = "credits";
constexpr const char* kMenuMusic = "frontend";
constexpr const char* kAboutPicture = "root_archive|frontend/About_English.tex";

struct sCreditsSettings
{
    FloatTweakVariable mAutoSpeed{0.0009f, "newfrontend/credits/01: Auto Scroll Speed", 0.0f, 0.1f};
    FloatTweakVariable mManualSpeed{0.004f, "newfrontend/credits/02: Manual Scroll Speed", 0.0f, 0.1f};
    FloatTweakVariable mTop{0.15f, "newfrontend/credits/03: Top", 0.0f, 0.75f};
    FloatTweakVariable mBottom{0.66f, "newfrontend/credits/04: Bottom", 0.0f, 0.75f};
};
sCreditsSettings gCredits;

/// A credit line's sizes: its font size and letter spacing, and those of a pair's second line.
struct sLineLook
{
    float mSize;
    float mSpacing;
};

constexpr sLineLook kGapLook{48.0f, 0.0f};
constexpr sLineLook kPairHeadLook{24.0f, 0.005f};
constexpr sLineLook kPairLineLook{16.0f, 0.0333f};
constexpr sLineLook kNoteLook{14.0f, 0.0125f};
constexpr sLineLook kSectionLook{32.0f, 0.0333f};
constexpr sLineLook kLineLook{18.0f, 0.02f};

float LineHeight(const sLineLook& look)
{
    return TextStyle::Init(look.mSize, ColourWhite).LineHeight() * 1.1f;
}

/// Draws one credit line with its top at y (when draw is set) and returns its height.
float CreditLine(const char* text, float y, float alpha, bool draw)
{
    const float left = SafeAreaLeft(true);
    const float right = SafeAreaRight(true);
    const Colour ink{255, 255, 255, uint8_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f)};
    const auto line = [&](const std::string& words, const sLineLook& look, float top) {
        const float height = LineHeight(look);
        if (draw)
        {
            TextStyle style = TextStyle::Init(look.mSize, ink);
            style.letterSpacing = look.mSpacing;
            DrawTextInBox({left, top}, {right, top + height}, style, words.c_str(),
                          TextFlags::kWrap | TextFlags::kMiddleCentre);
        }
        return height;
    };
    const std::string words = text ? text : "";
    switch (CreditLineKind(text))
    {
    case eCreditLineKind::Gap: return LineHeight(kGapLook);
    case eCreditLineKind::Pair: {
        const size_t slash = words.find('/');
        const float head = line(words.substr(0, slash), kPairHeadLook, y);
        return head + line(words.substr(slash + 1), kPairLineLook, y + head);
    }
    case eCreditLineKind::Note: return line(words.substr(1), kNoteLook, y);
    case eCreditLineKind::Section: {
        std::string upper = words;
        for (char& c : upper)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        return line(upper, kSectionLook, y);
    }
    case eCreditLineKind::Line: break;
    }
    std::string shown = words;
    if (!shown.empty() && shown.back() == ';')
        shown.back() = ':';
    return line(shown, kLineLook, y);
}

/// The last credit line that holds words: the credits end once it has gone.
int32_t LastWordedLine()
{
    int32_t last = kFirstCreditLine;
    for (int32_t id = kFirstCreditLine; id < kEndCreditLine; ++id)
    {
        const char* text = LanguageTable::GetString(id);
        if (text && *text)
            last = id;
    }
    return last;
}

void SetMusicLevel(float level)
{
    if (Audio::cSoundManager* sound = Audio::cSoundManager::Get())
        sound->SetFrontEndVolume(std::clamp(level, 0.0f, 1.0f));
}

void PlayMusic(const char* name)
{
    if (Audio::cSoundManager* sound = Audio::cSoundManager::Get())
        sound->PlayStream(name, int(Audio::eStreamKind::FrontEndMusic));
}

class CreditsScreen : public BaseScreen
{
public:
    CreditsScreen() : BaseScreen(ScreenLayer::kMenu, 0x3) {}

    void Enter(sScreenData&) override
    {
        mPosition = gCredits.mBottom.Value();
        mEnded = false;
        mMusic = true;
        mLastLine = LastWordedLine();
        PlayMusic(kCreditsMusic);
        SetMusicLevel(0.0f);
        DebugPrintf("Credits shown\n");
    }
    void Update(sScreenData&) override
    {
        // A popup over the credits holds them still.
        for (int32_t layer = ScreenLayer::kPopup; layer < ScreenLayer::kCount; ++layer)
            if (GetLayerScreen(layer))
                return;
        mPosition = std::min(mPosition, gCredits.mBottom.Value()) - gCredits.mAutoSpeed.Value() * 0.5f;
    }
    int32_t HandleInput(sScreenData&, uint32_t buttons) override
    {
        if (mEnded || (buttons & (MenuButton::kAccept | MenuButton::kBack | MenuButton::kStart)))
        {
            DebugPrintf(mEnded ? "Credits ended\n" : "Credits left\n");
            GoBackScreen(ScreenLayer::kMenu);
            return ScreenResult::kNothing;
        }
        for (int32_t i = 0; i < LocalPlayers::OrderCount(); ++i)
        {
            sMenuInput input;
            if (!ReadMenuInput(LocalPlayers::OrderPort(i), input))
                continue;
            if (input.mHeld & kHeldDown)
                mPosition -= gCredits.mManualSpeed.Value();
            if (input.mHeld & kHeldUp)
                mPosition += gCredits.mAutoSpeed.Value() + gCredits.mManualSpeed.Value();
        }
        return ScreenResult::kNothing;
    }
    void Leave(sScreenData&) override { RestoreMusic(); }
    void Hidden(sScreenData&) override { RestoreMusic(); }
    void Draw(sScreenData& data, float position, bool focused) override;

private:
    static constexpr uint32_t kHeldUp = 0x80;
    static constexpr uint32_t kHeldDown = 0x100;

    void RestoreMusic()
    {
        if (!mMusic)
            return;
        mMusic = false;
        PlayMusic(kMenuMusic);
        SetMusicLevel(1.0f);
    }

    float mPosition = 0.0f; ///< The top of the first line
    bool mEnded = false;
    bool mMusic = false;
    int32_t mLastLine = kFirstCreditLine;
};

tRegisteredScreen<CreditsScreen> gCreditsScreen{ScreenContext::kFrontEnd};

void CreditsScreen::Draw(sScreenData&, float position, bool)
{
    const float alpha = 1.0f - std::fabs(position);
    DrawScreenTitle(this, LanguageTable::GetString(TextId::kCreditsTitle), position);
    ButtonBar::Begin(0.0f);
    ButtonBar::Add(LanguageTable::GetString(TextId::kScrollTableLegend), ButtonGlyph::kUpDown, 1.0f);
    ButtonBar::Add(LanguageTable::GetString(TextId::kBack), ButtonGlyph::kBack, 1.0f);
    ButtonBar::Draw();
    const float top = gCredits.mTop.Value() + 0.01f;
    const float bottom = gCredits.mBottom.Value() - 0.01f;
    // The music comes up as the first lines rise into view.
    if (mMusic)
        SetMusicLevel(2.0f * (gCredits.mBottom.Value() - mPosition));
    float y = mPosition;
    bool wordsBelowTop = false;
    int32_t id = kFirstCreditLine;
    for (; id <= mLastLine && y < bottom; ++id)
    {
        const char* text = LanguageTable::GetString(id);
        const float height = CreditLine(text, y, alpha, false);
        if (y + height > top)
        {
            wordsBelowTop = true;
            if (y >= top && y + height <= bottom)
                CreditLine(text, y, alpha, true);
        }
        y += height;
    }
    // Lines still waiting below the bottom edge have yet to rise into view: without scrolling of their
    // own the credits stand there until a player moves them.
    if (!wordsBelowTop && id > mLastLine)
        mEnded = true;
}

class AboutScreen : public BaseScreen
{
public:
    AboutScreen() : BaseScreen(ScreenLayer::kMenu, 0x3), mPicture(LoadUIPicture(kAboutPicture)) {}

    int32_t HandleInput(sScreenData&, uint32_t buttons) override
    {
        if (buttons & (MenuButton::kAccept | MenuButton::kBack | MenuButton::kStart))
            GoBackScreen(ScreenLayer::kMenu);
        return ScreenResult::kNothing;
    }
    void Draw(sScreenData&, float position, bool) override
    {
        DrawScreenTitle(this, LanguageTable::GetString(TextId::kAboutTitle), position);
        ButtonBar::Begin(0.0f);
        ButtonBar::Add(LanguageTable::GetString(TextId::kContinue), ButtonGlyph::kAccept, 1.0f);
        ButtonBar::Draw();
        if (!mPicture)
            return;
        const float left = ScreenLeftWide(true);
        const float right = ScreenRightWide(true);
        const float width = (right - left) * 0.8f;
        const float height = width * 0.5f;
        const MenuPoint centre{(left + right) * 0.5f, 0.375f};
        DrawSprite({centre.x - width * 0.5f, centre.y - height * 0.5f},
                   {centre.x + width * 0.5f, centre.y + height * 0.5f}, mPicture.get(),
                   Colour{255, 255, 255, uint8_t((1.0f - std::fabs(position)) * 255.0f)});
    }

private:
    std::unique_ptr<Texture> mPicture;
};

tRegisteredScreen<AboutScreen> gAboutScreen{ScreenContext::kFrontEnd};

} // namespace

eCreditLineKind CreditLineKind(const char* text)
{
    if (!text || !*text)
        return eCreditLineKind::Gap;
    if (std::strchr(text, '/'))
        return eCreditLineKind::Pair;
    if (text[0] == '.')
        return eCreditLineKind::Note;
    if (text[std::strlen(text) - 1] == ':')
        return eCreditLineKind::Section;
    return eCreditLineKind::Line;
}

void ShowCredits()
{
    ShowScreen(gCreditsScreen.Get(), &NoScreenCallback, -1, ScreenLayer::kOwn, true, false);
}

void ShowAbout()
{
    ShowScreen(gAboutScreen.Get(), &NoScreenCallback, -1, ScreenLayer::kOwn, true, false);
}
