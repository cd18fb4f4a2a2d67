#pragma once
// The drawn moving assets: a model for each active instance ("track_archive|movers/MODEL"), with its
// scene objects in the main, shadow and reflection lists that the model asks for. Each drawn frame places
// the models at their instances' frames. While "MovingAssets/RecalcBoundingGeom" is on (it is at start)
// the models' bounds follow them and the scene lists hear that they moved; off, only the frames move.
#include "race/drawn/scene_model.h"

#include <memory>
#include <string>
#include <vector>

class cMovingAssetsManager;

class cDrawnMovingAssets
{
public:
    /// A model for each active instance whose asset's model exists; others move unseen.
    void Create(const cMovingAssetsManager& assets);
    /// Every model at its instance's frame.
    void Update(const cMovingAssetsManager& assets);
    void Clear() { mModels.clear(); }

    size_t Count() const { return mModels.size(); }
    const cSceneModel& Model(size_t i) const { return *mModels[i].mModel; }

    /// "track_archive|movers/" + model.
    static std::string ModelPath(const std::string& model);

private:
    struct sDrawnAsset
    {
        size_t mInstance = 0;
        std::unique_ptr<cSceneModel> mModel;
    };
    std::vector<sDrawnAsset> mModels;
};

/// "MovingAssets/RecalcBoundingGeom".
bool& MovingAssetsRecalcBoundingGeom();
