#pragma once
// A model instance of the game's characters: a model file with its own environment (a cRiderRenderEnv for
// riders), a name, and a switch that hides it without leaving the scene. Its bounds are the model's rest
// bounds grown by a margin, since skinned limbs reach beyond where they rest. A private copy keeps its own
// materials, for instances of one model in different liveries.
#include "render/model/model_instance.h"

#include <memory>
#include <string>
#include <string_view>

namespace Pigmo2
{

class cModelInstanceFileKv : public Model::cModelInstanceFile
{
public:
    cModelInstanceFileKv(std::string_view name, std::unique_ptr<cLocalRenderEnv> env, cTextureManager* textures,
                         cMaterialComboManager* materials, float boundsMargin, bool privateCopy = false);
    /// An instance of its own copy of a loaded model in other materials, sharing the source's geometry.
    cModelInstanceFileKv(const Model::cModelFile& source, std::unique_ptr<cLocalRenderEnv> env,
                         cTextureManager* textures, cMaterialComboManager* materials, float boundsMargin);

    void SetTransform(float timeStep) override;
    /// Nothing while hidden.
    void Submit(uint32_t exclusionMask) override;
    Model::sSphere GetWorldSphere() const override { return mWorldSphere; }
    Box3 GetWorldBox() const override { return mWorldBox; }

    void Show(bool shown) { mShown = shown; }
    bool Shown() const { return mShown; }
    const std::string& Name() const { return mName; }

private:
    std::string mName;
    float mMargin;
    bool mShown = true;
    Model::sSphere mWorldSphere = Model::UnboundedSphere();
    Box3 mWorldBox = Model::UnboundedBox();
};

} // namespace Pigmo2
