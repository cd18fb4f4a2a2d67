#include "race/moving_assets/drawn/drawn_moving_assets.h"

#include "race/moving_assets/moving_assets.h"
#include "render/model/model_instance.h"
#include "storage/files/handles.h"
#include "tweak/tweak_tree.h"

bool& MovingAssetsRecalcBoundingGeom()
{
    static bool recalc = true;
    // A plain node of the remote tweak tree, not a settings variable.
    static const bool registered = TweakVar::RegisterBool("MovingAssets/RecalcBoundingGeom", &recalc) != nullptr;
    (void)registered;
    return recalc;
}

std::string cDrawnMovingAssets::ModelPath(const std::string& model)
{
    return "track_archive|movers/" + model;
}

void cDrawnMovingAssets::Create(const cMovingAssetsManager& assets)
{
    mModels.clear();
    MovingAssetsRecalcBoundingGeom();
    for (size_t i = 0; i < assets.Count(); ++i)
    {
        const cMovingAssetInstance& instance = assets.Instance(i);
        if (!instance.Active())
            continue;
        const std::string path = ModelPath(assets.Assets()[size_t(instance.AssetIndex())].mModel);
        if (!VesProbe((path + ".caff").c_str()))
            continue;
        mModels.push_back({i, std::make_unique<cSceneModel>(path)});
    }
    Update(assets);
}

void cDrawnMovingAssets::Update(const cMovingAssetsManager& assets)
{
    const bool recalc = MovingAssetsRecalcBoundingGeom();
    for (const sDrawnAsset& drawn : mModels)
    {
        // The race may have cleared its assets before its drawing goes.
        if (drawn.mInstance >= assets.Count())
            continue;
        const Matrix43 frame = assets.Instance(drawn.mInstance).Transform();
        if (recalc)
            drawn.mModel->SetTransform(frame);
        else
        {
            Model::cModelInstanceFile& model = drawn.mModel->Instance();
            model.SetWorldMatrix(frame);
            model.cModelInstanceBase::SetTransform(0.0f);
        }
    }
}
