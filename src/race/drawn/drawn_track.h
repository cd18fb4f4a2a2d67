#pragma once
// The drawn side of the loaded track: its big model, whose render items become scene objects of the
// scene managers, and its sky dome, which stands round the camera. The files are "FOLDER.caff" and
// "FOLDER_sky.caff" (with their textures and materials) in the track's archive folder; in rain the
// "_rainy" model of each is used where the archive has one. The big model paints the grid of both
// directions; only the race's own becomes scene objects.
#include "core/maths/vector3.h"
#include "race/drawn/scene_model.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Model
{
class cBigModelInstanceFile;
} // namespace Model
namespace Scene
{
class cSceneObject;
}
namespace Pigmo2
{
class cTexture;
}
class cLoadedTrack;

/// The scene lists the track fills.
enum class eTrackSceneList
{
    Main,
    ShadowCaster,
    ReflectionTrack,
    ReflectionOther,
    Count
};

class cDrawnTrack
{
public:
    cDrawnTrack();
    /// Leaves the scene managers before the models go.
    ~cDrawnTrack();
    cDrawnTrack(const cDrawnTrack&) = delete;
    cDrawnTrack& operator=(const cDrawnTrack&) = delete;

    /// Loads the models of the track's folder and enters their scene objects into the managers of the
    /// scene-manager directory that exist. False, naming the model, when the big model cannot be read;
    /// a missing sky only leaves the sky out.
    bool Load(const cLoadedTrack& track, std::string& error);

    /// The sky dome follows the camera.
    void PlaceSky(const Vector3& camera);
    void SetSkyDrawn(bool drawn)
    {
        if (mSky)
            mSky->SetDrawn(drawn);
    }

    Model::cBigModelInstanceFile* Track() const { return mTrack.get(); }
    /// The cube of the track's sky, skyline and ground in its texture set, which the bikes' paint mirrors;
    /// null when the set has none.
    const Pigmo2::cTexture* SurroundingsCube() const;
    const cSceneModel* Sky() const { return mSky.get(); }
    /// Scene objects entered into a list.
    size_t ObjectCount(eTrackSceneList list) const;
    /// Of Main: the filterable and the deferred ones.
    size_t FilterableCount() const;
    size_t DeferredCount() const;

private:
    /// Every item but those whose renderable has a bit of leftOut (the other direction's grid).
    void AddTrackObjects(uint32_t leftOut);
    void Add(eTrackSceneList list, std::unique_ptr<Scene::cSceneObject> object);

    std::unique_ptr<Model::cBigModelInstanceFile> mTrack;
    std::unique_ptr<cSceneModel> mSky;
    std::vector<std::unique_ptr<Scene::cSceneObject>> mObjects[static_cast<size_t>(eTrackSceneList::Count)];
    uint32_t mShaderSet = 0; ///< The shader set the big model loaded, 0 for none
};

/// The model name of the track's folder ("track_archive|F/F" + suffix), in rain the "_rainy" one when
/// the archive has it.
std::string TrackModelName(const std::string& folder, const char* suffix, bool rainy);
