#include "core/format.h"
#include "data/game_tables.h"
#include "data/player_profile.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/menu/menu_style.h"
#include "gen/text_ids.h"
#include "race/custom_livery/livery_manager.h"
#include "screens/custom/child_panel.h"
#include "screens/custom/child_screens.h"
#include "screens/custom/flat_livery_view.h"
#include "screens/framework/name_entry_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr int32_t kLogoLayer = 4;

const std::array<int32_t, kDecalTypes> kTypeNames = {
    TextId::kDecalEmpty,      TextId::kDecalText,     TextId::kDecalSquare,    TextId::kDecalCircle,
    TextId::kDecalHalfCircle, TextId::kDecalTriangle, TextId::kDecalPixelLogo, TextId::kDecalPersonalLogo};

enum class eLevel : int32_t
{
    Layers,
    Properties,
    Editing,
};

enum class eProperty : int32_t
{
    Type,
    Colour,
    Position,
    Size,
    Rotation,
    Skew,
    Flip,
    Content,
    Count
};

enum class eEdit : int32_t
{
    Type,
    Flip,
    Value,
    PixelLogo,
};

/// One value being moved: one or two bytes of the layer, their range and whether they are signed.
struct sValueEdit
{
    int32_t mFirst = -1, mSecond = -1; ///< Byte offsets in the layer; -1 for none
    float mAccumulator[2] = {};
    uint8_t mStart[2] = {};
    int32_t mSecondSign = 1;
    int32_t mMin = 0, mMax = 255;
    bool mWrap = false;
    bool mSigned = false;
    int32_t mNameId = 0;
};

struct sLogoEditData : tScreenData<sLogoEditData>
{
    LiveryDecals* mDecals = nullptr;
    const LiveryDecals* mPersonal = nullptr;
    eLogoTarget mTarget = eLogoTarget::BikeLogos;
    eLevel mLevel = eLevel::Layers;
    int32_t mLayer = 0;
    int32_t mProperty = 0;
    int32_t mType = 0;
    eEdit mEdit = eEdit::Type;
    sValueEdit mValue;
    uint8_t mTypeAtStart = 0; ///< The type-and-flips byte
    uint8_t mColourAtStart[3] = {};
    uint8_t mLogoAtStart = 0;
    bool mBackToPrevious = false; ///< Opened over another child on its layer, which backing out shows again
    bool mTextOpen = false;       ///< The layer's text entry is over the editor, which comes back to this layer
};

// One layer held for pasting; it outlives the editor until a paste or the next opening.
DecalLayer gClipboard;
bool gHolding = false;

int32_t TitleOf(eLogoTarget target)
{
    switch (target)
    {
    case eLogoTarget::BikeLogos: return TextId::kBikeLogosTitle;
    case eLogoTarget::RiderFront: return TextId::kFrontLogoTitle;
    case eLogoTarget::RiderRear: return TextId::kRearLogoTitle;
    case eLogoTarget::PersonalLogo: return TextId::kPersonalLogoItem;
    }
    return TextId::kBikeLogosTitle;
}

/// The types a target offers: the personal logo cannot hold itself.
int32_t TypeCount(eLogoTarget target)
{
    return target == eLogoTarget::PersonalLogo ? kDecalTypes - 1 : kDecalTypes;
}

uint8_t* LayerByte(DecalLayer& layer, int32_t offset)
{
    return reinterpret_cast<uint8_t*>(&layer) + offset;
}

int32_t ByteValue(const DecalLayer& layer, int32_t offset, bool isSigned)
{
    const uint8_t b = reinterpret_cast<const uint8_t*>(&layer)[offset];
    return isSigned ? int32_t(int8_t(b)) : int32_t(b);
}

/// How far a direction moves a value this frame, summed over the local players: a new press one step, a
/// held direction's repeat five, so that a long way is quick and a fine one still exact.
float DirectionSteps(uint32_t direction, uint32_t buttons)
{
    constexpr float kRepeatSteps = 5.0f;
    float steps = 0.0f;
    for (int32_t player = 0; player < kMaxLocalPlayers; ++player)
    {
        sMenuInput input;
        if (!ReadMenuInput(player, input))
            continue;
        if (input.mPressed & direction)
            steps += 1.0f;
        else if (input.mRepeat & direction)
            steps += kRepeatSteps;
    }
    // Buttons that reach the screen from no controller (a screen driving another) count once.
    return steps == 0.0f && (buttons & direction) ? 1.0f : steps;
}

/// The left stick of the first local player who holds it off centre, -127..127 a side (right and up
/// positive); false while every stick is centred.
bool StickDeflection(float& x, float& y)
{
    for (int32_t player = 0; player < kMaxLocalPlayers; ++player)
    {
        sMenuInput input;
        if (ReadMenuInput(player, input) && (input.mStickX != 0 || input.mStickY != 0))
        {
            x = float(input.mStickX), y = float(input.mStickY);
            return true;
        }
    }
    return false;
}

const char* LogoName(int32_t index)
{
    const auto& logos = GameTables().mLogos;
    return index >= 0 && size_t(index) < logos.size() && logos[size_t(index)] ? logos[size_t(index)]->mName.Text() : "";
}

std::string LayerText(const DecalLayer& layer)
{
    // Latin-1 to UTF-8 for drawing.
    std::string out;
    for (char c : layer.mText)
    {
        if (c == '\0')
            break;
        const uint8_t u = uint8_t(c);
        if (u < 0x80)
            out += c;
        else
            out += char(0xC0 | (u >> 6)), out += char(0x80 | (u & 0x3F));
    }
    return out;
}

/// UTF-8 into up to 8 Latin-1 characters; a character past Latin-1 becomes '?'.
void SetLayerText(DecalLayer& layer, const std::string& utf8)
{
    char latin[9] = {};
    int n = 0;
    for (size_t i = 0; i < utf8.size() && n < 8;)
    {
        const uint8_t c = uint8_t(utf8[i]);
        uint32_t code = '?';
        size_t length = 1;
        if (c < 0x80)
            code = c;
        else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size())
            code = ((c & 0x1Fu) << 6) | (uint8_t(utf8[i + 1]) & 0x3Fu), length = 2;
        else
            length = (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
        latin[n++] = char(code < 0x100 ? code : '?');
        i += length;
    }
    CopyShortText8(layer.mText, latin);
}

LiveryDecals* gTextTarget = nullptr;
int32_t gTextLayer = 0;

void TextEdited(sScreenData& data, int32_t result)
{
    // The entry takes the editor's layer and keeps the editor in the layer's history: going back shows the
    // editor again where it was. Closing the layer would drop the editor and the leathers editor under it.
    if (GetLayerScreen(kLogoLayer) == SharedNameEntryScreen())
        GoBackScreen(kLogoLayer);
    else
        CloseScreen(SharedNameEntryScreen());
    if (result >= 0 && gTextTarget && gTextLayer >= 0 && gTextLayer < 8)
        SetLayerText(gTextTarget->mLayers[gTextLayer], static_cast<sNameEntryData&>(data).mText);
}

class cLogoEditScreen : public BaseScreen
{
public:
    cLogoEditScreen() : BaseScreen(kLogoLayer, 0) {}

    std::unique_ptr<sScreenData> AdoptData(const sScreenData& given) const override
    {
        return CopyDataAs<sLogoEditData>(given);
    }
    void Enter(sScreenData& data) override
    {
        sLogoEditData& d = static_cast<sLogoEditData&>(data);
        if (d.mTextOpen)
        {
            d.mTextOpen = false;
            return;
        }
        d.mLevel = eLevel::Layers;
        d.mLayer = d.mProperty = d.mType = 0;
        gHolding = false;
    }
    void Update(sScreenData& data) override
    {
        sLogoEditData& d = static_cast<sLogoEditData&>(data);
        if (!d.mDecals)
            CloseScreen(this);
    }
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;

private:
    int32_t LayersInput(sLogoEditData& d, uint32_t buttons);
    void PropertiesInput(sLogoEditData& d, uint32_t buttons);
    void EditingInput(sLogoEditData& d, uint32_t buttons);
    bool PropertyEnabled(const DecalLayer& layer, eProperty property) const;
    void StartValue(sLogoEditData& d, eProperty property);

    cCustomLiveryLogo mPreview;
    cFlatLiveryView mView;
};

tRegisteredScreen<cLogoEditScreen> gLogoEdit{ScreenContext::kFrontEnd};

void LogoEditClosed(sScreenData& data, int32_t result)
{
    if (result == ScreenResult::kBack)
    {
        if (static_cast<sLogoEditData&>(data).mBackToPrevious)
            GoBackScreen(kLogoLayer);
        else
            CloseScreen(gLogoEdit.Get());
        PlayMenuSound(eMenuSound::Back);
    }
}

bool cLogoEditScreen::PropertyEnabled(const DecalLayer& layer, eProperty property) const
{
    const eDecalType type = layer.Type();
    if (property == eProperty::Type)
        return true;
    if (type == eDecalType::Empty)
        return false;
    if (property == eProperty::Colour)
        return type != eDecalType::PersonalLogo;
    if (property == eProperty::Content)
        return type == eDecalType::Text || type == eDecalType::PixelLogo;
    return true;
}

int32_t cLogoEditScreen::LayersInput(sLogoEditData& d, uint32_t buttons)
{
    if (buttons & MenuButton::kUp)
        d.mLayer = (d.mLayer + 7) % 8, PlayMenuSound(eMenuSound::Previous);
    if (buttons & MenuButton::kDown)
        d.mLayer = (d.mLayer + 1) % 8, PlayMenuSound(eMenuSound::Next);
    DecalLayer& layer = d.mDecals->mLayers[d.mLayer];
    if (buttons & MenuButton::kBack)
        return ScreenResult::kBack;
    if ((buttons & MenuButton::kCopy) && !gHolding)
    {
        gClipboard = layer;
        gHolding = true;
        PlayMenuSound(eMenuSound::Step);
    }
    else if ((buttons & MenuButton::kPaste) && gHolding)
    {
        layer = gClipboard;
        gHolding = false;
        // The personal logo cannot hold itself: such a layer comes in empty, its flips kept.
        if (d.mTarget == eLogoTarget::PersonalLogo && layer.TypeNumber() == int(eDecalType::PersonalLogo))
            layer.SetType(eDecalType::Empty);
        PlayMenuSound(eMenuSound::Step);
    }
    else if (buttons & MenuButton::kAccept)
    {
        d.mLevel = eLevel::Properties;
        d.mProperty = 0;
        PlayMenuSound(eMenuSound::Accept);
    }
    return ScreenResult::kNothing;
}

void cLogoEditScreen::StartValue(sLogoEditData& d, eProperty property)
{
    sValueEdit v;
    switch (property)
    {
    case eProperty::Position:
        v = {int32_t(offsetof(DecalLayer, mPosX)),
             int32_t(offsetof(DecalLayer, mPosY)),
             {},
             {},
             -1,
             -127,
             127,
             false,
             true,
             TextId::kAdjustPosition};
        break;
    case eProperty::Size:
        v = {int32_t(offsetof(DecalLayer, mSizeX)),
             int32_t(offsetof(DecalLayer, mSizeY)),
             {},
             {},
             1,
             DecalLayer::kMinSize,
             255,
             false,
             false,
             TextId::kAdjustSize};
        break;
    case eProperty::Rotation:
        v = {int32_t(offsetof(DecalLayer, mRotation)), -1, {}, {}, 1, 0, 255, true, false, TextId::kAdjustRotation};
        break;
    case eProperty::Skew:
        v = {int32_t(offsetof(DecalLayer, mSkewX)),
             int32_t(offsetof(DecalLayer, mSkewY)),
             {},
             {},
             -1,
             -127,
             127,
             false,
             true,
             TextId::kAdjustSkew};
        break;
    default: return;
    }
    DecalLayer& layer = d.mDecals->mLayers[d.mLayer];
    for (int i = 0; i < 2; ++i)
    {
        const int32_t offset = i == 0 ? v.mFirst : v.mSecond;
        if (offset < 0)
            continue;
        v.mStart[i] = *LayerByte(layer, offset);
        v.mAccumulator[i] = float(ByteValue(layer, offset, v.mSigned));
    }
    d.mValue = v;
    d.mEdit = eEdit::Value;
    d.mLevel = eLevel::Editing;
}

void cLogoEditScreen::PropertiesInput(sLogoEditData& d, uint32_t buttons)
{
    DecalLayer& layer = d.mDecals->mLayers[d.mLayer];
    const int32_t count = int32_t(eProperty::Count);
    for (int32_t step = 0; step < count; ++step)
    {
        // Up and down skip what the layer's type does not have.
        if (!(buttons & (MenuButton::kUp | MenuButton::kDown)))
            break;
        d.mProperty = (d.mProperty + ((buttons & MenuButton::kUp) ? count - 1 : 1)) % count;
        if (PropertyEnabled(layer, eProperty(d.mProperty)))
            break;
    }
    if (buttons & MenuButton::kBack)
    {
        d.mLevel = eLevel::Layers;
        PlayMenuSound(eMenuSound::Back);
        return;
    }
    if (!(buttons & MenuButton::kAccept) || !PropertyEnabled(layer, eProperty(d.mProperty)))
        return;
    PlayMenuSound(eMenuSound::Accept);
    d.mTypeAtStart = layer.mTypeAndFlips;
    d.mColourAtStart[0] = layer.mRed, d.mColourAtStart[1] = layer.mGreen, d.mColourAtStart[2] = layer.mBlue;
    switch (eProperty(d.mProperty))
    {
    case eProperty::Type:
        d.mType = std::min(layer.TypeNumber(), TypeCount(d.mTarget) - 1);
        d.mEdit = eEdit::Type;
        d.mLevel = eLevel::Editing;
        break;
    case eProperty::Colour: ShowColourPicker({nullptr, &layer.mRed}, TextId::kLogoColourTitle); break;
    case eProperty::Flip:
        d.mEdit = eEdit::Flip;
        d.mLevel = eLevel::Editing;
        break;
    case eProperty::Content:
        if (layer.Type() == eDecalType::Text)
        {
            sNameEntryData entry;
            entry.mTitle = MenuText(TextId::kLogoTextTitle);
            entry.mText = LayerText(layer);
            entry.mMaxChars = 8;
            gTextTarget = d.mDecals;
            gTextLayer = d.mLayer;
            d.mTextOpen = true;
            ShowNameEntry(entry, &TextEdited);
        }
        else
        {
            d.mLogoAtStart = layer.mLogo;
            d.mEdit = eEdit::PixelLogo;
            d.mLevel = eLevel::Editing;
        }
        break;
    default: StartValue(d, eProperty(d.mProperty)); break;
    }
}

void cLogoEditScreen::EditingInput(sLogoEditData& d, uint32_t buttons)
{
    DecalLayer& layer = d.mDecals->mLayers[d.mLayer];
    const bool accept = (buttons & MenuButton::kAccept) != 0, back = (buttons & MenuButton::kBack) != 0;
    switch (d.mEdit)
    {
    case eEdit::Type: {
        const int32_t count = TypeCount(d.mTarget);
        if (buttons & MenuButton::kUp)
            d.mType = (d.mType + count - 1) % count;
        if (buttons & MenuButton::kDown)
            d.mType = (d.mType + 1) % count;
        // The type follows the cursor at once; a personal logo layer is always white.
        layer.SetType(eDecalType(d.mType));
        if (d.mType == int32_t(eDecalType::PersonalLogo))
            layer.mRed = layer.mGreen = layer.mBlue = 255;
        else
            layer.mRed = d.mColourAtStart[0], layer.mGreen = d.mColourAtStart[1], layer.mBlue = d.mColourAtStart[2];
        if (back)
        {
            layer.mTypeAndFlips = d.mTypeAtStart;
            layer.mRed = d.mColourAtStart[0], layer.mGreen = d.mColourAtStart[1], layer.mBlue = d.mColourAtStart[2];
        }
        break;
    }
    case eEdit::Flip:
        if (buttons & (MenuButton::kLeft | MenuButton::kRight))
            layer.mTypeAndFlips ^= DecalLayer::kFlipX, PlayMenuSound(eMenuSound::Step);
        if (buttons & (MenuButton::kUp | MenuButton::kDown))
            layer.mTypeAndFlips ^= DecalLayer::kFlipY, PlayMenuSound(eMenuSound::Step);
        if (back)
            layer.mTypeAndFlips = uint8_t((layer.mTypeAndFlips & DecalLayer::kTypeMask) |
                                          (d.mTypeAtStart & (DecalLayer::kFlipX | DecalLayer::kFlipY)));
        break;
    case eEdit::PixelLogo: {
        const int32_t count = std::max<int32_t>(1, int32_t(GameTables().mLogos.size()));
        if (buttons & MenuButton::kLeft)
            layer.mLogo = uint8_t((layer.mLogo + count - 1) % count);
        if (buttons & MenuButton::kRight)
            layer.mLogo = uint8_t((layer.mLogo + 1) % count);
        if (back)
            layer.mLogo = d.mLogoAtStart;
        break;
    }
    case eEdit::Value: {
        sValueEdit& v = d.mValue;
        float first = DirectionSteps(MenuButton::kRight, buttons) - DirectionSteps(MenuButton::kLeft, buttons);
        float second = DirectionSteps(MenuButton::kUp, buttons) - DirectionSteps(MenuButton::kDown, buttons);
        // A stick held off centre moves the value smoothly instead, by its deflection.
        constexpr float kStickRate = 0.002f; ///< Units a frame per step of deflection
        if (float x = 0.0f, y = 0.0f; StickDeflection(x, y))
            first = x * kStickRate, second = y * kStickRate;
        second *= float(v.mSecondSign);
        if (v.mSecond < 0)
            first += second;
        const float moves[2] = {first, second};
        for (int i = 0; i < 2; ++i)
        {
            const int32_t offset = i == 0 ? v.mFirst : v.mSecond;
            if (offset < 0)
                continue;
            float& a = v.mAccumulator[i];
            a += moves[i];
            if (v.mWrap)
                a = std::fmod(std::fmod(a, 256.0f) + 256.0f, 256.0f);
            else
                a = std::clamp(a, float(v.mMin), float(v.mMax));
            *LayerByte(layer, offset) = uint8_t(int32_t(a));
            if (back)
                *LayerByte(layer, offset) = v.mStart[i];
        }
        break;
    }
    }
    if (accept || back)
    {
        d.mLevel = eLevel::Properties;
        PlayMenuSound(back ? eMenuSound::Back : eMenuSound::Accept);
    }
}

int32_t cLogoEditScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    sLogoEditData& d = static_cast<sLogoEditData&>(data);
    if (!d.mDecals)
        return ScreenResult::kNothing;
    switch (d.mLevel)
    {
    case eLevel::Layers: return LayersInput(d, buttons);
    case eLevel::Properties: PropertiesInput(d, buttons); break;
    case eLevel::Editing: EditingInput(d, buttons); break;
    }
    return ScreenResult::kNothing;
}

void cLogoEditScreen::Draw(sScreenData& data, float position, bool)
{
    sLogoEditData& d = static_cast<sLogoEditData&>(data);
    if (!d.mDecals)
        return;
    const float alpha = 1.0f - std::min(1.0f, std::fabs(position));
    const DecalLayer& layer = d.mDecals->mLayers[d.mLayer];
    char title[64];
    if (d.mLevel == eLevel::Layers)
        std::snprintf(title, sizeof title, "%s", MenuText(TitleOf(d.mTarget)));
    else
        StrFormat(title, "%(%d)s", d.mLayer + 1, MenuText(TextId::kLayerTitle));
    float y = DrawChildPanel(title, alpha);
    const float line = ChildLineHeight();
    char text[96];
    if (d.mLevel == eLevel::Layers)
        for (int32_t i = 0; i < 8; ++i, y += line)
        {
            std::snprintf(text, sizeof text, "%d  %s", i + 1,
                          MenuText(kTypeNames[size_t(d.mDecals->mLayers[i].Type())]));
            DrawChildLine(y, text, alpha, i == d.mLayer);
        }
    else if (d.mLevel == eLevel::Properties)
    {
        const int32_t names[] = {TextId::kDecalTypeLabel, TextId::kDecalColour,   TextId::kDecalPosition,
                                 TextId::kDecalSize,      TextId::kDecalRotation, TextId::kDecalSkew,
                                 TextId::kDecalFlip};
        for (int32_t p = 0; p < int32_t(eProperty::Count); ++p, y += line)
        {
            if (p == int32_t(eProperty::Type))
                std::snprintf(text, sizeof text, "%s: %s", MenuText(names[0]),
                              MenuText(kTypeNames[size_t(layer.Type())]));
            else if (p == int32_t(eProperty::Content))
            {
                if (layer.Type() == eDecalType::PixelLogo)
                    std::snprintf(text, sizeof text, "%s: %s", MenuText(TextId::kDecalPixelLogo),
                                  LogoName(layer.mLogo));
                else
                    std::snprintf(text, sizeof text, "%s: %s", MenuText(TextId::kDecalTextLabel),
                                  LayerText(layer).c_str());
            }
            else
                std::snprintf(text, sizeof text, "%s", MenuText(names[p]));
            DrawChildLine(y, text, alpha, p == d.mProperty, !PropertyEnabled(layer, eProperty(p)));
        }
    }
    else if (d.mEdit == eEdit::Type)
        for (int32_t t = 0; t < TypeCount(d.mTarget); ++t, y += line)
            DrawChildLine(y, MenuText(kTypeNames[size_t(t)]), alpha, t == d.mType);
    else if (d.mEdit == eEdit::Flip)
    {
        DrawChildLine(y, MenuText(TextId::kFlipLabel), alpha);
        std::snprintf(text, sizeof text, "%s / %s", layer.FlippedX() ? MenuText(TextId::kFlipMirrored) : "-",
                      layer.FlippedY() ? MenuText(TextId::kFlipUpsideDown) : "-");
        DrawChildLine(y + line, text, alpha, true);
    }
    else if (d.mEdit == eEdit::PixelLogo)
    {
        DrawChildLine(y, MenuText(TextId::kDecalPixelLogo), alpha);
        std::snprintf(text, sizeof text, "< %s >", LogoName(layer.mLogo));
        DrawChildLine(y + line, text, alpha, true);
    }
    else
    {
        const sValueEdit& v = d.mValue;
        char name[48];
        StrFormat(name, "%(%s)s", MenuText(v.mNameId), MenuText(TextId::kAdjustValueTitle));
        DrawChildLine(y, name, alpha);
        const auto shown = [&](int32_t offset) {
            const float f = float(ByteValue(layer, offset, v.mSigned)) / float(v.mMax);
            return std::fabs(f) > 0.998f ? std::copysign(1.0f, f) : f;
        };
        if (v.mNameId == TextId::kAdjustRotation)
            std::snprintf(text, sizeof text, "%.0f", float(layer.mRotation) * 1.40625f);
        else
            std::snprintf(text, sizeof text, "%.3f / %.3f", shown(v.mFirst),
                          v.mMin < 0 ? -shown(v.mSecond) : shown(v.mSecond));
        DrawChildLine(y + line, text, alpha, true);
    }

    // The logo as it will be drawn, with the chosen layer's box outlined.
    mPreview.Set(*d.mDecals, d.mPersonal);
    mPreview.Compose(LiveryDecalArt());
    mView.Show(mPreview.Image(), mPreview.Version());
    const float size = 0.21f;
    const MenuPoint tl{kChildPanelBottomRight.x - size - 0.015f, kChildPanelTopLeft.y + 0.08f};
    const MenuPoint br{tl.x + size, tl.y + size};
    mView.Draw(tl, br, alpha);
    if (layer.Type() != eDecalType::Empty)
    {
        const float cx = tl.x + size * (0.5f + float(layer.mPosX) / 256.0f);
        const float cy = tl.y + size * (0.5f + float(layer.mPosY) / 256.0f);
        const float hx = size * float(layer.mSizeX) / 512.0f, hy = size * float(layer.mSizeY) / 512.0f;
        DrawFramedRect({cx - hx, cy - hy}, {cx + hx, cy + hy}, Colour(255, 220, 0, uint8_t(alpha * 255.0f)), 0.002f, 0);
    }
}
} // namespace

namespace
{
eLogoTarget gOpenedOn = eLogoTarget::BikeLogos; ///< The last editor's target
} // namespace

bool LogoEditorShown()
{
    return IsScreenShown(gLogoEdit.Get());
}

bool LogoEditorShownOn(eLogoTarget target)
{
    return LogoEditorShown() && gOpenedOn == target;
}

void ShowLogoEditor(LiveryDecals& decals, const LiveryDecals* personal, eLogoTarget target, bool backToPrevious)
{
    sLogoEditData d;
    d.mBackToPrevious = backToPrevious;
    d.mDecals = &decals;
    d.mPersonal = personal;
    d.mTarget = target;
    gOpenedOn = target;
    ShowScreen(gLogoEdit.Get(), &LogoEditClosed, d, -1, ScreenLayer::kOwn, true, false);
}
