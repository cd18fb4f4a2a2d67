#pragma once
// The race's drawing of its camera views. The race draw calls BeginRaceViews once, DrawRaceSceneView for each
// view in order, then EndRaceViews; the HUD is drawn after that, straight onto the back buffer.
//
// A view draws the scene managers' objects: the real-time shadow maps of its casters, the track reflection,
// then the buckets of the main pass into its rectangle of the frame's scene target. EndRaceViews runs the
// post-processing chain from that target onto the back buffer (a plain copy when the chain is off).

#include <cstdint>

class cCameraView;

namespace Scene
{
struct cVisibilityFilter;
}

namespace DualResShadowMap
{
class cShadowMapPair;
}

/// A view's rectangle as fractions of the back buffer, from its top-left corner.
struct sViewRect
{
    float mLeft = 0.0f;
    float mTop = 0.0f;
    float mWidth = 1.0f;
    float mHeight = 1.0f;
};

/// Start of the race picture: the lighting registers (from the track's materials, or the defaults) are
/// published and the scene target is cleared to the sky's haze colour. While the race is paused the grass
/// and trees stop swaying.
void BeginRaceViews(bool paused);
/// Culls "main" (and the shadow and reflection managers) for camera as view viewIndex (0 to 3) and draws the
/// result into rect. The camera's matrices are recomputed here; its mViewIndex need not be set. The filter,
/// when given, leaves out of "main" what it says cannot be seen from the camera. "main" draws the table the
/// last frame culled and culls the next frame's with the camera manager's view viewIndex written this frame
/// (the camera drawn next), or with camera when none was.
void DrawRaceSceneView(uint32_t viewIndex, const cCameraView& camera, const sViewRect& rect,
                       const Scene::cVisibilityFilter* filter = nullptr);
/// Post-processing of the views drawn since BeginRaceViews onto the back buffer.
void EndRaceViews();

/// The shadow maps of a view (the race set-up's pair for that player, its iterators set), or null for none.
/// DrawRaceSceneView then draws the pair's maps for its camera, and the view's materials receive them.
void SetRaceViewShadows(uint32_t viewIndex, DualResShadowMap::cShadowMapPair* pair);

/// In rain (the track reflection manager enabled and set up), each view first draws the wet track's
/// reflection with its camera mirrored in the plane y = height (metres; 0 until set).
void SetRaceReflectionHeight(float height);

/// Whether the views draw the grass, bushes and face-me cards of the vegetation ("GraphicsDetail/Vegetation"
/// above 0 at race set-up); the trees stay.
void SetRaceVegetationShown(bool shown);

/// What the race's effects add to each view. The reflection hook, when set, draws the view's wet-track
/// reflection in place of the flat mirror above; the scene hook draws over the view's scene, in its
/// rectangle of the scene target, before post-processing. The reflection is drawn with the camera drawn now
/// and culled, for the next frame, with the camera written beside this frame's transforms.
struct sRaceViewHooks
{
    void (*mReflection)(uint32_t viewIndex, const cCameraView& camera, const cCameraView& cull) = nullptr;
    void (*mOverScene)(uint32_t viewIndex) = nullptr;
};
void SetRaceViewHooks(const sRaceViewHooks& hooks);
