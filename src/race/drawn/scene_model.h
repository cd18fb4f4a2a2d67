#pragma once
// A drawn model of the race scene standing on its own (the sky, a trackside object): a model instance
// with its scene objects, in "main", in "shadowcaster" when the model casts shadows, and in
// "reflection_track" when it is seen in the track's reflection, else in "reflection_other" when it is
// seen in other reflections.
#include "core/maths/matrix43.h"

#include <memory>
#include <string>
#include <vector>

namespace Model
{
class cModelInstanceFile;
}
namespace Scene
{
class cSceneObject;
}

class cSceneModel
{
public:
    /// The model at the path, without its extension.
    explicit cSceneModel(const std::string& path);
    /// Leaves the scene managers.
    ~cSceneModel();
    cSceneModel(const cSceneModel&) = delete;
    cSceneModel& operator=(const cSceneModel&) = delete;

    /// Places the model and tells the managers it moved.
    void SetTransform(const Matrix43& frame);
    /// Whether the model is drawn in any of its lists.
    void SetDrawn(bool drawn);

    Model::cModelInstanceFile& Instance() const { return *mInstance; }
    /// The managers the model joined, by name, in the order above.
    std::vector<std::string> Lists() const;

private:
    std::unique_ptr<Model::cModelInstanceFile> mInstance;
    std::vector<std::unique_ptr<Scene::cSceneObject>> mObjects;
};
