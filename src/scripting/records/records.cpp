#include "scripting/records/records.h"

namespace
{

// Runs declare once per record type, or again (on an emptied list) with rebuild.
template <class T, class Declare>
void DeclareOnce(bool rebuild, Declare declare)
{
    static bool declared = false;
    if (declared && !rebuild)
        return;
    declared = true;
    if (rebuild)
        RecordFields<T>().Clear();
    declare(RecordFields<T>());
}

} // namespace

void DeclareFields(const TrackData*, bool rebuild)
{
    DeclareOnce<TrackData>(rebuild, [](PotentialityList<TrackData>& list) {
        using T = TrackData;
        list.Add("name", &T::mName)
            .Add("location_name", &T::mLocationName)
            .Add("kv_name", &T::mKvName)
            .Add("track_type", &T::mTrackType)
            .Add("qualify_type", &T::mQualifyType)
            .Add("track_index", &T::mTrackIndex)
            .Add("filename", &T::mFileName)
            .Add("country", &T::mCountry)
            .Add("length", &T::mLength)
            .Add("num_turns", &T::mNumTurns)
            .Add("start_left", &T::mStartLeft)
            .Add("lightning", &T::mLightning)
            .Add("heat_haze", &T::mHeatHaze)
            .Add("real_laps", &T::mRealLaps)
            .Add("has_skid_cams", &T::mHasSkidCams)
            .Add("sunny_probability", &T::mSunnyProbability)
            .Add("cloudy_probability", &T::mCloudyProbability)
            .Add("rainy_probability", &T::mRainyProbability)
            .Add("real_weather", &T::mRealWeather)
            .Add("track_min_fov", &T::mTrackMinFov)
            .Add("tv_min_fov", &T::mTvMinFov)
            .Add("has_bloom", &T::mHasBloom)
            .Add("has_detail_blur", &T::mHasDetailBlur);
    });
}

void DeclareFields(const ChallengeInfo*, bool rebuild)
{
    DeclareOnce<ChallengeInfo>(rebuild, [](PotentialityList<ChallengeInfo>& list) {
        using T = ChallengeInfo;
        list.Add("name", &T::mName)
            .Add("description", &T::mDescription)
            .Add("filename", &T::mFileName)
            .Add("difficulty", &T::mDifficulty);
    });
}

void DeclareFields(const BuiltInRiderData*, bool rebuild)
{
    DeclareOnce<BuiltInRiderData>(rebuild, [](PotentialityList<BuiltInRiderData>& list) {
        using T = BuiltInRiderData;
        list.Add("name", &T::mName)
            .Add("type", &T::mType)
            .Add("team", &T::mTeam)
            .Add("bike_mesh", &T::mBikeMesh)
            .Add("bike_mesh_kestrel", &T::mBikeMeshKestrel)
            .Add("bike_mesh_redcliff", &T::mBikeMeshRedcliff)
            .Add("rider_texture", &T::mRiderTexture)
            .Add("enabled", &T::mEnabled)
            .Add("garage_number", &T::mGarageNumber);
    });
}

void DeclareFields(const RiderSaveData*, bool rebuild)
{
    DeclareOnce<RiderSaveData>(rebuild, [](PotentialityList<RiderSaveData>& list) {
        using T = RiderSaveData;
        list.Add("number", &T::mNumber)
            .Add("country", &T::mCountry)
            .Add("bike_model", &T::mBikeModel)
            .Add("elo_rookie", &T::mEloRookie)
            .Add("elo_pro", &T::mEloPro)
            .Add("elo_champion", &T::mEloChampion)
            .Add("elo_legend", &T::mEloLegend)
            .Add("replay_seeding", &T::mReplaySeeding)
            .Add("street_fighter", &T::mStreetFighter)
            .Add("rider_texture_number", &T::mRiderTextureNumber)
            .Add("rider_texture_number_redcliff", &T::mRiderTextureNumberRedcliff)
            .Add("rider_texture_number_kestrel", &T::mRiderTextureNumberKestrel);
    });
}

void DeclareFields(const Experience*, bool rebuild)
{
    DeclareOnce<Experience>(rebuild, [](PotentialityList<Experience>& list) {
        using T = Experience;
        list.Add("cornering", &T::mCornering)
            .Add("braking", &T::mBraking)
            .Add("topspeed", &T::mTopSpeed)
            .Add("acceleration", &T::mAcceleration);
    });
}

void DeclareFields(const TeamData*, bool rebuild)
{
    DeclareOnce<TeamData>(rebuild, [](PotentialityList<TeamData>& list) {
        using T = TeamData;
        list.Add("name", &T::mName)
            .Add("logo", &T::mLogo)
            .Add("umbrella_girl", &T::mUmbrellaGirl)
            .Add("crew_outfit", &T::mCrewOutfit);
    });
}

void DeclareFields(const BikeModelData*, bool rebuild)
{
    DeclareOnce<BikeModelData>(rebuild, [](PotentialityList<BikeModelData>& list) {
        using T = BikeModelData;
        list.Add("manufacturer", &T::mManufacturer)
            .Add("model", &T::mModel)
            .Add("engine_name", &T::mEngineName)
            .Add("short_name", &T::mShortName)
            .Add("params", &T::mParams)
            .Add("cockpit", &T::mCockpit)
            .Add("audio", &T::mAudio)
            .Add("strokes", &T::mStrokes)
            .Add("type", &T::mType)
            .Add("championship", &T::mChampionship)
            .Add("category", &T::mCategory)
            .Add("windscreen", &T::mWindscreen)
            .Add("stand", &T::mStand);
    });
}

void DeclareFields(const BikeLiveryData*, bool rebuild)
{
    DeclareOnce<BikeLiveryData>(rebuild, [](PotentialityList<BikeLiveryData>& list) {
        using T = BikeLiveryData;
        list.Add("short_desc", &T::mShortDescription)
            .Add("type", &T::mType)
            .Add("info_top_speed", &T::mInfoTopSpeed)
            .Add("info_engine", &T::mInfoEngine)
            .Add("info_max_revs", &T::mInfoMaxRevs)
            .Add("logo_left_rot", &T::mLogoLeftRotation)
            .Add("logo_left_flip", &T::mLogoLeftFlip)
            .Add("logo_right_rot", &T::mLogoRightRotation)
            .Add("logo_right_flip", &T::mLogoRightFlip)
            .Add("model", &T::mModel)
            .Add("buying_cost", &T::mBuyingCost)
            .Add("selling_cost", &T::mSellingCost)
            .Add("cornering", &T::mCornering)
            .Add("top_speed", &T::mTopSpeed)
            .Add("acceleration", &T::mAcceleration)
            .Add("braking", &T::mBraking)
            .Add("top_speed_graph", &T::mTopSpeedGraph)
            .Add("braking_graph", &T::mBrakingGraph)
            .Add("torque_graph", &T::mTorqueGraph)
            .Add("owned_at_startup", &T::mOwnedAtStartup)
            .Add("custom_livery", &T::mCustomLivery);
    });
}

void DeclareFields(const OverlayLayout*, bool rebuild)
{
    DeclareOnce<OverlayLayout>(rebuild, [](PotentialityList<OverlayLayout>& list) {
        using T = OverlayLayout;
        list.Add("x", &T::mX).Add("y", &T::mY).Add("rot", &T::mRotation).Add("flip", &T::mFlip);
    });
}

void DeclareFields(const RiderLiveryData*, bool rebuild)
{
    DeclareOnce<RiderLiveryData>(rebuild, [](PotentialityList<RiderLiveryData>& list) {
        using T = RiderLiveryData;
        list.Add("mesh", &T::mMesh)
            .Add("type", &T::mType)
            .Add("name", &T::mName)
            .Add("brand", &T::mBrand)
            .Add("customizable", &T::mCustomizable)
            .Add("street_fighter", &T::mStreetFighter)
            .Add("texture_number", &T::mTextureNumber)
            .Add("name_index", &T::mNameIndex);
    });
}

void DeclareFields(const HelmetData*, bool rebuild)
{
    DeclareOnce<HelmetData>(rebuild, [](PotentialityList<HelmetData>& list) {
        using T = HelmetData;
        list.Add("texture", &T::mTexture)
            .Add("name", &T::mName)
            .Add("texture_number", &T::mTextureNumber)
            .Add("colour", &T::mColour)
            .Add("stripe", &T::mStripe);
    });
}

void DeclareFields(const BrandData*, bool rebuild)
{
    DeclareOnce<BrandData>(rebuild, [](PotentialityList<BrandData>& list) {
        list.Add("texture", &BrandData::mTexture).Add("name", &BrandData::mName);
    });
}

void DeclareFields(const PixelLogoData*, bool rebuild)
{
    DeclareOnce<PixelLogoData>(rebuild, [](PotentialityList<PixelLogoData>& list) {
        using T = PixelLogoData;
        list.Add("texture", &T::mTexture)
            .Add("name", &T::mName)
            .Add("group", &T::mGroup)
            .Add("platform", &T::mPlatform)
            .Add("mirror", &T::mMirror);
    });
}

void DeclareFields(const BikeDefaultSetupData*, bool rebuild)
{
    DeclareOnce<BikeDefaultSetupData>(rebuild, [](PotentialityList<BikeDefaultSetupData>&) {});
}
