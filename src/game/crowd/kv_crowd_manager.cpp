#include "game/crowd/kv_crowd_manager.h"

#include "anim/crowd/character_asset_database.h"
#include "anim/crowd/character_imposter_manager.h"
#include "anim/crowd/character_resources.h"
#include "anim/crowd/crowd_batcher.h"
#include "anim/crowd/crowd_frame.h"
#include "anim/crowd/crowd_vertex.h"
#include "game/crowd/crowd_render_envs.h"
#include "game/crowd/crowd_tuning.h"
#include "game/flow/game_flags.h"
#include "game/settings/game_settings.h"
#include "render/model/model_file.h"
#include "render/model/model_instance_list.h"
#include "render/scene/scene_manager.h"
#include "render/scene/scene_manager_directory.h"
#include "render/scene/scene_object.h"
#include "render/shader/material_combo_manager.h"
#include "render/skinning/model_instance_file_kv.h"
#include "render/skinning/renderable_anim.h"
#include "render/texture/texture_manager.h"

#include "core/debug_output.h"
#include "storage/files/handles.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace
{
using SkinnedModel::cCharacterAssetDatabase;
using SkinnedModel::gCrowdSettings;

constexpr const char* kAssetDatabase = "crowds/crowd_asset_db.xml";
constexpr const char* kPeopleBase = "crowds/person";
/// Weather flags of the outfits: the sun hat, a flag and a camera held in the hands, the umbrella.
constexpr uint32_t kSunOnly = 0x8, kHeldFlag = 0x20, kUmbrella = 0x40, kHeldCamera = 0x800;
/// The batch stand-in must never be culled: it draws everybody.
constexpr float kBatchBoundsMargin = 1.0e6f;
/// The marshals wear the orange crew outfit.
constexpr int32_t kMarshalCrewOutfit = 6;
constexpr int32_t kMarshalPlacement = 0, kCrewPlacement = 1;

cKvCrowdManager* gManager = nullptr;

/// The atlas holds 64 slots both ways it is laid out: 128-texel tiles of one facing angle, and 64-texel tiles
/// of four in replays. The last slot is the marshals'.
constexpr int32_t kMaxImposterSlots = 64;
constexpr int32_t kAtlasSide = 1024;
constexpr int32_t kImposterQuads = 6000;
/// Front, half right, half left and back (radians).
constexpr std::array<float, 4> kFacingAngles = {0.0f, 0.5759587f, -0.5759587f, 3.1415927f};
/// The tile camera's field of view; it frames the quad's 2.8 m square standing on the model's origin.
constexpr float kTileFieldOfView = 0.34906585f;

bool InWindow(float d, float from, float to)
{
    // A window whose start lies after its end wraps past the line.
    return from <= to ? (from <= d && d <= to) : (d >= from || d <= to);
}

eCrowdMood MoodOf(eExcitement state)
{
    switch (state)
    {
    case eExcitement::Approaching: return eCrowdMood::Approaching;
    case eExcitement::Leaving: return eCrowdMood::Leaving;
    case eExcitement::Crash: return eCrowdMood::Crash;
    default: return eCrowdMood::Calm;
    }
}

const char* SlotName(int32_t slot)
{
    static constexpr const char* kNames[] = {"calm",    "grid",  "after the race", "approaching",
                                             "leaving", "crash", "marshal",        "crew"};
    return slot >= 0 && slot < int32_t(std::size(kNames)) ? kNames[slot] : "none";
}

template <typename F>
void ForEachMember(Crowd::cCrowdManager& m, F&& f)
{
    for (int32_t g = 0; g < m.GroupCount(); ++g)
        for (int32_t i = 0; i < m.Group(g).MemberCount(); ++i)
            if (SkinnedModel::cAnimatedCharacter* member = m.Group(g).Member(i))
                f(static_cast<cKvCrowdInstance&>(*member));
}
} // namespace

bool LoadCrowdAssetDatabase()
{
    cCharacterAssetDatabase& db = cCharacterAssetDatabase::Get();
    return db.IsLoaded() || db.Load(kAssetDatabase);
}

eExcitement NextExcitement(eExcitement state, float g, float w, const sCrowdRaceView& race)
{
    float lo = g - w, hi = g + w;
    if (lo < 0.0f)
        lo += 1.0f;
    if (hi > 1.0f)
        hi -= 1.0f;
    int32_t approaching = 0, leaving = 0, crashed = 0;
    for (int32_t i = 0; i < race.mBikeCount && i < sCrowdRaceView::kMaxBikes; ++i)
    {
        const sCrowdRaceView::sBike& bike = race.mBikes[size_t(i)];
        const bool coming = InWindow(bike.mLapFraction, lo, g);
        const bool going = !coming && InWindow(bike.mLapFraction, g, hi);
        approaching += coming;
        leaving += going;
        crashed += (coming || going) && bike.mCrashed;
    }
    if (approaching == 0 && leaving == 0)
        state = eExcitement::Calm;
    else if (crashed >= 1)
        state = eExcitement::Crash;
    else if (state == eExcitement::Crash)
        state = leaving < approaching ? eExcitement::Approaching : eExcitement::Leaving;
    if (state == eExcitement::Calm && approaching >= 1)
        state = eExcitement::Approaching;
    else if (state == eExcitement::Approaching && approaching < leaving)
        state = eExcitement::Leaving;
    else if (state == eExcitement::Leaving && leaving < approaching)
        state = eExcitement::Approaching;
    return state;
}

cKvCrowdInstance::cKvCrowdInstance(std::span<const SkinnedModel::sLodParts> lods, const Vetrin::cSkeleton* skeleton,
                                   uint32_t partMask, std::span<const int32_t> tiles,
                                   const SkinnedModel::cTextureInfo* info,
                                   SkinnedModel::cAnimatedCharacterRenderEnv* env, int32_t outfit, int32_t placement,
                                   bool sharedEnv)
    : SkinnedModel::cAnimatedCharacter(lods, skeleton, partMask, tiles, info, env, sharedEnv), mOutfit(outfit),
      mPlacement(placement), mOutfitParts(partMask)
{
}

std::unique_ptr<SkinnedModel::cAnimatedCharacter> cKvCrowdGroup::CreateMember(const Crowd::sMemberRecord& record)
{
    cKvCrowdManager* manager = cKvCrowdManager::Get();
    cCharacterAssetDatabase& db = cCharacterAssetDatabase::Get();
    if (!manager || !db.IsLoaded())
        return nullptr;
    int32_t outfit = record.mOutfit;
    const cCharacterAssetDatabase::sOutfit* look = nullptr;
    if (record.mPlacement == kMarshalPlacement && outfit < 0)
        look = db.GetOutfit(kMarshalCrewOutfit, true);
    if (!look)
    {
        if (outfit < 0 || outfit >= db.OutfitCount())
            outfit = db.ChooseOutfit(record.mPlacement);
        // Dressed as the exemplar of its imposter slot, so the far picture shows the same clothes.
        outfit = manager->WornOutfit(outfit);
        look = db.GetOutfit(outfit, false);
    }
    if (!look)
        return nullptr;
    const int32_t lods = std::max(1, std::min(db.ModelCount(), 2));
    auto member = std::make_unique<cKvCrowdInstance>(
        std::span(manager->LodParts().data(), size_t(lods)),
        SkinnedModel::cCharacterResources::Get().GetSkeleton(db.Model(0).mSkeleton.c_str()), look->mParts,
        std::span(look->mTiles.data(), size_t(db.QuadrantCount())), db.TextureInfo(), manager->SharedEnv(), outfit,
        record.mPlacement);
    member->mLodDistance = gCrowdTuning.mHighLodDistance.Value();
    const bool marshal = look == db.GetOutfit(kMarshalCrewOutfit, true);
    member->mImposterSlot = manager->ImposterSlotOf(marshal ? kMarshalCrewOutfit : outfit, marshal);
    return member;
}

int32_t cKvCrowdManager::ImposterSlotOf(int32_t outfit, bool crew) const
{
    // Without the atlas the far people are the batcher's flat figures, which know crews by their own slots.
    if (mImposterSlots <= 1 || mSlotTable.IsEmpty())
        return crew ? SkinnedModel::cCrowdBatcher::kCrewSlot + outfit : outfit;
    return mSlotTable.SlotOf(outfit, crew);
}

int32_t cKvCrowdManager::WornOutfit(int32_t outfit) const
{
    return mSlotTable.IsEmpty() ? outfit : mSlotTable.Worn(outfit);
}

void cKvImposterGroup::SetInstance(int32_t index, const Matrix43& frame, int32_t outfit, int32_t placement)
{
    if (outfit < 0)
        outfit = cCharacterAssetDatabase::Get().ChooseOutfit(placement);
    const cKvCrowdManager* manager = cKvCrowdManager::Get();
    Crowd::cImposterGroup::SetInstance(index, frame, manager ? manager->ImposterSlotOf(outfit, false) : outfit,
                                       placement);
}

cKvCrowdManager::cKvCrowdManager()
{
    gManager = this;
}

cKvCrowdManager::~cKvCrowdManager()
{
    Unload();
    if (gManager == this)
        gManager = nullptr;
}

cKvCrowdManager* cKvCrowdManager::Get()
{
    return gManager;
}

std::unique_ptr<Crowd::cCrowdGroup> cKvCrowdManager::CreateCrowdGroup()
{
    return std::make_unique<cKvCrowdGroup>();
}

std::unique_ptr<Crowd::cImposterGroup> cKvCrowdManager::CreateImposterGroup()
{
    return std::make_unique<cKvImposterGroup>();
}

bool cKvCrowdManager::Fail(const std::string& file)
{
    mFailedFile = file;
    std::printf("Crowd: cannot use '%s'; the race runs without a crowd\n", file.c_str());
    DebugPrintf("Crowd: cannot use '%s'; the race runs without a crowd\n", file.c_str());
    Unload();
    return false;
}

bool cKvCrowdManager::LoadCurrentTrack(const std::vector<float>& groupTrackPositions)
{
    if (!LoadCrowd(mTrackName.c_str()))
        return false;
    SetGroupTrackPositions(groupTrackPositions);
    return true;
}

bool cKvCrowdManager::LoadAnimationConfig(const char* name)
{
    const std::string path = std::string("crowds/animations/") + name + ".xml";
    if (!VesProbe(path.c_str()))
        return false;
    return Crowd::cCrowdManager::LoadAnimationConfig(path.c_str());
}

void cKvCrowdManager::AdaptOutfitsToWeather(bool rainy)
{
    cCharacterAssetDatabase& db = cCharacterAssetDatabase::Get();
    for (int32_t i = 0; i < db.OutfitCount(); ++i)
    {
        cCharacterAssetDatabase::sOutfit& o = *db.MutableOutfit(i);
        if (rainy)
        {
            o.mParts &= ~kSunOnly;
            // An umbrella leaves no hand for a flag or a camera.
            if (o.mParts & kUmbrella)
                o.mParts &= ~(kHeldCamera | kHeldFlag | kSunOnly);
        }
        else
            o.mParts &= ~kUmbrella;
        if ((o.mParts & kHeldFlag) && (o.mParts & kHeldCamera))
            o.mParts &= ~kHeldCamera;
    }
}

bool cKvCrowdManager::LoadModels(std::string& failed)
{
    cCharacterAssetDatabase& db = cCharacterAssetDatabase::Get();
    mTextures = std::make_unique<Pigmo2::cTextureManager>(kPeopleBase, true);
    // A damaged picture file loads no pictures at all: the people would stand undressed.
    if (mTextures->Count() == 0)
    {
        failed = std::string(kPeopleBase) + ".textures";
        return false;
    }
    mMaterials = std::make_unique<Pigmo2::cMaterialComboManager>(kPeopleBase, mTextures.get());
    SkinnedModel::cRenderableAnim::SetMakeCpuRenderables(true);
    for (int32_t lod = 0; lod < db.ModelCount() && lod < 2; ++lod)
    {
        std::unique_ptr<cCrowdCpuRenderEnv> env = std::make_unique<cCrowdCpuRenderEnv>();
        if (lod == 0)
            mBatchEnv = env.get();
        mModels[size_t(lod)] = std::make_unique<Pigmo2::cModelInstanceFileKv>(
            db.Model(lod).mName, std::move(env), mTextures.get(), mMaterials.get(), kBatchBoundsMargin, true);
    }
    SkinnedModel::cRenderableAnim::SetMakeCpuRenderables(false);
    const auto elements = SkinnedModel::CrowdVertexElements();
    for (int32_t lod = 0; lod < db.ModelCount() && lod < 2; ++lod)
    {
        const Model::cModelFile* model = mModels[size_t(lod)] ? mModels[size_t(lod)]->ModelFile() : nullptr;
        failed = db.Model(lod).mName + ".caff";
        if (!model || int32_t(model->RenderableCount()) < db.PartCount())
            return false;
        SkinnedModel::sLodParts& parts = mLodParts[size_t(lod)];
        parts.mPartCount = db.PartCount();
        for (int32_t p = 0; p < db.PartCount(); ++p)
        {
            auto* renderable = dynamic_cast<SkinnedModel::cRenderableAnim*>(&model->Renderable(size_t(p)));
            SkinnedModel::cSkinnedVertexData* data = renderable ? renderable->SkinnedData() : nullptr;
            if (!data || !data->SetVertexFormat(elements, nullptr))
                return false;
            parts.mParts[size_t(p)] = data;
        }
        const Model::sSphere sphere = model->GetBoundingSphere();
        parts.mSphere = Vector4(sphere.mCentre.x, sphere.mCentre.y, sphere.mCentre.z, sphere.mRadius);
    }
    // The drawn model's parts take the batch's vertices.
    cVertexDeclarationCache* declarations = cVertexDeclarationCache::Get();
    const auto batch = SkinnedModel::CrowdBatchElements();
    const uint32_t strides[cVertexDeclaration::kStreams] = {sizeof(SkinnedModel::sBatchVertex)};
    cVertexDeclaration* declaration = declarations ? declarations->FindOrCreate(batch, strides) : nullptr;
    Model::cModelFile* drawn = mModels[0]->ModelFile();
    if (declaration)
        for (size_t e = 0; e < drawn->EntryCount(); ++e)
            for (const auto& item : drawn->Entry(e).mItems)
                item->SetVertexDeclaration(declaration);
    if (cModelInstanceList* list = cModelInstanceList::Get())
        list->Add(mModels[0].get());
    Scene::cSceneManagerDirectory* scenes = Scene::cSceneManagerDirectory::Get();
    if (Scene::cSceneManager* main = scenes ? scenes->Find("main") : nullptr)
    {
        mBatchObject = std::make_unique<Scene::cSceneObjectModelInstance>(main, mModels[0].get());
        main->Add(mBatchObject.get());
    }
    return true;
}

bool cKvCrowdManager::LoadCrowd(const char* folder)
{
    Unload();
    mFailedFile.clear();
    if (!gCrowdTuning.mEnableCrowd.Value())
        return false;
    const std::string smart = std::string("track_archive|") + folder + "/crowd_instances.smart";
    if (!VesProbe(smart.c_str()))
        return Fail(smart);
    mStarted = true;
    SkinnedModel::cCrowdBatcher::Get().Startup();
    if (!LoadAssetDatabase(kAssetDatabase))
        return Fail(kAssetDatabase);
    cCharacterAssetDatabase& db = cCharacterAssetDatabase::Get();
    AdaptOutfitsToWeather(std::string(folder).find("rainy") != std::string::npos);
    if (!LoadAnimationConfig("crowd_anim_clips"))
        return Fail("crowds/animations/crowd_anim_clips.xml");
    const Vetrin::cSkeleton* skeleton =
        SkinnedModel::cCharacterResources::Get().GetSkeleton(db.Model(0).mSkeleton.c_str());
    if (!skeleton)
        return Fail(db.Model(0).mSkeleton);
    if (!SkinnedModel::SharedAnimations().Init(skeleton, mClipRecords.data(), int32_t(mClipRecords.size())))
        return Fail(mClipRecords.empty() ? "crowds/animations/crowd_anim_clips.xml" : mClipRecords[0].mFilename);
    for (int32_t i = 0; i < int32_t(mClipRecords.size()); ++i)
        if (!SkinnedModel::SharedAnimations().Entry(i)->mAnimation.HasClip())
            return Fail(mClipRecords[size_t(i)].mFilename);
    const int32_t lastClip = int32_t(mClipRecords.size()) - 1;
    for (auto* v : {&gCrowdTuning.mClipSequence1, &gCrowdTuning.mClipSequence2, &gCrowdTuning.mClipSequence3,
                    &gCrowdTuning.mClipSequence4})
    {
        v->SetRange(-1, lastClip);
        v->SetClamped(v->Value());
    }
    // The model readers take a missing file for a broken installation; the crowd only goes without.
    std::vector<std::string> modelFiles = {std::string(kPeopleBase) + ".textures",
                                           std::string(kPeopleBase) + ".shaderinst"};
    for (int32_t lod = 0; lod < db.ModelCount() && lod < 2; ++lod)
        modelFiles.push_back(db.Model(lod).mName + ".caff");
    for (const std::string& file : modelFiles)
        if (!VesProbe(file.c_str()))
            return Fail(file);
    mSharedEnv = std::make_unique<cCrowdCpuRenderEnv>();
    mSharedEnv->SetShared(true);
    if (std::string failed; !LoadModels(failed))
        return Fail(failed);
    if (!SetUpImposters())
        DebugPrintf("Crowd: no imposter atlas; the far people are flat figures\n");
    if (!Crowd::cCrowdManager::LoadCrowd(smart.c_str()))
        return Fail(smart);
    if (GroupCount() == 0)
        return Fail(smart);
    gCrowdSettings.mMaxSkinned = gCrowdTuning.mMaxSkinned.Value();
    const auto start = [&](cKvCrowdInstance& member) {
        if (const SkinnedModel::cAnimClipSequence* prop = FindSequence(member.mOutfitParts & db.AnimPropMask()))
            member.SetClipSequence(prop, true);
        else
            SetClipSequence(eCrowdMood::Calm, member, true);
    };
    ForEachMember(*this, start);
    for (const auto& exemplar : mExemplars)
        start(*exemplar);
    SkinnedModel::cCrowdBatcher::Get().InitTypes(*Group(0).Member(0));
    SkinnedModel::cCrowdBatcher::Get().SetBatchMode(true);
    mCachedPhase = 0;
    mLoaded = true;
    int32_t people = 0;
    ForEachMember(*this, [&](cKvCrowdInstance&) { ++people; });
    DebugPrintf("Crowd: %d groups of %d people, %d imposter groups\n", int(GroupCount()), int(people),
                int(ImposterGroupCount()));
    return true;
}

bool cKvCrowdManager::SetUpImposters()
{
    using SkinnedModel::cCharacterImposterManager;
    cCharacterAssetDatabase& db = cCharacterAssetDatabase::Get();
    cCharacterImposterManager& imposters = cCharacterImposterManager::Get();
    Model::cModelFile* drawn = mModels[0] ? mModels[0]->ModelFile() : nullptr;
    if (!drawn || drawn->EntryCount() == 0 || drawn->Entry(0).mItems.empty() || db.OutfitCount() <= 0)
        return false;
    SkinnedModel::sImposterSetup setup;
    setup.mAtlasWidth = setup.mAtlasHeight = kAtlasSide;
    setup.mTileWidth = setup.mTileHeight = 1 << gCrowdTuning.mImposterTileSize.Value();
    setup.mRefreshCount = gCrowdTuning.mImposterRefresh.Value();
    setup.mFacingAngleCount = gCrowdTuning.mImposterFacingAngles.Value();
    setup.mFacingAngles = kFacingAngles;
    setup.mSlotCount = std::min(db.OutfitCount() + 1, kMaxImposterSlots);
    setup.mQuadCapacity = kImposterQuads;
    setup.mTileItem = drawn->Entry(0).mItems[0].get();
    imposters.mEnabled = true;
    if (!imposters.Init(setup))
    {
        imposters.mEnabled = false;
        return false;
    }
    mImposterSlots = setup.mSlotCount;
    mSlotTable.Build(db, mImposterSlots);
    // The camera frames the quad: 1.4 m either side of the model's origin and 2.8 m up from it.
    const float half = cCharacterImposterManager::kQuadHeight / 2.0f;
    const float radius = half * std::atan(kTileFieldOfView / 2.0f) / std::tan(kTileFieldOfView / 2.0f);
    imposters.SetupCamera(kTileFieldOfView, Vector4(-0.3f, half - 0.2f, 0.0f, radius));
    const Vetrin::cSkeleton* skeleton =
        SkinnedModel::cCharacterResources::Get().GetSkeleton(db.Model(0).mSkeleton.c_str());
    const int32_t lods = std::max(1, std::min(db.ModelCount(), 2));
    mExemplars.reserve(size_t(mImposterSlots));
    for (int32_t slot = 0; slot < mImposterSlots; ++slot)
    {
        const bool marshal = slot == mImposterSlots - 1;
        const int32_t outfit = marshal ? kMarshalCrewOutfit : mSlotTable.SlotOutfit(slot);
        const cCharacterAssetDatabase::sOutfit* look = db.GetOutfit(outfit, marshal);
        if (!look)
            continue;
        // Each exemplar is drawn with its own tile matrices, so it has an environment of its own.
        auto exemplar = std::make_unique<cKvCrowdInstance>(
            std::span(mLodParts.data(), size_t(lods)), skeleton, look->mParts,
            std::span(look->mTiles.data(), size_t(db.QuadrantCount())), db.TextureInfo(), new cCrowdCpuRenderEnv(),
            outfit, marshal ? kMarshalPlacement : db.FindPlacementOfOutfit(outfit), false);
        exemplar->mImposterSlot = slot;
        imposters.RegisterExemplar(exemplar.get());
        mExemplars.push_back(std::move(exemplar));
    }
    SkinnedModel::SetImposterSink(&imposters);
    gCrowdTuning.mEnableImposters.Set(true);
    return true;
}

void cKvCrowdManager::TuneImposters()
{
    SkinnedModel::cCharacterImposterManager& imposters = SkinnedModel::cCharacterImposterManager::Get();
    imposters.mEnabled = mImposterSlots > 0 && gCrowdTuning.mEnableImposters.Value();
    if (!imposters.mEnabled)
        return;
    imposters.mDebug = gCrowdTuning.mDebugImposters.Value();
    imposters.mGpuFaceMe = gCrowdTuning.mGpuFaceMe.Value();
    imposters.mMipLodBias = gCrowdTuning.mMipMapBias.Value();
    imposters.mFacingCamera = &mFacingCamera;
    const int32_t tile = 1 << gCrowdTuning.mImposterTileSize.Value();
    if (tile != imposters.TileWidth())
        imposters.ClearAtlasNextRefresh();
    imposters.SetTileSize(tile, tile);
    // Grey under the people's edges, where the filtering mixes in what the tile is cleared to.
    imposters.SetClearColour(0.35f, 0.33f, 0.3f);
    const bool worker = gCrowdTuning.mAllowSeparateThread.Value();
    imposters.SetFacingAngles(worker ? gCrowdTuning.mImposterRefresh.Value()
                                     : gCrowdTuning.mImposterRefreshSingle.Value(),
                              gCrowdTuning.mImposterFacingAngles.Value(), kFacingAngles.data());
}

void cKvCrowdManager::SetGroupTrackPositions(const std::vector<float>& positions)
{
    for (int32_t g = 0; g < GroupCount() && g < int32_t(positions.size()); ++g)
        static_cast<cKvCrowdGroup&>(Group(g)).mTrackPosition = positions[size_t(g)];
}

void cKvCrowdManager::Unload()
{
    mLoaded = false;
    // Nothing to release since the last unload: the process's end, when the batcher and the databases may
    // be gone already, then touches none of them.
    if (!mStarted)
        return;
    mStarted = false;
    Crowd::cCrowdManager::Unload();
    SkinnedModel::cCharacterImposterManager& imposters = SkinnedModel::cCharacterImposterManager::Get();
    imposters.Shutdown();
    imposters.mEnabled = false;
    imposters.mFacingCamera = nullptr;
    mExemplars.clear();
    mImposterSlots = 0;
    mSlotTable.Clear();
    if (mBatchObject)
    {
        if (Scene::cSceneManager* main = mBatchObject->Manager())
            main->Remove(mBatchObject.get());
        mBatchObject.reset();
    }
    if (mModels[0])
        if (cModelInstanceList* list = cModelInstanceList::Get())
            list->Remove(mModels[0].get());
    mLodParts = {};
    for (auto& model : mModels)
        model.reset();
    mBatchEnv = nullptr;
    mMaterials.reset();
    mTextures.reset();
    mSharedEnv.reset();
    SkinnedModel::SharedAnimations().Release();
    SkinnedModel::cCrowdBatcher::Get().Shutdown();
    cCharacterAssetDatabase::Get().Release();
    SkinnedModel::cCharacterResources::Get().ClearCaches();
    gCrowdTuning.mEnableImposters.Set(false);
}

const SkinnedModel::cAnimClipSequence* cKvCrowdManager::SequenceFor(eCrowdMood mood, int32_t placement)
{
    if (mood == eCrowdMood::Test)
        return &mTestSequence;
    int32_t slot = int32_t(mood);
    if (placement == kMarshalPlacement)
        slot = int32_t(eCrowdMood::Marshal);
    else if (placement == kCrewPlacement)
        slot = int32_t(eCrowdMood::Crew);
    const int32_t variants = int32_t(std::max(SequencesPerState(), 1u));
    const int32_t index = slot * variants + SkinnedModel::RandomRange(variants);
    // A configuration without that slot leaves the member on its sequence.
    return index < SequenceCount() ? &Sequence(index) : nullptr;
}

void cKvCrowdManager::SetClipSequence(eCrowdMood mood, cKvCrowdInstance& member, bool restart)
{
    if (member.mOutfitParts & cCharacterAssetDatabase::Get().AnimPropMask())
        return;
    member.SetClipSequence(SequenceFor(mood, member.mPlacement), restart);
}

void cKvCrowdManager::SetAllClipSequences(eCrowdMood mood)
{
    ForEachMember(*this, [&](cKvCrowdInstance& member) { SetClipSequence(mood, member, false); });
    // The far rows follow the race's phases too.
    for (const auto& exemplar : mExemplars)
        SetClipSequence(mood, *exemplar, false);
}

int32_t cKvCrowdManager::PlayedSlot(const cKvCrowdInstance& member)
{
    const SkinnedModel::cAnimClipSequence* played = member.ClipSequence();
    const int32_t variants = int32_t(std::max(SequencesPerState(), 1u));
    for (int32_t i = 0; played && i < SequenceCount() && i < int32_t(eCrowdMood::Test) * variants; ++i)
        if (played == &Sequence(i))
            return i / variants;
    return -1;
}

int32_t cKvCrowdManager::GroupPlayedSlot(int32_t g)
{
    Crowd::cCrowdGroup& group = Group(g);
    const uint32_t props = cCharacterAssetDatabase::Get().AnimPropMask();
    for (int32_t i = 0; i < group.MemberCount(); ++i)
    {
        const auto* member = static_cast<const cKvCrowdInstance*>(group.Member(i));
        if (member && !(member->mOutfitParts & props) && member->mPlacement != kMarshalPlacement &&
            member->mPlacement != kCrewPlacement)
            return PlayedSlot(*member);
    }
    return -1;
}

void cKvCrowdManager::ApplyRacePhase(int32_t phase)
{
    if (phase == mCachedPhase)
        return;
    const auto finished = [](int32_t p) { return p >= kRacePhaseLeaderFinished && p <= kRacePhaseAllFinished; };
    const bool wasFinished = finished(mCachedPhase);
    mCachedPhase = phase;
    if (gCrowdTuning.mClipSequenceEnable.Value())
        return;
    if (phase == kRacePhaseGrid)
        SetAllClipSequences(eCrowdMood::Grid);
    else if (phase == kRacePhaseRacing)
        SetAllClipSequences(eCrowdMood::Calm);
    // A race without a human still riding goes from racing straight past the leader's finish.
    else if (finished(phase) && !wasFinished)
        SetAllClipSequences(eCrowdMood::AfterRace);
    else
        return;
    DebugPrintf("Crowd: race phase %d, the stands play %s\n", int(phase), SlotName(GroupPlayedSlot(0)));
}

void cKvCrowdManager::UpdateExcitement(const sCrowdRaceView& race)
{
    const float window = gCrowdTuning.mActivationWindow.Value();
    for (int32_t g = 0; g < GroupCount(); ++g)
    {
        cKvCrowdGroup& group = static_cast<cKvCrowdGroup&>(Group(g));
        if (!group.VisibleInAnyView())
            continue;
        group.mPrevious = group.mState;
        group.mState = NextExcitement(group.mState, group.mTrackPosition, window, race);
        if (group.mState == group.mPrevious)
            continue;
        for (int32_t i = 0; i < group.MemberCount(); ++i)
            if (auto* member = static_cast<cKvCrowdInstance*>(group.Member(i)))
                SetClipSequence(MoodOf(group.mState), *member, false);
        DebugPrintf("Crowd: the group at %.3f of the lap plays %s\n", double(group.mTrackPosition),
                    SlotName(GroupPlayedSlot(g)));
    }
}

void cKvCrowdManager::RunFrame(const sCrowdRaceView& race)
{
    if (!mLoaded)
        return;
    SkinnedModel::cCrowdBatcher& batcher = SkinnedModel::cCrowdBatcher::Get();
    batcher.BeginFrame(race.mCamera.mPosition, race.mCamera.mOrientation.Row(0));
    ApplyRacePhase(race.mPhase);
    mFacingCamera = race.mCamera;
    cCameraView camera = race.mCamera;
    UpdateForCamera(camera, true, gCrowdTuning.mForceLowLod.Value());
    if (race.mPhase == kRacePhaseRacing && !gCrowdTuning.mClipSequenceEnable.Value())
        UpdateExcitement(race);
    UpdateVisible(race.mSeconds);
    SkinnedModel::cCharacterImposterManager::Get().UpdateExemplars(race.mSeconds);
    SkinnedModel::SharedAnimations().Advance(race.mSeconds);
    batcher.Build();
}

void cKvCrowdManager::FlipAll()
{
    // Practice and qualifying thin the crowd; street courses thin the skinned ones a little more.
    int32_t instanceSkip = 0, imposterSkip = 0;
    const eGameMode mode = gGameSettings.Mode();
    if (mode == eGameMode::Practice)
        instanceSkip = 2, imposterSkip = 8;
    else if (mode == eGameMode::KvQualify || mode == eGameMode::ExQualify)
        instanceSkip = 1, imposterSkip = 4;
    if (mode == eGameMode::ExRace || mode == eGameMode::ExQualify)
        ++instanceSkip;
    gCrowdTuning.mInstanceSkip.SetClamped(instanceSkip);
    gCrowdTuning.mImposterSkip.SetClamped(imposterSkip);
    const bool replay = (GameFlags & kGameFlagReplay) != 0;
    gCrowdTuning.mImposterTileSize.SetClamped(replay ? 6 : 7);
    gCrowdTuning.mImposterFacingAngles.SetClamped(replay ? 4 : 1);
    gCrowdTuning.mGpuFaceMe.Set(!replay);

    gCrowdSettings.mMaxVisible = gCrowdTuning.mMaxVisible.Value();
    gCrowdSettings.mMaxSkinned = gCrowdTuning.mMaxSkinned.Value();
    gCrowdSettings.mOutfitDropOut = gCrowdTuning.mOutfitDropOut.Value();
    gCrowdSettings.mScaleMin = gCrowdTuning.mScaleMin.Value();
    gCrowdSettings.mScaleRange = gCrowdTuning.mScaleMaxInc.Value();
    gCrowdSettings.mInstanceSkip = gCrowdTuning.mInstanceSkip.Value();
    gCrowdSettings.mImposterSkip = gCrowdTuning.mImposterSkip.Value();
    gCrowdSettings.mGroupLodDistance = gCrowdTuning.mGroupCullingDistance.Value();
    gCrowdSettings.mImposterCullDistance = gCrowdTuning.mGroupCullingDistance.Value();
    gCrowdSettings.mAnimTimeScale = gCrowdTuning.mAnimThrottle.Value();
    gCrowdSettings.mBatchQueue = gCrowdTuning.mBatching.Value();
    gCrowdSettings.mBatchRender = gCrowdTuning.mBatchRender.Value();

    // The test sequence: the first clip always plays; a cleared entry clears the ones after it.
    auto& s1 = gCrowdTuning.mClipSequence1;
    auto& s2 = gCrowdTuning.mClipSequence2;
    auto& s3 = gCrowdTuning.mClipSequence3;
    auto& s4 = gCrowdTuning.mClipSequence4;
    if (s1.Value() < 0)
    {
        s1.SetClamped(0);
        s2.SetClamped(-1);
        s3.SetClamped(-1);
        s4.SetClamped(-1);
    }
    if (s2.Value() < 0)
        s3.SetClamped(-1), s4.SetClamped(-1);
    if (s3.Value() < 0)
        s4.SetClamped(-1);
    const int32_t clips[4] = {s1.Value(), s2.Value(), s3.Value(), s4.Value()};
    mTestSequence.SetClips(clips);
    mTestSequence.mRandom = false;
    // The configuration's own transition clip, when it names one.
    mTestSequence.mTransitionClip = FindClip("transition");
    const bool testOn = gCrowdTuning.mClipSequenceEnable.Value();
    if (mLoaded && testOn != mTestSequenceWasOn)
        SetAllClipSequences(testOn ? eCrowdMood::Test : eCrowdMood::Calm);
    mTestSequenceWasOn = testOn;

    if (!mLoaded || !gCrowdTuning.mEnableCrowd.Value())
        return;
    SkinnedModel::AdvanceCrowdFrame();
    SkinnedModel::cCrowdBatcher& batcher = SkinnedModel::cCrowdBatcher::Get();
    batcher.Rotate();
    batcher.BeginDraw();
    TuneImposters();
    SkinnedModel::cCharacterImposterManager& imposters = SkinnedModel::cCharacterImposterManager::Get();
    imposters.Rotate();
    // The exemplars the job just built go into their tiles before the next frame draws the quads.
    imposters.RefreshAtlas();
    // The drawn vertices are relative to the camera of their frame: the stand-in puts them back.
    if (mModels[0])
    {
        Matrix43 frame;
        frame.SetIdentity();
        frame.mTranslation = batcher.DrawnCamera();
        mModels[0]->SetWorldMatrix(frame);
        mModels[0]->SetTransform(0.0f);
    }
}

int32_t cKvCrowdManager::DrawnMemberVertices() const
{
    return int32_t(SkinnedModel::cCrowdBatcher::Get().DrawnVertexCount());
}
