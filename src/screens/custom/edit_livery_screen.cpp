#include "core/format.h"
#include "data/rider_looks.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/menu/menu_style.h"
#include "gen/text_ids.h"
#include "screens/custom/child_panel.h"
#include "screens/custom/child_screens.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
constexpr int32_t kLiveryLayer = 4;
constexpr int32_t kLookLayer = 5;

enum class eLeathersItem : int32_t
{
    Style,
    FrontLogo,
    RearLogo,
    Colour,
    Count
};

struct sEditLiveryData : tScreenData<sEditLiveryData>
{
    RiderAppearance* mLook = nullptr;
    const LiveryDecals* mPersonal = nullptr;
    int32_t mGameType = 0;
    int32_t mSelection = 0;
    ScreenCallback mDone = nullptr;
};

struct sSelectLookData : tScreenData<sSelectLookData>
{
    RiderAppearance* mLook = nullptr;
    int32_t mGameType = 0;
    int32_t mStart = 0; ///< The look at entry, which backing out puts back
};

/// The look's name as its list shows it; "-" for a look the tables lack.
void LookName(int32_t look, int32_t gameType, char (&text)[48])
{
    const RiderLiveryData* entry = LookEntry(look, gameType);
    std::snprintf(text, sizeof text, "%s", entry ? entry->mName.Text() : "-");
}

/// Only a customisable look takes the player's logos and colour.
bool Customisable(const RiderAppearance& look, int32_t gameType)
{
    const RiderLiveryData* entry = LookEntry(look.mLook, gameType);
    return entry && entry->mCustomizable != 0;
}

class cSelectLookScreen : public BaseScreen
{
public:
    cSelectLookScreen() : BaseScreen(kLookLayer, 0) {}

    std::unique_ptr<sScreenData> AdoptData(const sScreenData& given) const override
    {
        return CopyDataAs<sSelectLookData>(given);
    }
    void Enter(sScreenData& data) override
    {
        sSelectLookData& d = static_cast<sSelectLookData&>(data);
        d.mStart = d.mLook->mLook;
    }
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override
    {
        sSelectLookData& d = static_cast<sSelectLookData&>(data);
        const int32_t count = std::max(1, CountLooks(d.mGameType));
        const int32_t now = std::clamp(d.mLook->mLook, 0, count - 1);
        // The rider takes the look under the cursor at once, with the look kind it gives.
        if (buttons & (MenuButton::kUp | MenuButton::kDown))
        {
            d.mLook->SetLook((now + ((buttons & MenuButton::kUp) ? count - 1 : 1)) % count, d.mGameType);
            PlayMenuSound(eMenuSound::Step);
        }
        if (buttons & (MenuButton::kAccept | MenuButton::kStart))
            return d.mLook->mLook;
        if (buttons & MenuButton::kBack)
            return ScreenResult::kBack;
        return ScreenResult::kNothing;
    }
    void Draw(sScreenData& data, float position, bool) override
    {
        const sSelectLookData& d = static_cast<const sSelectLookData&>(data);
        const float alpha = 1.0f - std::min(1.0f, std::fabs(position));
        float y = DrawChildPanel(MenuText(TextId::kLookTitle), alpha);
        char name[48];
        for (int32_t look = 0; look < CountLooks(d.mGameType); ++look, y += ChildLineHeight())
        {
            LookName(look, d.mGameType, name);
            DrawChildLine(y, name, alpha, look == d.mLook->mLook);
        }
    }
};

tRegisteredScreen<cSelectLookScreen> gSelectLook{ScreenContext::kFrontEnd};

void LookChosen(sScreenData& data, int32_t result)
{
    sSelectLookData& d = static_cast<sSelectLookData&>(data);
    CloseScreen(gSelectLook.Get());
    if (result < 0)
        d.mLook->SetLook(d.mStart, d.mGameType);
}

/// The leathers: their look, the front and rear logos and the colour.
class cEditLiveryScreen : public BaseScreen
{
public:
    cEditLiveryScreen() : BaseScreen(kLiveryLayer, 0) {}

    std::unique_ptr<sScreenData> AdoptData(const sScreenData& given) const override
    {
        return CopyDataAs<sEditLiveryData>(given);
    }
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool) override;

private:
    static bool Enabled(const sEditLiveryData& d, eLeathersItem item)
    {
        return item == eLeathersItem::Style || Customisable(*d.mLook, d.mGameType);
    }
};

tRegisteredScreen<cEditLiveryScreen> gEditLivery{ScreenContext::kFrontEnd};

int32_t cEditLiveryScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    sEditLiveryData& d = static_cast<sEditLiveryData&>(data);
    RiderAppearance& look = *d.mLook;
    const int32_t count = int32_t(eLeathersItem::Count);
    if (buttons & (MenuButton::kUp | MenuButton::kDown))
    {
        // Disabled items are stepped over; the style item never is.
        const int32_t step = (buttons & MenuButton::kUp) ? count - 1 : 1;
        do
            d.mSelection = (d.mSelection + step) % count;
        while (!Enabled(d, eLeathersItem(d.mSelection)));
        PlayMenuSound(eMenuSound::Step);
    }
    if (!Enabled(d, eLeathersItem(d.mSelection)))
        d.mSelection = 0;
    if (buttons & MenuButton::kBack)
        return ScreenResult::kBack;
    if (!(buttons & (MenuButton::kAccept | MenuButton::kStart)))
        return ScreenResult::kNothing;
    switch (eLeathersItem(d.mSelection))
    {
    case eLeathersItem::Style: {
        sSelectLookData list;
        list.mLook = &look;
        list.mGameType = d.mGameType;
        ShowScreen(gSelectLook.Get(), &LookChosen, list, -1, ScreenLayer::kOwn, true, false);
        break;
    }
    case eLeathersItem::FrontLogo: ShowLogoEditor(look.mFront, d.mPersonal, eLogoTarget::RiderFront, true); break;
    case eLeathersItem::RearLogo: ShowLogoEditor(look.mRear, d.mPersonal, eLogoTarget::RiderRear, true); break;
    case eLeathersItem::Colour: ShowColourPicker({&look.mBaseColour, nullptr}, TextId::kLeathersColourTitle); break;
    case eLeathersItem::Count: break;
    }
    return ScreenResult::kNothing;
}

void cEditLiveryScreen::Draw(sScreenData& data, float position, bool)
{
    const sEditLiveryData& d = static_cast<const sEditLiveryData&>(data);
    const float alpha = 1.0f - std::min(1.0f, std::fabs(position));
    float y = DrawChildPanel(MenuText(TextId::kLeathersTitle), alpha);
    char name[48], text[96];
    LookName(d.mLook->mLook, d.mGameType, name);
    for (int32_t i = 0; i < int32_t(eLeathersItem::Count); ++i, y += ChildLineHeight())
    {
        switch (eLeathersItem(i))
        {
        case eLeathersItem::Style: StrFormat(text, "%s: %s", MenuText(TextId::kStyleLabel), name); break;
        case eLeathersItem::FrontLogo: StrFormat(text, "%s", MenuText(TextId::kFrontLogoItem)); break;
        case eLeathersItem::RearLogo: StrFormat(text, "%s", MenuText(TextId::kRearLogoItem)); break;
        default: StrFormat(text, "%s", MenuText(TextId::kColourItem)); break;
        }
        DrawChildLine(y, text, alpha, i == d.mSelection, !Enabled(d, eLeathersItem(i)));
    }
}

void EditLiveryResult(sScreenData& data, int32_t result)
{
    sEditLiveryData& d = static_cast<sEditLiveryData&>(data);
    CloseScreen(gEditLivery.Get());
    if (d.mDone)
        d.mDone(data, result);
}
} // namespace

void ShowLeathersEditor(RiderAppearance& look, const LiveryDecals* personal, int32_t gameType, ScreenCallback done)
{
    sEditLiveryData d;
    d.mLook = &look;
    d.mPersonal = personal;
    d.mGameType = gameType == 1 ? 1 : 0;
    d.mDone = done;
    ShowScreen(gEditLivery.Get(), &EditLiveryResult, d, -1, ScreenLayer::kOwn, true, false);
}
