#pragma once
// The drawn trackside objects: a model per cone or board that the race set out, standing where its body
// lies. The models are read once the objects are built; each drawn frame places them at the bodies' poses,
// so a knocked cone is seen tumbling and lying where it came to rest, and back in place after a reset.
#include "race/drawn/scene_model.h"

#include <memory>
#include <string>
#include <vector>

class cDrawnTrackObjects
{
public:
    /// A model for each object whose kind has one ("track_archive|instances/KIND.caff"); an object without
    /// a model is simulated but not drawn.
    void Create();
    /// Every model at its object's pose.
    void Update();
    /// The models made, in object order.
    size_t Count() const { return mModels.size(); }
    const cSceneModel& Model(size_t i) const { return *mModels[i].mModel; }

private:
    struct sDrawnObject
    {
        int mObject = 0; ///< Index in the race's track objects
        std::unique_ptr<cSceneModel> mModel;
    };
    std::vector<sDrawnObject> mModels;
};
