#pragma once
// The scenery's shadows on the race's bikes and riders, and the clouds' shadow moving over everything.
// Each drawn frame a bike and its rider take the track's static shadow regions that hold them (at most
// two) as the environment shadows of their render environments; the cloud shadow moves on by the race
// frames gone by since the last drawn frame, so that it stands still while the race is paused and moves
// alike however often frames are drawn.
#include "render/lighting/env_lighting_binding.h"

#include <cstdint>
#include <memory>
#include <vector>

struct sRaceDrawing;

namespace Model
{
class cModelInstanceBase;
}
namespace Pigmo2
{
class cStaticShadowManager;
class cTextureManager;
} // namespace Pigmo2

class cRaceStaticShadows
{
public:
    /// Binds the environments of every loaded bike part and rider; the drawing must outlive this object.
    explicit cRaceStaticShadows(const sRaceDrawing& drawing);

    /// Once per drawn frame, after the bikes and riders are placed; frame is the race frame.
    void Place(int32_t frame);

    /// Objects that stood in at least one region at the last Place.
    uint32_t Shaded() const { return mShaded; }

private:
    struct sObject
    {
        Model::cModelInstanceBase* mInstance = nullptr;
        Model::cModelInstanceBase* mAnchor = nullptr; ///< Whose position is looked up: a bike's body
        std::unique_ptr<cEnvLightingBinding> mBinding;
    };
    void Add(Model::cModelInstanceBase& instance, Model::cModelInstanceBase& anchor);

    const Pigmo2::cStaticShadowManager* mRegions = nullptr;
    const Pigmo2::cTextureManager* mTextures = nullptr;
    std::vector<sObject> mObjects;
    int32_t mLastFrame = 0;
    bool mStarted = false;
    uint32_t mShaded = 0;
};
