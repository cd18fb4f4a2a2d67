#pragma once
// What a loaded track draws of the particle pools: a model and an instance in "main" for each drawn pool,
// with the textures of "fx/particles.textures". Made with the race's drawing; its end unbinds the models
// from the pools before they go.
#include "fx/particles/particle_model.h"

#include <memory>
#include <vector>

namespace Pigmo2
{
class cTextureManager;
}
class cParticleManager;

class cParticleScene
{
public:
    static constexpr const char* kTextureFile = "fx/particles";

    explicit cParticleScene(cParticleManager& manager);
    ~cParticleScene();
    cParticleScene(const cParticleScene&) = delete;
    cParticleScene& operator=(const cParticleScene&) = delete;

    size_t ModelCount() const { return mModels.size(); }
    const cParticleModel& Model(size_t i) const { return *mModels[i]; }

private:
    cParticleManager& mManager;
    std::unique_ptr<Pigmo2::cTextureManager> mTextures;
    std::vector<std::unique_ptr<cParticleModel>> mModels;
    std::vector<std::unique_ptr<cParticleInstance>> mInstances;
};
