#include "fx/particles/particle_scene.h"

#include "fx/particles/particle_manager.h"

#include "render/texture/texture_manager.h"

namespace
{
struct sPoolModel
{
    eParticlePool mPool;
    const char* mModel;
    const char* mShader; ///< Also the bucket it is drawn from
    const char* mTexture;
    eParticleVertex mVertex;
    const char* mDebugName;
};

constexpr sPoolModel kPoolModels[] = {
    {eParticlePool::Faceme, "smoke", "smoke", "Dust", eParticleVertex::Faceme, "smoke"},
    {eParticlePool::Skidmark0, "skidmark1", "skidmark", "SkidTarmac", eParticleVertex::Skidmark, "skidmark"},
    {eParticlePool::Skidmark1, "skidmark2", "skidmark", "SkidTarmac", eParticleVertex::Skidmark, "skidmark"},
    {eParticlePool::Skidmark2, "skidmark3", "skidmark", "SkidTarmac", eParticleVertex::Skidmark, "skidmark"},
    {eParticlePool::Skidmark3, "skidmark4", "skidmark", "SkidTarmac", eParticleVertex::Skidmark, "skidmark"},
    {eParticlePool::GrassBit, "smoke", "alpha", "GrassBit", eParticleVertex::GrassBit, "grass"},
    {eParticlePool::Spark, "sparkmodel", "particles", "rain", eParticleVertex::Spark, "sparks"},
    {eParticlePool::Glow, "sunglowmodel", "particles", "particleglow", eParticleVertex::Glow, "ParticleGlow"},
    {eParticlePool::SparkGlow, "sparkglowmodel", "particles", "particletex", eParticleVertex::Skidmark, "SparkGlow"},
    {eParticlePool::Rain, "rainmodel", "particles", "rain", eParticleVertex::Spark, "rain"},
};
} // namespace

cParticleScene::cParticleScene(cParticleManager& manager) : mManager(manager)
{
    mTextures = std::make_unique<Pigmo2::cGenericTextureManager>(kTextureFile);
    for (const sPoolModel& row : kPoolModels)
    {
        cParticle* pool = manager.Pool(row.mPool);
        if (!pool)
            continue;
        const Pigmo2::cTexture* texture = mTextures->FindByName(row.mTexture);
        mModels.push_back(std::make_unique<cParticleModel>(row.mModel, row.mShader, texture, row.mVertex));
        pool->SetModel(mModels.back().get());
        mInstances.push_back(std::make_unique<cParticleInstance>(*mModels.back(), row.mDebugName));
    }
}

cParticleScene::~cParticleScene()
{
    mInstances.clear();
    for (const sPoolModel& row : kPoolModels)
        if (cParticle* pool = mManager.Pool(row.mPool))
            pool->SetModel(nullptr);
    mModels.clear();
}
