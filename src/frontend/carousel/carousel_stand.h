#pragma once
// The stand a menu bike stands on: a round plinth in the class archive beside the bike's parts ("F/stand"
// for the shape folder F, or "F/stand_single" with its post for a single-sided swing arm), drawn with the
// shape's textures and materials. Its origin is the middle of its foot; the bike stands on its top.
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

struct BikeModelData;

/// The stand a bike model stands on: "stand_single", the single-sided stand with a post that holds the
/// rear axle, for a model whose stand is "single", else the round "stand".
const char* CarouselStandModel(const BikeModelData* model);
/// Metres the single-sided stand sits to the bike's left of the bike's middle, clear of the wheel it holds.
constexpr float kSingleSidedStandOffset = 0.025f;

class cCarouselStand
{
public:
    /// Loads the stand model of the shape folder into the main scene; Ok() is false, with the reason in the
    /// error, when it cannot be read. The shared models must outlive the stand.
    cCarouselStand(const std::string& shapeFolder, const char* model, Model::cSharedModels& shared, std::string& error);
    ~cCarouselStand();
    cCarouselStand(const cCarouselStand&) = delete;
    cCarouselStand& operator=(const cCarouselStand&) = delete;

    bool Ok() const { return mInstance != nullptr; }
    /// Metres from the foot to the top, where the bike's wheels stand.
    float Height() const { return mHeight; }
    /// Stand space (its foot's middle at the origin, y up) to world, frame being the bike's middle on the
    /// floor: a single-sided stand moves to the bike's left by its offset.
    void Place(const Matrix43& frame);
    /// Whether the passes drawn next show the stand (it stays placed).
    void SetDrawn(bool drawn);

private:
    std::unique_ptr<Pigmo2::cMaterialComboManager> mMaterials;
    std::unique_ptr<Model::cModelInstanceFile> mInstance;
    std::vector<std::unique_ptr<Scene::cSceneObject>> mObjects;
    float mHeight = 0.0f;
    float mLeft = 0.0f; ///< Metres to the bike's left
};
