#include "render/skinning/model_instance_file_kv.h"

#include "render/model/model_file.h"

namespace Pigmo2
{

cModelInstanceFileKv::cModelInstanceFileKv(std::string_view name, std::unique_ptr<cLocalRenderEnv> env,
                                           cTextureManager* textures, cMaterialComboManager* materials,
                                           float boundsMargin, bool privateCopy)
    : Model::cModelInstanceFile(name, std::move(env), textures, materials, false, privateCopy), mName(name),
      mMargin(boundsMargin)
{
}

cModelInstanceFileKv::cModelInstanceFileKv(const Model::cModelFile& source, std::unique_ptr<cLocalRenderEnv> env,
                                           cTextureManager* textures, cMaterialComboManager* materials,
                                           float boundsMargin)
    : Model::cModelInstanceFile(source, std::move(env), textures, materials), mName(source.Name()),
      mMargin(boundsMargin)
{
}

void cModelInstanceFileKv::SetTransform(float timeStep)
{
    Model::cModelInstanceFile::SetTransform(timeStep);
    Box3 local = GetLocalBox();
    const Vector3 margin(mMargin, mMargin, mMargin);
    local.mMin -= margin;
    local.mMax += margin;
    mWorldBox = Model::TransformBox(local, WorldMatrix());
    mWorldSphere = Model::TransformSphere(GetLocalSphere(), WorldMatrix());
    mWorldSphere.mRadius += mMargin;
}

void cModelInstanceFileKv::Submit(uint32_t exclusionMask)
{
    if (mShown)
        Model::cModelInstanceFile::Submit(exclusionMask);
}

} // namespace Pigmo2
