#include "data/game_tables.h"
#include "data/profile_slots.h"
#include "data/unlocks.h"
#include "frontend/carousel/carousel.h"
#include "frontend/carousel/picker_carousel.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/menu/menu_style.h"
#include "frontend/text/text_layout.h"
#include "frontend/text/text_style.h"
#include "gen/text_ids.h"
#include "overlays/overlay.h"
#include "race/custom_livery/custom_participant.h"
#include "race/custom_livery/livery_manager.h"
#include "race/custom_livery/parts_catalogue.h"
#include "screens/custom/child_screens.h"
#include "screens/custom/custom_screens.h"
#include "screens/custom/live_menu_screen.h"
#include "screens/custom/preview_bike.h"
#include "screens/framework/alert_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"

#include "core/debug_output.h"
#include "core/format.h"
#include "tweak/tweak.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr size_t kMaxItems = 32;
constexpr float kBarEase = 0.2f; ///< Of the way to the previewed figures, per frame
/// The stats panel, under the bike and clear of the button bar.
constexpr MenuPoint kStatsTopLeft{kChildPanelTopLeft.x, kChildPanelTopLeft.y};
constexpr MenuPoint kStatsBottomRight{kChildPanelBottomRight.x, 0.655f};
/// The bars' ends: every category's worst part and every category's best.
constexpr float kBarFloor = float(kLowestWorstSum), kBarTop = float(kHighestBestSum);
constexpr float kDegrees = 3.14159265f / 180.0f;

FloatTweakVariable gPartCameraSpeed{0.15f, "/bike_parts/CarouselCameraConfig/01: Transition Speed", 0.001f, 1.0f};

/// Whether the bike model a record is painted on carries a windscreen.
bool HasWindscreen(const BikeCustomisation& bike, bool street)
{
    const BikeModelData* model = GetBikeModelData(FindBikeModelIndex(CustomBikeModelOf(bike, street).c_str()));
    return !model || model->mWindscreen != 0;
}

struct sSwapPartsData : tCustomMenuData<sSwapPartsData>
{
};

/// The four figures of the stats panel, top to bottom, and the modifier each shows.
struct sStatRow
{
    int32_t mLabel;
    ePartModifier mModifier;
};
constexpr sStatRow kStatRows[] = {{TextId::kExpCornering, ePartModifier::Cornering},
                                  {TextId::kExpBraking, ePartModifier::Braking},
                                  {TextId::kExpTopSpeed, ePartModifier::Speed},
                                  {TextId::kExpAcceleration, ePartModifier::Acceleration}};

/// What an open question is about: the alert's answer comes back to the screen through it.
struct sPendingPart
{
    int32_t mPort = 0;
    int32_t mGameType = 1;
    int32_t mPart = 0;
};
sPendingPart gPending;

PlayerProfile& ProfileOf(int32_t port)
{
    return GetProfileSlot(port).mProfile;
}
BikeCustomisation& BikeOf(int32_t port, int32_t gameType)
{
    return CustomBikeRecordOf(ProfileOf(port), gameType == 1);
}

AlertAnswers YesNo()
{
    AlertAnswers answers;
    answers.mAnswers[0] = MenuText(TextId::kYes);
    answers.mAnswers[1] = MenuText(TextId::kNo);
    answers.mFlags = AlertFlags::kBackCancels | 1u; // "No" is the default answer
    return answers;
}

AlertText AmountText(int32_t textId, int32_t amount)
{
    AlertText message("%(%d)s");
    message.mArguments[0] = sFormatArg(amount);
    message.mArguments[1] = sFormatArg(MenuText(textId));
    return message;
}

void FitAnswered(sScreenData&, int32_t answer)
{
    const cPartsCatalogue* catalogue = PartsCatalogue();
    if (answer != 0 || !catalogue)
        return;
    if (FitPart(BikeOf(gPending.mPort, gPending.mGameType), *catalogue, gPending.mPart))
    {
        DebugPrintf("Swap parts: fitted part %d\n", gPending.mPart);
        SaveProfile(gPending.mPort);
    }
}

void BuyAnswered(sScreenData&, int32_t answer)
{
    const cPartsCatalogue* catalogue = PartsCatalogue();
    if (answer != 0 || !catalogue)
        return;
    PlayerProfile& profile = ProfileOf(gPending.mPort);
    const ePartPurchase result = BuyPart(BikeOf(gPending.mPort, gPending.mGameType), *catalogue, gPending.mPart,
                                         profile.mCredits, gUnlockOverrides.mFreeParts != 0);
    if (result == ePartPurchase::Bought)
    {
        DebugPrintf("Swap parts: bought and fitted part %d, %d credits left\n", gPending.mPart, profile.mCredits);
        SaveProfile(gPending.mPort);
    }
    else if (result == ePartPurchase::NoRoom)
        DebugPrintf("Swap parts: the bike holds no more parts; nothing is charged\n");
}

/// The garage's parts: the catalogue's tree of the class, a category a level, its parts with their prices;
/// the bike turns beside the list and four bars show what the highlighted part would change.
class cSwapPartsScreen : public tLiveMenuScreen<sSwapPartsData>
{
public:
    void Prepare(sSwapPartsData& d) override;
    void Leave(sScreenData& data) override
    {
        HidePickerCarousel();
        tLiveMenuScreen::Leave(data);
    }
    void Hidden(sScreenData& data) override
    {
        mTick.reset();
        tLiveMenuScreen::Hidden(data);
    }
    void Update(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;

private:
    struct sLevel
    {
        int32_t mNode;
        int32_t mSelection;
    };
    /// The tick drawn before the fitted part, held while the screen is.
    struct sTick
    {
        const Texture* mImage = nullptr;
        cTextureRequestList mTextures;
        sTick()
        {
            mTextures.Add("root_archive|frontend/challenge_tick.tex", &mImage);
            mTextures.Process();
        }
        ~sTick() { mTextures.Release(); }
    };

    void Build(sSwapPartsData& d) override;
    /// The node the highlighted item stands for, or -1.
    int32_t Highlighted(const sSwapPartsData& d) const;
    /// The figures the bike would have with the highlighted part fitted in place of its category's.
    PartModifiers Previewed(const sSwapPartsData& d) const;
    void Choose(sSwapPartsData& d, int32_t node);
    /// The camera looks at the highlighted category or part, as the nearest node with a camera says.
    void FollowCamera(const sSwapPartsData& d);
    /// The bike the carousel shows for the record as it stands; notes the body it wears.
    sBikeLook ShownLook(const sSwapPartsData& d);

    const cPartsCatalogue* mCatalogue = nullptr;
    std::vector<sLevel> mLevels;
    std::array<MenuItem, kMaxItems> mItems;
    char mTexts[kMaxItems][128] = {};
    std::array<int32_t, kMaxItems> mNodes{};
    std::array<float, kPartModifiers> mShown{}; ///< The bars' previewed figures as they ease
    cCustomBikePaint mPaint;
    std::unique_ptr<sTick> mTick;
    int32_t mCameraNode = -1; ///< The node whose camera the carousel shows, -1 for its own view
    bool mWindscreen = true;
    std::vector<std::string> mShownBody; ///< The fitted parts' models on the carousel's bike, empty for stock
};

tRegisteredScreen<cSwapPartsScreen> gSwapParts{ScreenContext::kFrontEnd};

void cSwapPartsScreen::Prepare(sSwapPartsData& d)
{
    mCatalogue = PartsCatalogue();
    mLevels.clear();
    if (mCatalogue && mCatalogue->Root(d.mGameType) >= 0)
        mLevels.push_back({mCatalogue->Root(d.mGameType), 0});
    if (!mTick)
        mTick = std::make_unique<sTick>();
    const BikeCustomisation& bike = BikeOf(d.mPort, d.mGameType);
    mWindscreen = HasWindscreen(bike, d.mGameType == 1);
    mCameraNode = -1;
    const PartModifiers current = mCatalogue ? SumPartModifiers(bike, *mCatalogue) : PartModifiers{};
    std::copy(current.begin(), current.end(), mShown.begin());
    ShowPickerCarousel({ShownLook(d)}, 0, true);
}

sBikeLook cSwapPartsScreen::ShownLook(const sSwapPartsData& d)
{
    // The bike in its paint and fitted parts as the race draws it.
    const BikeCustomisation& bike = BikeOf(d.mPort, d.mGameType);
    std::vector<sBikeLook> looks = ComposeCustomBikeLooks(ProfileOf(d.mPort), bike, d.mGameType == 1, mPaint);
    sBikeLook look = looks[CustomBikeLookShown(bike, looks.size())];
    mShownBody = look.mBodyModels;
    return look;
}

void cSwapPartsScreen::Build(sSwapPartsData& d)
{
    size_t count = 0;
    if (mCatalogue && !mLevels.empty())
    {
        const BikeCustomisation& bike = BikeOf(d.mPort, d.mGameType);
        for (int32_t child : mCatalogue->Node(mLevels.back().mNode).mChildren)
        {
            if (count == kMaxItems)
                break;
            const sPartNode& node = mCatalogue->Node(child);
            char(&text)[128] = mTexts[count];
            if (node.mIsPart && node.mCost > 0 && !OwnsPart(bike, *mCatalogue, node.mId))
                StrFormat(text, "%s ($%d)", node.mName.c_str(), node.mCost);
            else
                StrFormat(text, "%s", node.mName.c_str());
            mItems[count] = MenuItem::FromText(text);
            // A bike without a windscreen has none to change.
            if (!mWindscreen && node.mName == MenuText(TextId::kWindscreenCategory))
                mItems[count].mFlags |= MenuItemFlags::kLocked | MenuItemFlags::kDisabled;
            if (node.mIsPart && IsPartFitted(bike, *mCatalogue, node.mId) && mTick)
                mItems[count].mIcon = mTick->mImage;
            mNodes[count] = child;
            ++count;
        }
    }
    d.mItems = MenuItems(mItems.data(), count);
    d.mSelection = std::clamp(d.mSelection, 0, std::max(0, int32_t(count) - 1));
}

int32_t cSwapPartsScreen::Highlighted(const sSwapPartsData& d) const
{
    const int32_t row = d.mSelection;
    return row >= 0 && size_t(row) < d.mItems.size() ? mNodes[size_t(row)] : -1;
}

PartModifiers cSwapPartsScreen::Previewed(const sSwapPartsData& d) const
{
    const BikeCustomisation& bike = BikeOf(d.mPort, d.mGameType);
    if (!mCatalogue)
        return {};
    const int32_t node = Highlighted(d);
    if (node < 0 || !mCatalogue->Node(node).mIsPart || IsPartFitted(bike, *mCatalogue, mCatalogue->Node(node).mId))
        return SumPartModifiers(bike, *mCatalogue);
    const sPartNode& part = mCatalogue->Node(node);
    PartModifiers sums = SumPartModifiers(bike, *mCatalogue, part.mParent);
    for (size_t m = 0; m < kPartModifiers; ++m)
        sums[m] = std::clamp(sums[m] + part.mModifiers[m], -100, 100);
    return sums;
}

void cSwapPartsScreen::Update(sScreenData& data)
{
    tLiveMenuScreen::Update(data);
    // A part fitted with a look of its own puts its body on the bike; the camera stays where it looks.
    const auto& d = static_cast<const sSwapPartsData&>(data);
    const BikeCustomisation& bike = BikeOf(d.mPort, d.mGameType);
    sBikeLook fitted = BikeLookFor(CustomBikeModelOf(bike, d.mGameType == 1), "");
    FitBodyModels(fitted, &bike);
    if (mCatalogue && fitted.mBodyModels != mShownBody)
        if (cCarousel* carousel = cCarousel::Get())
        {
            std::vector<sCarouselItem> items(1);
            items[0].mBike = ShownLook(d);
            std::string worn = mShownBody.empty() ? "the stock body" : "";
            for (const std::string& model : mShownBody)
                worn += (worn.empty() ? "" : " ") + model;
            DebugPrintf("Swap parts: the bike wears %s\n", worn.c_str());
            carousel->SetItems(std::move(items), 0);
        }
    UpdatePickerCarousel(0);
}

void cSwapPartsScreen::FollowCamera(const sSwapPartsData& d)
{
    if (!mCatalogue || mLevels.empty())
        return;
    const int32_t highlighted = Highlighted(d);
    const int32_t node = mCatalogue->CameraNode(highlighted >= 0 ? highlighted : mLevels.back().mNode);
    if (node == mCameraNode)
        return;
    mCameraNode = node;
    if (node < 0)
    {
        LookAtCarouselState();
        return;
    }
    DebugPrintf("Swap parts: the camera looks at the %s\n", mCatalogue->Node(node).mName.c_str());
    const sPartCamera& camera = mCatalogue->Node(node).mCamera;
    LookAtCarouselBike({camera.mFocus[0], camera.mFocus[1], camera.mFocus[2]}, camera.mPitch * kDegrees,
                       camera.mYaw * kDegrees, camera.mRadius, gPartCameraSpeed.Value());
}

void cSwapPartsScreen::Choose(sSwapPartsData& d, int32_t index)
{
    const sPartNode& node = mCatalogue->Node(index);
    if (!node.mIsPart)
    {
        // Into the category, on its fitted part.
        mLevels.back().mSelection = d.mSelection;
        mLevels.push_back({index, 0});
        const BikeCustomisation& bike = BikeOf(d.mPort, d.mGameType);
        d.mSelection = 0;
        const auto& children = node.mChildren;
        for (size_t i = 0; i < children.size() && i < kMaxItems; ++i)
            if (mCatalogue->Node(children[i]).mIsPart &&
                IsPartFitted(bike, *mCatalogue, mCatalogue->Node(children[i]).mId))
                d.mSelection = int32_t(i);
        return;
    }
    BikeCustomisation& bike = BikeOf(d.mPort, d.mGameType);
    gPending = {d.mPort, d.mGameType, node.mId};
    if (OwnsPart(bike, *mCatalogue, node.mId) || node.mCost == 0)
    {
        if (!AddOwnedPart(bike, *mCatalogue, node.mId))
            return;
        if (!IsPartFitted(bike, *mCatalogue, node.mId))
            ShowAlert(AlertText(TextId::kFitPartQuestion), YesNo(), &FitAnswered, -1);
        return;
    }
    const int32_t credits = ProfileOf(d.mPort).mCredits;
    if (credits >= node.mCost || gUnlockOverrides.mFreeParts != 0)
        ShowAlert(AmountText(TextId::kBuyPartQuestion, node.mCost), YesNo(), &BuyAnswered, -1);
    else
        ShowMessageNoCallback(AmountText(TextId::kPartCreditsShort, node.mCost - credits), -1);
}

int32_t cSwapPartsScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    sSwapPartsData& d = static_cast<sSwapPartsData&>(data);
    Build(d);
    if ((buttons & MenuButton::kBack) && mLevels.size() > 1)
    {
        mLevels.pop_back();
        d.mSelection = mLevels.back().mSelection;
        PlayMenuSound(eMenuSound::Back);
        Build(d);
        FollowCamera(d);
        return ScreenResult::kNothing;
    }
    const int32_t result = MenuInput(d, buttons);
    if (result == ScreenResult::kBack)
        return result;
    if (result >= 0 && size_t(result) < d.mItems.size() && mCatalogue)
    {
        Choose(d, mNodes[size_t(result)]);
        Build(d);
    }
    FollowCamera(d);
    return ScreenResult::kNothing;
}

void cSwapPartsScreen::Draw(sScreenData& data, float position, bool focused)
{
    sSwapPartsData& d = static_cast<sSwapPartsData&>(data);
    MenuScreen::Draw(data, position, focused);
    const float alpha = 1.0f - std::min(1.0f, std::fabs(position));
    DrawPickerCarousel(kPreviewTopLeft, {kChildPanelBottomRight.x, kPreviewBottom}, alpha);

    const BikeCustomisation& bike = BikeOf(d.mPort, d.mGameType);
    const PartModifiers current = mCatalogue ? SumPartModifiers(bike, *mCatalogue) : PartModifiers{};
    const PartModifiers target = Previewed(d);
    for (size_t m = 0; m < kPartModifiers; ++m)
        mShown[m] += (float(target[m]) - mShown[m]) * kBarEase;

    const uint8_t a = uint8_t(alpha * 255.0f);
    DrawRect(kStatsTopLeft, kStatsBottomRight, Colour(10, 12, 18, uint8_t(a * 0.85f)));
    DrawFramedRect(kStatsTopLeft, kStatsBottomRight, Colour(200, 200, 200, a), 0.002f, 0);
    const TextStyle label = TextStyle::Init(SmallFontSize() * 0.8f, Colour(240, 240, 240, a));
    const float left = kStatsTopLeft.x + 0.02f, right = kStatsBottomRight.x - 0.02f;
    const float barLeft = left + 0.16f, barRight = right - 0.07f;
    float y = kStatsTopLeft.y + 0.015f;
    const float row = 0.05f;
    for (const sStatRow& stat : kStatRows)
    {
        const size_t m = size_t(stat.mModifier);
        DrawTextInBox({left, y}, {barLeft - 0.01f, y + row * 0.6f}, label, MenuText(stat.mLabel),
                      TextFlags::kMiddleLeft);
        // The bar runs from the worst parts' figure to the best parts', the stock bike between: the current
        // figure in white, the change the highlighted part would make on top of it in green or red.
        const auto at = [&](float percent) {
            return barLeft +
                   (barRight - barLeft) * std::clamp((percent - kBarFloor) / (kBarTop - kBarFloor), 0.0f, 1.0f);
        };
        const float barTop = y + row * 0.15f, barBottom = y + row * 0.45f;
        DrawRect({barLeft, barTop}, {barRight, barBottom}, Colour(60, 64, 72, a));
        DrawRect({barLeft, barTop}, {at(float(current[m])), barBottom}, Colour(230, 230, 230, a));
        const float shown = mShown[m];
        if (std::fabs(shown - float(current[m])) > 0.01f)
        {
            const bool better = shown > float(current[m]);
            DrawRect({at(std::min(shown, float(current[m]))), barTop},
                     {at(std::max(shown, float(current[m]))), barBottom},
                     better ? Colour(0, 175, 0, a) : Colour(200, 30, 30, a));
        }
        char figure[16];
        StrFormat(figure, "%+d%%", target[m]);
        TextStyle value = label;
        if (target[m] != current[m])
            value.colour = target[m] > current[m] ? Colour(0, 175, 0, a) : Colour(200, 30, 30, a);
        DrawTextInBox({barRight + 0.005f, y}, {right, y + row * 0.6f}, value, figure, TextFlags::kMiddleRight);
        y += row;
    }
    const int32_t node = Highlighted(d);
    if (mCatalogue && node >= 0)
    {
        const sPartNode& part = mCatalogue->Node(node);
        if (part.mIsPart && part.mCost > 0 && !OwnsPart(bike, *mCatalogue, part.mId))
        {
            char price[64];
            StrFormat(price, "%s: $%d", MenuText(TextId::kPartPrice), part.mCost);
            DrawTextInBox({left, y}, {right, y + row * 0.6f}, label, price, TextFlags::kMiddleLeft);
        }
    }
}
} // namespace

bool SwapPartsOffered(int32_t gameType)
{
    const cPartsCatalogue* catalogue = PartsCatalogue();
    return catalogue && catalogue->Root(gameType) >= 0;
}

void ShowSwapParts(int32_t port, int32_t gameType, ScreenCallback callback)
{
    ShowScreen(gSwapParts.Get(), callback, sSwapPartsData::Make(TextId::kSwapPartsTitle, port, gameType), -1,
               ScreenLayer::kOwn, true, false);
}
