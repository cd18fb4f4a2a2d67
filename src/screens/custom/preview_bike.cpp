#include "screens/custom/preview_bike.h"

#include "data/game_tables.h"
#include "data/profile_slots.h"
#include "race/custom_livery/livery_manager.h"
#include "race/custom_livery/parts_catalogue.h"

std::string CustomBikeModelOf(const BikeCustomisation& bike, bool street)
{
    const GameType type = street ? GameType::Extreme : GameType::Kv;
    if (const BikeLiveryData* livery = CustomBikeLiveryOf(bike))
        if (const BikeModelData* model = GetBikeModelData(livery->mModel.mIndex); model && model->mType == type)
            return model->mKey.Text();
    for (const auto& model : GameTables().mBikes)
        if (model && model->mType == type)
            return model->mKey.Text();
    return street ? "ex_b1" : "kv_a1";
}

std::vector<sBikeLook> CustomBikeLooks(const BikeCustomisation& bike, bool street,
                                       std::shared_ptr<const sLiveryImage> paint, int number)
{
    std::vector<sBikeLook> looks;
    sBikeLook own = BikeLookFor(CustomBikeModelOf(bike, street), "");
    own.mCustomPaint = std::move(paint);
    FitBodyModels(own, &bike);
    looks.push_back(own);
    if (street)
    {
        sBikeLook team = own;
        team.mCustomPaint.reset();
        const BikeLiveryData* livery = CustomBikeLiveryOf(bike);
        const BikeModelData* model = livery ? GetBikeModelData(livery->mModel.mIndex) : nullptr;
        if (model && own.mModel == model->mKey.Text())
            team.mLivery = livery->mKey.Text();
        WearNumber(team, number);
        looks.push_back(team);
    }
    return looks;
}

std::vector<sBikeLook> ComposeCustomBikeLooks(const PlayerProfile& profile, const BikeCustomisation& bike, bool street,
                                              cCustomBikePaint& paint)
{
    // The team colours show the shipped livery; the custom paint under them is what the style switches to.
    CustomLiveryEntry shown = bike.mPaint;
    shown.mStyle = 0;
    paint.Set(shown, profile.mRiderSave.mNumber, &profile.mRider.mPersonalLogo, LogoPlacementsOf(bike));
    paint.Compose(LiveryDecalArt());
    return CustomBikeLooks(bike, street, std::make_shared<const sLiveryImage>(paint.Image()),
                           profile.mRiderSave.mNumber);
}
