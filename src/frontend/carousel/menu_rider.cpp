#include "frontend/carousel/menu_rider.h"

#include "data/livery_records.h"
#include "race/race_rider_postures.h"
#include "render/skinning/skin_matrices.h"
#include "scripting/records/records.h"
#include "tweak/tweak.h"

#include "core/debug_output.h"
#include "core/maths/random.h"

#include <cmath>
#include <optional>

namespace
{

FloatTweakVariable gRiderAnimSpeed{1.0f, "newfrontend/rideranim/999: Rider Anim Speed", 0.0f, 1.0f};
/// How far into an idle a rider may start.
constexpr uint32_t kRandomStartFrames = 300;

} // namespace

sRiderLook MenuRiderLookOf(const BuiltInRiderData& rider)
{
    sRiderLook look = RiderLookOf(rider);
    if (rider.mType == GameType::Extreme)
        look.mModel = rider.mSave->mStreetFighter != 0.0f ? kStreetFighterModel : kStreetRacerModel;
    return look;
}

std::optional<sRiderLook> MenuCustomRiderLook(const LiveryDesign& design, std::shared_ptr<const sLiveryImage> leathers)
{
    sRiderLook look;
    look.mCustomLeathers = std::move(leathers);
    switch (design.mLookKind)
    {
    case eLookKind::ChampionshipRider: return look;
    case eLookKind::StreetRacer: look.mModel = kStreetRacerModel; break;
    case eLookKind::StreetFighter: look.mModel = kStreetFighterModel; break;
    default: return std::nullopt;
    }
    look.mFolder = kStreetRiderFolder;
    return look;
}

bool sMenuRiderData::Load(std::string& error)
{
    if (!mSkeleton.Load(RiderFiles::kSkeleton, error))
        return false;
    for (int32_t i = 0; i < kMenuRiderIdles; ++i)
        if (!mIdles[size_t(i)].Load(MenuRiderFiles::kIdles[i], error))
            return false;
    PrepareSkinning();
    return true;
}

void sMenuRiderData::PrepareSkinning()
{
    mInverseRest.assign(size_t(mSkeleton.BoneCount()), Matrix43::Identity);
    InverseRestFrames(mSkeleton.BindFrames(), mInverseRest);
}

const sMenuRiderData* LoadMenuRiderData()
{
    // Read once: a front end that could not read it does not try again at every picker.
    static std::optional<sMenuRiderData> data;
    static bool tried = false;
    if (!tried)
    {
        tried = true;
        data.emplace();
        std::string error;
        if (!data->Load(error))
        {
            DebugPrintf("The menus' riders stay off their bikes: %s\n", error.c_str());
            data.reset();
        }
    }
    return data ? &*data : nullptr;
}

void cMenuRiderIdle::Init(const sMenuRiderData& data, uint64_t seed)
{
    mData = &data;
    mRandom = seed;
    mPlayer.Init(data.mSkeleton);
    mIdle = 0;
    Start();
}

void cMenuRiderIdle::Start()
{
    if (!mData)
        return;
    mIdle = mRandomIdles ? int32_t(RandomNext(&mRandom) % uint32_t(kMenuRiderIdles)) : kMenuRiderAmbientIdle;
    mPlayer.Reset();
    mPlayer.Start(mData->mIdles[size_t(mIdle)]);
    // The frames owed start again with the idle, or the next update would owe the whole last idle's frames.
    mFrames = 0.0f;
}

void cMenuRiderIdle::StartAtRandomFrame()
{
    Start();
    if (!mData)
        return;
    const uint32_t skip = RandomNext(&mRandom) % kRandomStartFrames;
    for (uint32_t i = 0; i < skip; ++i)
        if (!mPlayer.NextFrame())
        {
            // A clip that gives no frame at all would restart for ever.
            mPlayer.Start(mData->mIdles[size_t(mIdle)]);
            if (!mPlayer.NextFrame())
                break;
        }
    mFrames = float(mPlayer.FramesDecoded());
}

void cMenuRiderIdle::Update(cRiderPose& pose)
{
    if (!mData)
        return;
    if (mPlayer.IsFinished())
        Start();
    mFrames += gRiderAnimSpeed.Value();
    bool posed = false;
    while (float(mPlayer.FramesDecoded()) < std::floor(mFrames))
    {
        // A clip that ends early returns no frame: the rest waits for the next idle.
        if (!mPlayer.NextFrame())
            break;
        posed = pose.BlendFrom(mPlayer.Frame(), 1.0f, false) || posed;
    }
    if (posed)
        pose.BuildMatrices();
}

void cMenuRider::SetRandomIdles(bool on)
{
    if (mIdle.RandomIdles() == on)
        return;
    mIdle.SetRandomIdles(on);
    mIdle.Start();
}

cMenuRider::cMenuRider(const sMenuRiderData& data, const sRiderLook& look, Model::cSharedModels& shared, uint64_t seed,
                       std::string& error)
{
    mPose.Init(data.mSkeleton);
    mIdle.Init(data, seed);
    mIdle.StartAtRandomFrame();
    mIdle.Update(mPose);
    mPose.BuildMatrices();
    mDrawn = std::make_unique<cDrawnRider>(data.mSkeleton, data.mInverseRest, look, shared, error);
    if (mDrawn->Ok())
        mDrawn->Hide();
}

void cMenuRider::Show(const Matrix43& bikeFrame)
{
    mFrame = bikeFrame;
    mShown = Ok();
    if (mShown)
        mDrawn->ShowPosed(mPose, bikeFrame);
}

void cMenuRider::Hide()
{
    mShown = false;
    if (Ok())
        mDrawn->Hide();
}

void cMenuRider::SetDrawn(bool drawn)
{
    // Through the rider's scene objects, as the bikes and stands are left out: hiding the model itself
    // between the passes of one frame still let it into the passes of other ring slots.
    if (Ok())
        mDrawn->SetDrawn(drawn);
}
