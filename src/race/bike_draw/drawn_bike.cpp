#include "race/bike_draw/drawn_bike.h"

#include "race/bike_draw/cockpit_cameras.h"
#include "race/bike_draw/detail_levels.h"

#include "data/game_tables.h"
#include "data/player_game_data.h"
#include "data/player_profile.h"

#include "race/custom_livery/livery_manager.h"
#include "race/custom_livery/livery_texture.h"
#include "race/custom_livery/parts_catalogue.h"
#include "race/custom_livery/shipped_paint.h"
#include "race/race_bike.h"
#include "race/race_bike_list.h"
#include "render/bucket/render_env.h"
#include "render/bucket/view.h"
#include "render/legacy/legacy_settings.h"
#include "render/model/model_file.h"
#include "render/model/model_instance.h"
#include "render/model/model_instance_list.h"
#include "render/scene/scene_manager.h"
#include "render/scene/scene_manager_directory.h"
#include "render/scene/scene_object.h"
#include "render/shader/material_combo_manager.h"
#include "render/texture/texture_manager.h"
#include "storage/files/handles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace
{

// How far the drawn suspension may move from rest, whatever the pose says.
constexpr float kForkTravelOut = 0.04f;  ///< Metres along the steering axis, extended
constexpr float kForkTravelIn = 0.12f;   ///< Compressed
constexpr float kSwingArmTravel = 0.22f; ///< Radians either way
constexpr float kFullLock = 0.45f;       ///< Radians at a standstill
constexpr float kSteerHalfSpeed = 18.0f; ///< mph at which the shown lock halves
constexpr float kKmhPerMph = 1.609344f;

const char* const kReadoutNames[kReadoutCount] = {"cockpit_speed_100", "cockpit_speed_10", "cockpit_speed_1",
                                                  "cockpit_gear"};

Scene::cSceneManager* Manager(const char* name)
{
    Scene::cSceneManagerDirectory* directory = Scene::cSceneManagerDirectory::Get();
    return directory != nullptr ? directory->Find(name) : nullptr;
}

Matrix43 RotationAbout(const Vector3& axis, float angle)
{
    Matrix43 m;
    m.SetAxisAngle(axis, angle);
    return m;
}

/// The point p transformed by the rotation of m alone.
Vector3 Rotated(const Vector3& p, const Matrix33& m)
{
    Vector3 out;
    Matrix33Transform(out, p, m);
    return out;
}

bool ReadText(const std::string& path, std::string& text)
{
    Loader loader;
    if (!loader.OpenQuiet(path.c_str()))
        return false;
    text.resize(loader.Remaining());
    const bool ok = loader.Read(text.data(), static_cast<uint32_t>(text.size())) == text.size();
    loader.Close();
    return ok;
}

} // namespace

bool cViewMaskedObject::IsVisible(Pigmo2::cView& view)
{
    return cSceneObjectModelInstance::IsVisible(view) && DrawnIn(view.mCamera.mViewIndex);
}

bool cViewMaskedObject::CullAndAdd(Pigmo2::cView& view, uint32_t pass)
{
    return DrawnIn(view.mCamera.mViewIndex) && cSceneObjectModelInstance::CullAndAdd(view, pass);
}

bool cViewMaskedObject::DrawnIn(int32_t view) const
{
    return ((mViews >> uint32_t(view >= 0 && view < 32 ? view : 0)) & 1u) != 0;
}

const char* BikePartName(eBikePart part)
{
    switch (part)
    {
    case eBikePart::Body: return "body";
    case eBikePart::Forks: return "forks";
    case eBikePart::FrontWheel: return "front_wheel";
    case eBikePart::SwingArm: return "swing_arm";
    case eBikePart::RearWheel: return "rear_wheel";
    case eBikePart::Count: break;
    }
    return "";
}

bool ParseBikeRig(const std::string& text, sBikeRig& rig)
{
    std::istringstream lines(text);
    std::string line;
    unsigned seen = 0;
    constexpr unsigned kBody = 31, kNeedle = 32 | 64 | 128;
    while (std::getline(lines, line))
    {
        char key[16] = {};
        float v[4] = {};
        const int n = std::sscanf(line.c_str(), "%15s %f %f %f %f", key, &v[0], &v[1], &v[2], &v[3]);
        if (n <= 0 || key[0] == '#')
            continue;
        const std::string k = key;
        const Vector3 p(v[0], v[1], v[2]);
        if (k == "head" && n == 4)
            rig.mSteeringHead = p, seen |= 1;
        else if (k == "axis" && n == 4 && Vector3Length(p) > 1e-4f)
            Vector3Divide(rig.mSteeringAxis, p, Vector3Length(p)), seen |= 2;
        else if (k == "pivot" && n == 4)
            rig.mSwingArmPivot = p, seen |= 4;
        else if (k == "front" && n == 5 && v[3] > 0.0f)
            rig.mWheelCentre[0] = p, rig.mWheelRadius[0] = v[3], seen |= 8;
        else if (k == "rear" && n == 5 && v[3] > 0.0f)
            rig.mWheelCentre[1] = p, rig.mWheelRadius[1] = v[3], seen |= 16;
        else if (k == "needle" && n == 4)
            rig.mNeedlePivot = p, seen |= 32;
        else if (k == "needle_axis" && n == 4 && Vector3Length(p) > 1e-4f)
            Vector3Divide(rig.mNeedleAxis, p, Vector3Length(p)), seen |= 64;
        else if (k == "needle_sweep" && n == 3 && v[0] > 0.0f && v[1] > 0.0f)
            rig.mNeedleRevs = v[0], rig.mNeedleSweep = v[1], seen |= 128;
        else
            return false;
    }
    // A needle needs all three of its lines.
    rig.mHasNeedle = (seen & kNeedle) == kNeedle;
    return (seen & kBody) == kBody && ((seen & kNeedle) == 0 || rig.mHasNeedle);
}

Matrix43 NeedleFrame(const sBikeRig& rig, float revs)
{
    const float fraction = std::clamp(revs / rig.mNeedleRevs, 0.0f, 1.0f);
    // The axis points at the eye, so clockwise as the rider sees it is a negative turn about it.
    Matrix43 frame = RotationAbout(rig.mNeedleAxis, -fraction * rig.mNeedleSweep);
    frame.Translation() = rig.mNeedlePivot;
    return frame;
}

std::array<int32_t, kReadoutCount> ReadoutLevels(float speed, int32_t gear)
{
    const long shown = std::clamp(std::lround(speed), 0l, 999l);
    std::array<int32_t, kReadoutCount> levels;
    levels[0] = shown >= 100 ? int32_t(shown / 100) : kReadoutBlank;
    levels[1] = shown >= 10 ? int32_t(shown / 10 % 10) : kReadoutBlank;
    levels[2] = int32_t(shown % 10);
    levels[3] = gear <= 0 ? kReadoutNeutral : std::min(gear, 9);
    return levels;
}

std::array<Matrix43, kBikePartCount> BikePartFrames(const sBikeRig& rig, const sBikePose& pose, float steer)
{
    const bool readBack = !(pose.mWheelCentre[0] == Vector3()) || !(pose.mWheelCentre[1] == Vector3());
    const Vector3 front = readBack ? pose.mWheelCentre[0] : rig.mWheelCentre[0];
    const Vector3 rear = readBack ? pose.mWheelCentre[1] : rig.mWheelCentre[1];
    const Vector3& axis = rig.mSteeringAxis;
    std::array<Matrix43, kBikePartCount> frames;

    // The forks turn about the steering axis through the head; the front wheel slides along the axis
    // by the suspension's travel and turns with them.
    const Matrix43 steering = RotationAbout(axis, steer);
    Matrix43& forks = frames[size_t(eBikePart::Forks)];
    forks = steering;
    forks.Translation() = rig.mSteeringHead;
    const float travel = std::clamp(Vector3Dot(front - rig.mWheelCentre[0], axis), -kForkTravelOut, kForkTravelIn);
    const Vector3 frontOffset = rig.mWheelCentre[0] - rig.mSteeringHead + axis * travel;
    Matrix43& frontWheel = frames[size_t(eBikePart::FrontWheel)];
    frontWheel.SetRotationX(pose.mWheelAngle[0]);
    frontWheel.MultiplyRotation(steering);
    frontWheel.Translation() = rig.mSteeringHead + Rotated(frontOffset, steering);

    // The swing arm swings about its pivot (about x) to point at the rear wheel.
    const Vector3 rest = rig.mWheelCentre[1] - rig.mSwingArmPivot;
    const Vector3 now = rear - rig.mSwingArmPivot;
    const float swing =
        std::clamp(std::atan2(now.z, now.y) - std::atan2(rest.z, rest.y), -kSwingArmTravel, kSwingArmTravel);
    Matrix43& arm = frames[size_t(eBikePart::SwingArm)];
    arm.SetRotationX(swing);
    arm.Translation() = rig.mSwingArmPivot;
    Matrix43& rearWheel = frames[size_t(eBikePart::RearWheel)];
    rearWheel.SetRotationX(pose.mWheelAngle[1]);
    rearWheel.Translation() = rig.mSwingArmPivot + Rotated(rest, arm);
    return frames;
}

float ShownSteer(int32_t steering, float speedMph)
{
    const float input = std::clamp(float(steering) / 128.0f, -1.0f, 1.0f);
    return input * kFullLock / (1.0f + std::max(0.0f, speedMph) / kSteerHalfSpeed);
}

sBikeLook BikeLookFor(const std::string& bikeModel, const std::string& team)
{
    sBikeLook look;
    const bool street = bikeModel.rfind("ex_", 0) == 0;
    look.mShapeFolder = street ? "bike_ex_archive|ex" : "bike_kv_archive|kv";
    look.mModel = bikeModel;
    if (!team.empty() && !bikeModel.empty())
        look.mLivery = team + "_" + bikeModel;
    FitBodyModels(look, nullptr);
    return look;
}

void FitBodyModels(sBikeLook& look, const BikeCustomisation* bike)
{
    const cPartsCatalogue* catalogue = PartsCatalogue();
    if (!catalogue)
        return;
    bool windscreen = true;
    int32_t gameType = 0;
    for (const auto& model : GameTables().mBikes)
        if (model && look.mModel == model->mKey.Text())
        {
            windscreen = model->mWindscreen != 0;
            gameType = model->mType == GameType::Extreme ? 1 : 0;
        }
    look.mBodyModels = FittedBodyModels(bike, *catalogue, gameType, windscreen);
}

sBikeLook BikeLookOf(const PlayerGameData& block)
{
    std::string team;
    for (const auto& rider : GameTables().mRiders)
        if (rider && std::strcmp(rider->mName.Text(), block.mFullName.Text()) == 0)
            if (const TeamData* data = GetTeamData(rider->mTeam.mIndex))
                team = data->mKey.Text();
    // A player rides a built-in rider's bike and number under the profile's name; numbers are unique
    // within a class, so the two still name the rider and his team.
    if (team.empty())
        for (const auto& rider : GameTables().mRiders)
            if (rider && rider->mSave && rider->mSave->mNumber == block.mBikeNumber.Value() &&
                std::strcmp(rider->mBikeMesh.Text(), block.mMeshName.Text()) == 0)
                if (const TeamData* data = GetTeamData(rider->mTeam.mIndex))
                    team = data->mKey.Text();
    sBikeLook look = BikeLookFor(block.mMeshName.Text(), team);
    if (block.mCustomBike.Value())
    {
        if (const BikeLiveryData* livery = CustomBikeLiveryOf(block.mCustomBikeRecord))
            if (const BikeModelData* model = GetBikeModelData(livery->mModel.mIndex))
                if (look.mModel == model->mKey.Text())
                    look.mLivery = livery->mKey.Text();
        auto paint = std::make_shared<sLiveryImage>();
        if (ComposeCustomBikePaint(block.mCustomBikeRecord, block.mBikeNumber.Value(), &block.mCustomPersonalLogo,
                                   *paint))
            look.mCustomPaint = std::move(paint);
        FitBodyModels(look, &block.mCustomBikeRecord);
    }
    WearNumber(look, block.mBikeNumber.Value());
    if (const PlayerProfile* profile = ProfileOfRacer(block))
        look.mKmh = profile->mMetricSpeed;
    if (block.mType.Get() == eBikeType::Human)
        for (const auto& model : GameTables().mBikes)
            if (model && look.mModel == model->mKey.Text())
                look.mWithCockpit = model->mCockpit.Text()[0] != '\0';
    return look;
}

void WearNumber(sBikeLook& look, int number)
{
    if (!look.mCustomPaint && number > 0 && number != ShippedLiveryNumber(look.mLivery))
        look.mNumber = number;
}

cDrawnBike::cDrawnBike(const sBikeLook& look, std::string& error, Model::cSharedModels* shared) : mKmh(look.mKmh)
{
    const std::string base = look.mShapeFolder + "/bike";
    std::string rigText;
    if (!ReadText(base + ".rig", rigText) || !ParseBikeRig(rigText, mRig))
    {
        error = "cannot read the bike rig '" + base + ".rig'";
        return;
    }
    if (shared == nullptr)
    {
        mOwnShared = std::make_unique<Model::cSharedModels>();
        shared = mOwnShared.get();
    }
    Pigmo2::cTextureManager* const shapeTextures = shared->Textures(base);
    Pigmo2::cTextureManager* textures = shapeTextures;
    if (!look.mLivery.empty())
    {
        // The livery's paint stands in for the shape's; the rest comes from the shape.
        mLiveryTextures = std::make_unique<Pigmo2::cLocalTextureManager>(look.mShapeFolder + "/livery_" + look.mLivery,
                                                                         shapeTextures, true);
        if (mLiveryTextures->Count() > 0)
            textures = mLiveryTextures.get();
    }
    std::shared_ptr<const sLiveryImage> customPaint = look.mCustomPaint;
    if (!customPaint && look.mNumber > 0)
    {
        auto renumbered = std::make_shared<sLiveryImage>();
        const std::string file = textures == shapeTextures ? base : look.mShapeFolder + "/livery_" + look.mLivery;
        if (RenumberedPaint(file, look.mNumber, *renumbered))
            customPaint = std::move(renumbered);
    }
    if (customPaint)
    {
        auto custom = std::make_unique<cLiveryTextureSet>(textures);
        if (cLiveryTexture* paint = custom->Texture("paint"); paint && paint->Upload(*customPaint))
        {
            textures = custom.get();
            mCustomTextures = std::move(custom);
        }
    }
    mLiveryMaterials = std::make_unique<Pigmo2::cMaterialComboManager>(base, textures);

    const auto present = [&](const std::string& model) {
        return VesProbe((look.mShapeFolder + "/" + model + ".caff").c_str());
    };
    for (size_t i = 0; i < kBikePartCount; ++i)
    {
        std::string name = look.mShapeFolder + "/" + BikePartName(eBikePart(i));
        const Model::cModelFile* source = nullptr;
        // Fitted parts' models stand in for the stock body; a bodywork the archive lacks leaves the stock look.
        if (i == size_t(eBikePart::Body) && !look.mBodyModels.empty() && present(look.mBodyModels[0]))
            if ((source = shared->Model(look.mShapeFolder + "/" + look.mBodyModels[0], base)) != nullptr)
                name = look.mShapeFolder + "/" + look.mBodyModels[0];
        if (source == nullptr)
            source = shared->Model(name, base);
        if (source == nullptr)
        {
            error = "cannot read the bike model '" + name + "'";
            return;
        }
        mParts[i] = std::make_unique<Model::cModelInstanceFile>(*source, nullptr, textures, mLiveryMaterials.get());
        Enter(mParts[i].get(), i == size_t(eBikePart::Body) || i == size_t(eBikePart::Forks));
        if (i != size_t(eBikePart::Body) || name == look.mShapeFolder + "/body")
            continue;
        for (size_t m = 1; m < look.mBodyModels.size(); ++m)
            if (present(look.mBodyModels[m]))
                if (const Model::cModelFile* mounted =
                        shared->Model(look.mShapeFolder + "/" + look.mBodyModels[m], base))
                {
                    mMounted.push_back(std::make_unique<Model::cModelInstanceFile>(*mounted, nullptr, textures,
                                                                                   mLiveryMaterials.get()));
                    Enter(mMounted.back().get(), true);
                }
    }
    if (look.mWithCockpit && LoadCockpit(look, textures))
    {
        LoadCockpitCameras(look.mModel, look.mShapeFolder);
        LoadClocks(look, textures);
    }
    for (const auto& object : mObjects)
        if (Scene::cSceneManager* manager = object->Manager())
            manager->Add(object.get());
    mOk = true;
}

void cDrawnBike::Enter(Model::cModelInstanceFile* instance, bool outside)
{
    Scene::cSceneManager* main = Manager("main");
    const Model::cModelFile* model = instance->ModelFile();
    // The frame driver hands each listed instance's written frame to the drawing side.
    if (cModelInstanceList* list = cModelInstanceList::Get())
        list->Add(instance);
    if (outside)
    {
        auto masked = std::make_unique<cViewMaskedObject>(main, instance, ~0u);
        mOutside.push_back(masked.get());
        mObjects.push_back(std::move(masked));
    }
    else
        mObjects.push_back(std::make_unique<Scene::cSceneObjectModelInstance>(main, instance));
    if (model->CastsShadows())
        mObjects.push_back(std::make_unique<Scene::cSceneObjectModelInstanceShadow>(Manager("shadowcaster"), instance));
    if (model->IsReflectedInTrack())
        mObjects.push_back(std::make_unique<Scene::cSceneObjectModelInstance>(Manager("reflection_track"), instance));
    else if (model->IsReflectedOther())
        mObjects.push_back(std::make_unique<Scene::cSceneObjectModelInstance>(Manager("reflection_other"), instance));
}

bool cDrawnBike::LoadCockpit(const sBikeLook& look, Pigmo2::cTextureManager* textures)
{
    // A shape without a cockpit leaves the bike without one; the cockpit views then keep their frame.
    std::array<std::unique_ptr<Model::cModelInstanceFile>, 2> parts;
    for (int i = 0; i < 2; ++i)
    {
        const std::string name = look.mShapeFolder + (i == 0 ? "/cockpit" : "/cockpit_bars");
        const std::string file = name + ".caff";
        if (!VesProbe(file.c_str()))
            return false;
        parts[size_t(i)] =
            std::make_unique<Model::cModelInstanceFile>(name, textures, mLiveryMaterials.get(), false, true);
        const Model::cModelFile* model = parts[size_t(i)]->ModelFile();
        if (model == nullptr || model->RenderableCount() == 0)
            return false;
    }
    Scene::cSceneManager* main = Manager("main");
    for (int i = 0; i < 2; ++i)
    {
        mCockpit[size_t(i)] = std::move(parts[size_t(i)]);
        if (cModelInstanceList* list = cModelInstanceList::Get())
            list->Add(mCockpit[size_t(i)].get());
        auto inside = std::make_unique<cViewMaskedObject>(main, mCockpit[size_t(i)].get(), 0u);
        mInside.push_back(inside.get());
        mObjects.push_back(std::move(inside));
    }
    return true;
}

void cDrawnBike::LoadClocks(const sBikeLook& look, Pigmo2::cTextureManager* textures)
{
    // Without all of them (or the needle's rig lines) the clocks stay as the cockpit's face paints them.
    if (!mRig.mHasNeedle)
        return;
    std::vector<std::string> names = {look.mShapeFolder + "/cockpit_needle"};
    for (const char* readout : kReadoutNames)
        names.push_back(look.mShapeFolder + "/" + readout);
    std::vector<std::unique_ptr<Model::cModelInstanceFile>> parts;
    for (const std::string& name : names)
    {
        if (!VesProbe((name + ".caff").c_str()))
            return;
        parts.push_back(
            std::make_unique<Model::cModelInstanceFile>(name, textures, mLiveryMaterials.get(), false, true));
        const Model::cModelFile* model = parts.back()->ModelFile();
        if (model == nullptr || model->RenderableCount() == 0)
            return;
    }
    mNeedle = std::move(parts[0]);
    for (size_t i = 0; i < kReadoutCount; ++i)
        mReadouts[i] = std::move(parts[i + 1]);
    Scene::cSceneManager* main = Manager("main");
    const auto enter = [&](Model::cModelInstanceFile* instance) {
        if (cModelInstanceList* list = cModelInstanceList::Get())
            list->Add(instance);
        auto inside = std::make_unique<cViewMaskedObject>(main, instance, 0u);
        mInside.push_back(inside.get());
        mObjects.push_back(std::move(inside));
    };
    enter(mNeedle.get());
    for (auto& readout : mReadouts)
        enter(readout.get());
}

void cDrawnBike::UpdateClocks(const sBikePose& pose, const Matrix43& bike)
{
    Matrix43 world;
    Matrix43Multiply(world, NeedleFrame(mRig, pose.mDisplayRevs), bike);
    mNeedle->SetWorldMatrix(world);
    mNeedle->SetTransform(0.0f);
    const float speed = pose.mSpeedMph * (mKmh ? kKmhPerMph : 1.0f);
    const std::array<int32_t, kReadoutCount> levels = ReadoutLevels(speed, pose.mGear);
    for (size_t i = 0; i < kReadoutCount; ++i)
    {
        mReadouts[i]->SetWorldMatrix(bike);
        mReadouts[i]->SetTransform(0.0f);
        if (Pigmo2::cLocalRenderEnv* env = mReadouts[i]->Env())
        {
            env->mLevelOfDetail = levels[i];
            env->mLevelPicksShape = true;
        }
    }
}

bool cDrawnBike::BodyDrawnInView(int32_t view) const
{
    return mOutside.empty() || mOutside.front()->DrawnIn(view);
}

void cDrawnBike::SetDrawn(bool drawn)
{
    mDrawn = drawn;
    for (const auto& object : mObjects)
        object->mEnabled = drawn;
}

bool cDrawnBike::CockpitDrawnInView(int32_t view) const
{
    return !mInside.empty() && mInside.front()->DrawnIn(view);
}

cDrawnBike::~cDrawnBike()
{
    // The scene objects point at the instances, which use the managers.
    mObjects.clear();
    mOutside.clear();
    mInside.clear();
    cModelInstanceList* list = cModelInstanceList::Get();
    const auto release = [list](std::unique_ptr<Model::cModelInstanceFile>& part) {
        if (list && part)
            list->Remove(part.get());
        part.reset();
    };
    for (auto& part : mParts)
        release(part);
    for (auto& part : mMounted)
        release(part);
    for (auto& part : mCockpit)
        release(part);
    release(mNeedle);
    for (auto& readout : mReadouts)
        release(readout);
    mLiveryMaterials.reset();
    mCustomTextures.reset();
    mLiveryTextures.reset();
    mOwnShared.reset();
}

bool cDrawnBike::Repaint(const sLiveryImage& paint)
{
    cLiveryTexture* texture = mCustomTextures ? mCustomTextures->Texture("paint") : nullptr;
    return texture && texture->Upload(paint);
}

const cLiveryTexture* cDrawnBike::CustomPaint() const
{
    return mCustomTextures ? mCustomTextures->Texture("paint") : nullptr;
}

void cDrawnBike::Update(const sBikePose& pose, float steer, const Vector3& camera, int32_t level, uint32_t cockpitViews)
{
    if (!mOk)
        return;
    if (!HasCockpit())
        cockpitViews = 0;
    for (cViewMaskedObject* object : mOutside)
        object->mViews = ~cockpitViews;
    for (cViewMaskedObject* object : mInside)
        object->mViews = cockpitViews;
    const Matrix43 bike = pose.Matrix();
    const std::array<Matrix43, kBikePartCount> frames = BikePartFrames(mRig, pose, steer);
    mLevel = level >= 0 ? std::min(level, kDetailLevels - 1)
                        : DetailLevelAlone(Vector3Length(pose.mPosition - camera), gDetailLevels.Bikes());
    for (size_t i = 0; i < kBikePartCount; ++i)
    {
        Matrix43 world;
        Matrix43Multiply(world, i == size_t(eBikePart::Body) ? Matrix43::Identity : frames[i], bike);
        mParts[i]->SetWorldMatrix(world);
        mParts[i]->SetTransform(0.0f);
        if (Pigmo2::cLocalRenderEnv* env = mParts[i]->Env())
            env->mLevelOfDetail = mLevel;
    }
    for (const auto& mounted : mMounted)
    {
        mounted->SetWorldMatrix(bike);
        mounted->SetTransform(0.0f);
        if (Pigmo2::cLocalRenderEnv* env = mounted->Env())
            env->mLevelOfDetail = mLevel;
    }
    if (HasCockpit())
        for (size_t i = 0; i < 2; ++i)
        {
            // The cockpit rides with the body, its bars with the forks; it has one level.
            Matrix43 world;
            Matrix43Multiply(world, i == 0 ? Matrix43::Identity : frames[size_t(eBikePart::Forks)], bike);
            mCockpit[i]->SetWorldMatrix(world);
            mCockpit[i]->SetTransform(0.0f);
            if (Pigmo2::cLocalRenderEnv* env = mCockpit[i]->Env())
                env->mLevelOfDetail = 0;
        }
    if (HasMovingClocks())
        UpdateClocks(pose, bike);
    for (const auto& object : mObjects)
        if (Scene::cSceneManager* manager = object->Manager())
            manager->ObjectMoved(object.get());
}

sBikeLightingValues BikeLightingValues(const sBikeLighting& lighting, bool pixelShaders, bool cartoon)
{
    sBikeLightingValues values;
    const float alpha = float(lighting.mAlpha) / 255.0f;
    const float colour = lighting.mColour * lighting.mBrightness;
    if (!pixelShaders)
        values.mSetUp = eBikeLightingSetUp::Plain;
    else if (cartoon)
        values.mSetUp = eBikeLightingSetUp::Cartoon;
    else if (lighting.mFixed)
        values.mSetUp = eBikeLightingSetUp::Fixed;
    else if (lighting.mGlowStrength > 0.0f)
    {
        values.mSetUp = eBikeLightingSetUp::Glow;
        values.mColourScale = Vector4(colour, colour, colour, 1.0f);
        values.mGlow = Vector4(0.5f, 0.5f, 0.5f, lighting.mGlowStrength * lighting.mGlowFactor * 0.5f);
    }
    else if (lighting.mColour > 0.0f)
    {
        values.mSetUp = eBikeLightingSetUp::Coloured;
        values.mColourScale = Vector4(colour, colour, colour, 1.0f);
    }
    values.mColourScale.w = alpha;
    return values;
}

eBikeLightingSetUp cDrawnBike::SetBikeLightingMode(const sBikeLighting& lighting, Model::cModelInstanceBase* rider)
{
    const sLegacyDeviceSettings& device = LegacyDeviceSettings();
    const sBikeLightingValues values =
        BikeLightingValues(lighting, device.mPixelShader.Value(), device.mCheatToon.Value());
    const auto light = [&](Model::cModelInstanceBase* instance, eShineSurface surface) {
        if (!instance)
            return;
        instance->SetLightDirection(lighting.mLight);
        if (Pigmo2::cLocalRenderEnv* env = instance->Env())
        {
            using Slot = Pigmo2::cLocalRenderEnv::eSlot;
            if (env->Written(Slot::kBikeColourScale).Count() > 0)
                env->Written(Slot::kBikeColourScale).SetVector4(values.mColourScale);
            if (env->Written(Slot::kBikeGlow).Count() > 0)
                env->Written(Slot::kBikeGlow).SetVector4(values.mGlow);
            const float shine = lighting.mShine[size_t(surface)];
            if (env->Written(Slot::kBikeShine).Count() > 0)
                env->Written(Slot::kBikeShine).SetVector4(Vector4(shine, shine, shine, 1.0f));
        }
    };
    for (size_t i = 0; i < kBikePartCount; ++i)
    {
        const bool wheel = eBikePart(i) == eBikePart::FrontWheel || eBikePart(i) == eBikePart::RearWheel;
        light(mParts[i].get(), wheel ? eShineSurface::Wheel : eShineSurface::Bike);
    }
    for (const auto& mounted : mMounted)
        light(mounted.get(), eShineSurface::Bike);
    for (const auto& part : mCockpit)
        light(part.get(), eShineSurface::Bike);
    light(rider, eShineSurface::Rider);
    return values.mSetUp;
}

bool cDrawnBike::VisibleInView(int32_t view) const
{
    const Pigmo2::cLocalRenderEnv* env = mParts[size_t(eBikePart::Body)] ? mParts[0]->Env() : nullptr;
    if (env == nullptr || view < 0 || view >= int32_t(Pigmo2::sRenderEnvFrame::kViews))
        return false;
    return env->mFrames[1 - env->BufferIndex()].mVisible[size_t(view)] != 0;
}

bool cDrawnBikes::Create(const RaceBikeList& bikes, const std::vector<sBikeLook>& looks, std::string& error)
{
    mBikes.clear();
    for (int i = 0; i < bikes.Count(); ++i)
    {
        const sBikeLook look = size_t(i) < looks.size() ? looks[size_t(i)] : BikeLookFor("", "");
        auto bike = std::make_unique<cDrawnBike>(look, error, &mShared);
        if (!bike->Ok())
            return false;
        mBikes.push_back(std::move(bike));
    }
    return true;
}

bool cDrawnBikes::Create(const RaceBikeList& bikes, std::string& error)
{
    std::vector<sBikeLook> looks;
    for (int i = 0; i < bikes.Count(); ++i)
        looks.push_back(BikeLookOf(bikes.Bike(i).GameData()));
    return Create(bikes, looks, error);
}

void cDrawnBikes::Update(const RaceBikeList& bikes, const Vector3& camera, const std::vector<uint32_t>& cockpitViews)
{
    const size_t count = std::min(mBikes.size(), size_t(bikes.Count()));
    mDistances.resize(count);
    mLevels.resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        const cRaceBike& bike = bikes.Bike(int(i));
        mDistances[i] = bike.mView.mHidden ? -1.0f : Vector3Length(bike.mPose.mPosition - camera);
    }
    AssignDetailLevels(mDistances, gDetailLevels.Bikes(), mLevels);
    for (size_t i = 0; i < count; ++i)
    {
        const cRaceBike& bike = bikes.Bike(int(i));
        mBikes[i]->Update(bike.mPose, ShownSteer(bike.mControls.mSteering, bike.mPose.mSpeedMph), camera, mLevels[i],
                          i < cockpitViews.size() ? cockpitViews[i] : 0u);
    }
}

void cDrawnBikes::SetDrawn(bool drawn)
{
    for (const auto& bike : mBikes)
        bike->SetDrawn(drawn);
}
