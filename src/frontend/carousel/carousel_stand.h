#pragma once
// The stand a menu bike stands on: a round plinth in the class archive beside the bike's parts ("F/stand"
// for the shape folder F), drawn with the shape's textures and materials. Its origin is the middle of its
// foot; the bike stands on its top.
#include "core/maths/matrix43.h"
#include "render/model/shared_models.h"

#include <memory>
#include <string>
#include <vector>

namespace Model
{
class cModelInstanceFile;
}
namespace Pigmo2
{
class cMaterialComboManager;
}
namespace Scene
{
class cSceneObject;
}

class cCarouselStand
{
public:
    /// Loads the stand of the shape folder into the main scene; Ok() is false, with the reason in the
    /// error, when it cannot be read. The shared models must outlive the stand.
    cCarouselStand(const std::string& shapeFolder, Model::cSharedModels& shared, std::string& error);
    ~cCarouselStand();
    cCarouselStand(const cCarouselStand&) = delete;
    cCarouselStand& operator=(const cCarouselStand&) = delete;

    bool Ok() const { return mInstance != nullptr; }
    /// Metres from the foot to the top, where the bike's wheels stand.
    float Height() const { return mHeight; }
    /// Stand space (its foot's middle at the origin, y up) to world.
    void Place(const Matrix43& frame);
    /// Whether the passes drawn next show the stand (it stays placed).
    void SetDrawn(bool drawn);

private:
    std::unique_ptr<Pigmo2::cMaterialComboManager> mMaterials;
    std::unique_ptr<Model::cModelInstanceFile> mInstance;
    std::vector<std::unique_ptr<Scene::cSceneObject>> mObjects;
    float mHeight = 0.0f;
};
