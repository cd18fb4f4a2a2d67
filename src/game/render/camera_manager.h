#pragma once
// The camera manager: one view per registered race camera, rebuilt once per drawn frame. It keeps two camera
// sets; UpdateViews writes the current one and Flip, at the end of the frame, makes it the one that GetView
// reads, so the cameras are drawn with the same update's transforms as the bikes.

#include "game/render/race_view.h"

#include "core/maths/vector3.h"
#include "render/bucket/view.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Pigmo2
{

/// What the manager reads of a camera once per frame.
struct sViewCameraState
{
    int32_t mMode = 0;
    sViewRect mViewport;
    int32_t mSplit = 0; ///< Split-screen orientation of the viewport
    Vector3 mPosition;
    Vector3 mDirection{0.0f, 0.0f, 1.0f}; ///< Unit
    Vector3 mUp{0.0f, 1.0f, 0.0f};
    float mFieldOfView = 1.0f; ///< Horizontal, radians
    float mAspect = 4.0f / 3.0f;
    float mNear = 0.5f; ///< Metres
    float mFar = 2000.0f;
};

/// The race camera as the manager sees it; the game's race camera implements it.
class IViewCamera
{
public:
    virtual ~IViewCamera() = default;
    virtual void UpdateShakeAndClip() = 0;
    virtual void UpdateViewport() = 0;
    virtual sViewCameraState ViewState() const = 0;
};

class cCameraManager
{
public:
    static constexpr uint32_t kMaxViews = 4;
    static constexpr uint32_t kExtraBytes = 48;

    /// Becomes the global manager.
    cCameraManager();
    ~cCameraManager();
    cCameraManager(const cCameraManager&) = delete;
    cCameraManager& operator=(const cCameraManager&) = delete;
    static cCameraManager* Get();

    /// False, with a debug line, when kMaxViews cameras are registered. Not owned.
    bool AddCamera(IViewCamera* camera);
    /// Forgets every camera and its views (the race's objects go).
    void ReleaseRaceObjects();
    /// Once per drawn frame: each camera's shake and viewport, then its view in the current set.
    void UpdateViews();
    /// The set that UpdateViews wrote becomes the drawn one.
    void Flip()
    {
        mCurrent ^= 1;
        mUpdateWritten = false;
    }
    /// Whether UpdateViews wrote the update set since the last flip.
    bool UpdateSetWritten() const { return mUpdateWritten; }

    uint32_t ViewCount() const { return uint32_t(mSets[mCurrent ^ 1].mViews.size()); }
    /// The drawn set's view n, or null.
    cView* GetView(uint32_t n);
    /// The view n of the set UpdateViews writes, or null.
    cView* GetUpdateView(uint32_t n);
    /// The 48 zeroed bytes kept beside view n of the drawn set, or null.
    uint8_t* GetViewExtra(uint32_t n);
    /// The drawn set's state of view n's camera (mode, viewport), or null.
    const sViewCameraState* GetViewState(uint32_t n) const;

private:
    struct sSet
    {
        std::vector<cView> mViews;
        std::vector<std::array<uint8_t, kExtraBytes>> mExtras;
        std::vector<sViewCameraState> mStates;
    };
    void Resize(sSet& set, size_t count);

    std::vector<IViewCamera*> mCameras;
    std::array<sSet, 2> mSets;
    uint32_t mCurrent = 0;
    bool mUpdateWritten = false;
};

} // namespace Pigmo2
