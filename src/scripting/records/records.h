#pragma once
// The script records of the game and the constructors that fill them. The loaders of the game data walk
// the script tables, construct the record's constructor over each entry (with the record's tweak prefix
// when the entry sets "_tweakable") and apply the record's field list:
//
//     DeclareFields<TrackData>();
//     TrackDataConstructor constructor(state, track, keyObject, tweakable ? prefix : nullptr);
//     RecordFields<TrackData>().Apply(constructor);
//
// Members without a script key are set by the loaders.
#include "scripting/records/game_record_constructor.h"

struct TrackData
{
    int mTrackId = 0;
    Scripting::Spaghetto mKey;
    Scripting::Spaghetto mName;
    Scripting::Spaghetto mLocationName;
    Scripting::Spaghetto mKvName;
    GameType mTrackType = GameType::Kv;
    QualifyType mQualifyType = QualifyType::Kv;
    int mTrackIndex = 0;
    Scripting::Spaghetto mFileName;
    Country mCountry{};
    int mLength = 0; ///< Metres
    int mNumTurns = 0;
    bool mStartLeft = false;
    bool mLightning = false;
    float mHeatHaze = 0.0f;
    int mRealLaps = 0;
    bool mHasSkidCams = false;
    float mTrackMinFov = 0.0f; ///< Degrees
    float mTvMinFov = 0.0f;    ///< Degrees
    bool mHasDetailBlur = false;
    bool mHasBloom = false;
    int mSunnyProbability = 0;
    int mCloudyProbability = 0;
    int mRainyProbability = 0;
    Weather mRealWeather = Weather::Sunny;
};

struct ChallengeInfo
{
    Scripting::Spaghetto mName;
    Scripting::Spaghetto mDescription;
    Scripting::Spaghetto mFileName;
    int mDifficulty = 0;
};

struct Experience
{
    int mCornering = 0;
    int mBraking = 0;
    int mTopSpeed = 0;
    int mAcceleration = 0;
};

struct RiderSaveData
{
    int mNumber = 0;
    Country mCountry{};
    BikeModel mBikeModel;
    Experience mExperience;
    float mEloRookie = 0.0f;
    float mEloPro = 0.0f;
    float mEloChampion = 0.0f;
    float mEloLegend = 0.0f;
    float mReplaySeeding = 0.0f;
    float mStreetFighter = 0.0f;
    int mRiderTextureNumber = 0;
    int mRiderTextureNumberRedcliff = 0;
    int mRiderTextureNumberKestrel = 0;
};

struct BuiltInRiderData
{
    RiderSaveData* mSave = &mSaveData;
    int mSlotIndex = 0;
    Scripting::Spaghetto mKey;
    Scripting::Spaghetto mName;
    GameType mType = GameType::Kv;
    Team mTeam;
    Scripting::Spaghetto mRiderTexture;
    RiderSaveData mSaveData;
    Scripting::Spaghetto mBikeMesh;
    Scripting::Spaghetto mBikeMeshKestrel;
    Scripting::Spaghetto mBikeMeshRedcliff;
    bool mEnabled = false;
    int mGarageNumber = 0;

    BuiltInRiderData() = default;
    BuiltInRiderData(const BuiltInRiderData&) = delete;
    BuiltInRiderData& operator=(const BuiltInRiderData&) = delete;
};

struct TeamData
{
    Scripting::Spaghetto mKey;
    Scripting::Spaghetto mName;
    Scripting::Spaghetto mLogo;
    int mUmbrellaGirl = 0;
    int mCrewOutfit = 0;
};

struct BikeModelData
{
    Scripting::Spaghetto mKey;
    Scripting::Spaghetto mManufacturer;
    Scripting::Spaghetto mModel;
    Scripting::Spaghetto mEngineName;
    Scripting::Spaghetto mParams;
    Scripting::Spaghetto mCockpit;
    Scripting::Spaghetto mAudio;
    int mStrokes = 0;
    BikeCategory mCategory;
    Championship mChampionship = Championship::Kv;
    GameType mType = GameType::Kv;
    int mWindscreen = 0;
    Scripting::Spaghetto mShortName;
    Scripting::Spaghetto mStand; ///< "single": the menus show it on the single-sided stand
};

struct OverlayLayout
{
    bool mPresent = false;
    int mX = 0;
    int mY = 0;
    int mRotation = 0;
    int mFlip = 0;
};

struct BikeLiveryData
{
    Scripting::Spaghetto mKey;
    Scripting::Spaghetto mInfoTopSpeed;
    Scripting::Spaghetto mInfoEngine;
    Scripting::Spaghetto mInfoMaxRevs;
    GameType mType = GameType::Kv;
    int mLogoLeftRotation = 0;
    bool mLogoLeftFlip = false;
    int mLogoRightRotation = 0;
    bool mLogoRightFlip = false;
    BikeModel mModel;
    int mBuyingCost = 0;
    Scripting::Spaghetto mShortDescription;
    int mSellingCost = 0;
    int mCornering = 0;
    int mTopSpeed = 0;
    int mAcceleration = 0;
    int mBraking = 0;
    Scripting::Spaghetto mTopSpeedGraph;
    Scripting::Spaghetto mBrakingGraph;
    Scripting::Spaghetto mTorqueGraph;
    bool mOwnedAtStartup = false;
    /// Its number among the custom liveries whose unlock bits a profile keeps, -1 for a livery never locked.
    int mCustomLivery = -1;
    OverlayLayout mOverlays[3];
};

struct RiderLiveryData
{
    Scripting::Spaghetto mKey;
    Scripting::Spaghetto mName;
    Scripting::Spaghetto mBrand;
    Scripting::Spaghetto mMesh;
    Scripting::Spaghetto mType; ///< "KvRider", "StreetRacer" or "StreetFighter": the look kind it gives
    int mCustomizable = 0;
    int mStreetFighter = 0;
    int mTextureNumber = 0;
    int mNameIndex = 0;
};

struct HelmetData
{
    Scripting::Spaghetto mKey;
    Scripting::Spaghetto mName;
    Scripting::Spaghetto mTexture;
    int mTextureNumber = 0;
    int mColour = 0; ///< The shell, 0xRRGGBB
    int mStripe = 0; ///< 0xRRGGBB
};

struct BrandData
{
    Scripting::Spaghetto mKey;
    Scripting::Spaghetto mName;
    Scripting::Spaghetto mTexture;
};

struct PixelLogoData
{
    Scripting::Spaghetto mKey;
    Scripting::Spaghetto mName;
    Scripting::Spaghetto mTexture;
    Scripting::Spaghetto mGroup;
    Scripting::Spaghetto mPlatform;
    bool mMirror = false;
};

struct BikeDefaultSetupData
{
};

/// The field list of each record type.
template <class T>
PotentialityList<T>& RecordFields()
{
    static PotentialityList<T> list;
    return list;
}

/// Declares the record type's fields into its list once; with rebuild, empties the list first.
void DeclareFields(const TrackData*, bool rebuild);
void DeclareFields(const ChallengeInfo*, bool rebuild);
void DeclareFields(const BuiltInRiderData*, bool rebuild);
void DeclareFields(const RiderSaveData*, bool rebuild);
void DeclareFields(const Experience*, bool rebuild);
void DeclareFields(const TeamData*, bool rebuild);
void DeclareFields(const BikeModelData*, bool rebuild);
void DeclareFields(const BikeLiveryData*, bool rebuild);
void DeclareFields(const OverlayLayout*, bool rebuild);
void DeclareFields(const RiderLiveryData*, bool rebuild);
void DeclareFields(const HelmetData*, bool rebuild);
void DeclareFields(const BrandData*, bool rebuild);
void DeclareFields(const PixelLogoData*, bool rebuild);
void DeclareFields(const BikeDefaultSetupData*, bool rebuild);

template <class T>
void DeclareFields(bool rebuild = false)
{
    DeclareFields(static_cast<const T*>(nullptr), rebuild);
}

/// A record-specific constructor: reads the game types F..., in this order, besides the basic ones.
template <class T, class... F>
class cRecordConstructor : public Scripting::cGameRecordConstructor<T>
{
public:
    using Scripting::cGameRecordConstructor<T>::cGameRecordConstructor;
    bool Construct(const Potentiality<T>& descriptor) override
    {
        return (this->template ReadGame<F>(descriptor) || ...);
    }
};

using TrackDataConstructor =
    cRecordConstructor<TrackData, Country, Weather, GameType, QualifyType, Scripting::Spaghetto>;
using RiderDataConstructor = cRecordConstructor<BuiltInRiderData, Team, GameType, Scripting::Spaghetto>;
using RiderSaveDataConstructor = cRecordConstructor<RiderSaveData, Country, BikeModel, Scripting::Spaghetto>;
using TeamDataConstructor = cRecordConstructor<TeamData, Scripting::Spaghetto>;
using BikeModelDataConstructor =
    cRecordConstructor<BikeModelData, BikeCategory, GameType, Scripting::Spaghetto, Championship>;
using BikeLiveryDataConstructor = cRecordConstructor<BikeLiveryData, BikeModel, GameType, Scripting::Spaghetto>;
using RiderLiveryDataConstructor = cRecordConstructor<RiderLiveryData, Scripting::Spaghetto>;
using HelmetDataConstructor = cRecordConstructor<HelmetData, Scripting::Spaghetto>;
using BrandDataConstructor = cRecordConstructor<BrandData, Scripting::Spaghetto>;
using PixelLogoDataConstructor = cRecordConstructor<PixelLogoData, Scripting::Spaghetto>;
