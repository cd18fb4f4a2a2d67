#include "screens/front_end/bike_screen.h"

#include "data/profile_slots.h"
#include "frontend/carousel/picker_carousel.h"
#include "frontend/draw/theme.h"
#include "frontend/menu/menu_style.h"
#include "race/custom_livery/custom_participant.h"
#include "screens/custom/preview_bike.h"
#include "screens/framework/button_bar.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/front_end/local_players.h"
#include "screens/front_end/race_options_screen.h"
#include "tweak/tweak.h"

#include "core/debug_output.h"
#include "gen/text_ids.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr int32_t kBikeLayer = 1;

struct sBikeScreenLayout
{
    FloatTweakVariable mOnOffset{0.0f, "frontend/bike_screen/bike_on_offset", 0.0f, 10.0f};
    FloatTweakVariable mOffOffset{3.0f, "frontend/bike_screen/bike_off_offset", 0.0f, 10.0f};
    // The top's default lies below the range it was given; the range takes it in.
    FloatTweakVariable mClipTop{0.0f, "frontend/bike_screen/clip_top", 0.0f, 1.0f};
    FloatTweakVariable mClipBottom{1.0f, "frontend/bike_screen/clip_bottom", 0.01f, 1.0f};
    FloatTweakVariable mTopLeftX{0.255f, "frontend/bike_screen/rendertarget/top_left_x", -1.0f, 1.0f};
    FloatTweakVariable mTopLeftY{0.206f, "frontend/bike_screen/rendertarget/top_left_y", -1.0f, 1.0f};
    FloatTweakVariable mBottomRightX{0.915f, "frontend/bike_screen/rendertarget/bottom_right_x", -1.0f, 2.0f};
    FloatTweakVariable mBottomRightY{0.636f, "frontend/bike_screen/rendertarget/bottom_right_y", -1.0f, 1.0f};
    FloatTweakVariable mViewTopLeftX{-0.12f, "frontend/bike_view_screen/rendertarget/view_mode_top_left_x", -1.0f,
                                     1.0f};
};
sBikeScreenLayout gLayout;

/// Kept outside the screens, which the registry builds at each entry of the front end.
struct sBikeScreenState
{
    bool mDrawing = false; ///< Off until a screen puts a bike on it
    bool mDrawn = false;   ///< Drawn on the last frame
    cCustomBikePaint mPaint;
};
sBikeScreenState gBikeState;

struct sBikeViewData : tScreenData<sBikeViewData>
{
    const char* mTitle = nullptr; ///< Not owned
    GameType mType = GameType::Kv;
};

// The layer-2 screen that asks for the bike, and how far it is from shown (0) to gone (1). A screen that
// takes the layer from it has the carousel to itself at once.
bool BikeWanted(float& away)
{
    const Screen* screen = GetLayerScreen(ScreenLayer::kMenu);
    if (!screen || !(screen->Flags() & ScreenFlags::kShowsBike))
        return false;
    away = std::min(1.0f, std::fabs(LayerPosition(ScreenLayer::kMenu)));
    return true;
}

class BikeScreen : public BaseScreen
{
public:
    BikeScreen() : BaseScreen(kBikeLayer, 0x3) {}

    void Update(sScreenData&) override;
    int32_t HandleInput(sScreenData&, uint32_t) override { return ScreenResult::kNothing; }
    void Draw(sScreenData&, float, bool) override;
};

class BikeViewScreen : public BaseScreen
{
public:
    BikeViewScreen() : BaseScreen(ScreenLayer::kMenu, ScreenFlags::kShowsBike) {}

    std::unique_ptr<sScreenData> AdoptData(const sScreenData& given) const override
    {
        return CopyDataAs<sBikeViewData>(given);
    }
    void Enter(sScreenData& data) override
    {
        ShowCurrentBike(static_cast<sBikeViewData&>(data).mType, false);
        DebugPrintf("Bike view shown\n");
    }
    void Leave(sScreenData&) override
    {
        if (const cMeshSpinner* spinner = PickerCarouselSpinner())
            DebugPrintf("Bike view left with the bike turned %.2f, tilted %.2f, panned %.2f %.2f, zoomed %.3f\n",
                        spinner->Yaw(), spinner->Pitch(), spinner->Pan().x, spinner->Pan().y, spinner->Zoom());
    }
    int32_t HandleInput(sScreenData&, uint32_t buttons) override
    {
        if (!(buttons & MenuButton::kBack))
            return ScreenResult::kNothing;
        GoBackScreen(ScreenLayer::kMenu);
        return ScreenResult::kBack;
    }
    void SetDrawTheme(sScreenData& data, bool focused) override
    {
        SetFrontEndThemeByType(static_cast<sBikeViewData&>(data).mType == GameType::Extreme ? 1 : 0, focused);
    }
    void Draw(sScreenData& data, float position, bool focused) override
    {
        const auto& d = static_cast<sBikeViewData&>(data);
        DrawScreenTitle(this, d.mTitle, position);
        DrawScreenTitleNote(MenuText(d.mType == GameType::Extreme ? TextId::kClassStreet : TextId::kClassChampionship),
                            position);
        if (!focused)
            return;
        ButtonBar::Begin(0.0f);
        ButtonBar::Add(MenuText(TextId::kBack), 'B', 1.0f);
        ButtonBar::Draw();
    }
};

tRegisteredScreen<BikeScreen> gBikeScreen{ScreenContext::kFrontEnd};
tRegisteredScreen<BikeViewScreen> gBikeView{ScreenContext::kFrontEnd};

void BikeScreen::Update(sScreenData&)
{
    // While the bike view is up the sticks tilt and pan the bike and the triggers zoom it, as well as turn it.
    SetPickerCarouselFullControl(GetLayerScreen(ScreenLayer::kMenu) == gBikeView.Get());
    float away = 0.0f;
    if (gBikeState.mDrawing && BikeWanted(away))
        UpdatePickerCarousel(0);
}

void BikeScreen::Draw(sScreenData&, float, bool)
{
    float away = 0.0f;
    const bool drawn = gBikeState.mDrawing && BikeWanted(away);
    if (drawn != gBikeState.mDrawn)
        DebugPrintf(drawn ? "Bike screen draws the bike\n" : "Bike screen stops drawing the bike\n");
    gBikeState.mDrawn = drawn;
    if (!drawn)
        return;
    // The bike slides out to the right, by the two offsets' difference in box widths per three.
    const float slide = gLayout.mOnOffset.Value() + (gLayout.mOffOffset.Value() - gLayout.mOnOffset.Value()) * away;
    const bool view = GetLayerScreen(ScreenLayer::kMenu) == gBikeView.Get();
    const float left = view ? gLayout.mViewTopLeftX.Value() : gLayout.mTopLeftX.Value();
    const float width = gLayout.mBottomRightX.Value() - left;
    const float top = gLayout.mTopLeftY.Value();
    const float height = gLayout.mBottomRightY.Value() - top;
    if (width <= 0.0f || height <= 0.0f)
        return;
    const float shift = width * slide / 3.0f;
    const float clipTop = std::min(gLayout.mClipTop.Value(), gLayout.mClipBottom.Value());
    DrawPickerCarousel({left + shift, top + height * clipTop},
                       {left + width + shift, top + height * gLayout.mClipBottom.Value()}, 1.0f - away);
}

} // namespace

void ShowBikeScreen()
{
    gBikeState.mDrawing = false;
    gBikeState.mDrawn = false;
    ShowScreen(gBikeScreen.Get(), &NoScreenCallback, -1, ScreenLayer::kOwn, false, false);
}

void ShowCurrentBike(GameType type, bool ownBike)
{
    const int32_t port = LocalPlayers::ActingPort();
    const bool street = type == GameType::Extreme;
    sModeRaceSettings record = QuickRaceRecord(port);
    record.mGameType = street ? 1 : 0;
    std::vector<sBikeLook> looks;
    const char* whose = "";
    if (ownBike || RidesCustomRider(record, port))
    {
        const PlayerProfile& profile = GetPlayerProfile(port);
        const BikeCustomisation& bike = CustomBikeRecordOf(profile, street);
        std::vector<sBikeLook> own = ComposeCustomBikeLooks(profile, bike, street, gBikeState.mPaint);
        if (!own.empty())
            looks.push_back(own[CustomBikeLookShown(bike, own.size())]);
        whose = "the own rider's";
    }
    else if (const BuiltInRiderData* rider = PlayerRider(record))
    {
        std::vector<sCarouselItem> items = CarouselItemsOfRiders({rider});
        if (!items.empty())
            looks.push_back(items.front().mBike);
        whose = rider->mKey.Text();
    }
    gBikeState.mDrawing = !looks.empty();
    if (gBikeState.mDrawing)
        ShowPickerCarousel(std::move(looks), 0, true);
    DebugPrintf("Bike screen shows %s bike of class %d\n", whose, street ? 1 : 0);
}

bool BikeScreenDrawsBike()
{
    float away = 0.0f;
    return gBikeState.mDrawing && BikeWanted(away);
}

void ShowBikeView(const char* title, GameType type)
{
    sBikeViewData data;
    data.mTitle = title;
    data.mType = type;
    ShowScreen(gBikeView.Get(), &NoScreenCallback, data, -1, ScreenLayer::kOwn, true, false);
}
