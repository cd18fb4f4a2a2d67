#pragma once
// The clock that animated materials read to scroll or flip their texture coordinates: the global register
// "anim_frame_count" holds (frame, 0, 0, 1), one frame more per drawn race frame.

#include "core/singleton.h"

namespace Pigmo2
{

class cShaderRegisterDataFloat;

class cUVAnimation : public Core::cSingleton<cUVAnimation>
{
public:
    cUVAnimation();
    virtual ~cUVAnimation() = default;

    void SetPaused(bool paused) { mPaused = paused; }
    /// Once per drawn race frame.
    void Update();
    void Reset();
    float Frame() const { return mFrame; }

private:
    void Write();

    cShaderRegisterDataFloat* mValue = nullptr;
    float mFrame = 0.0f;
    bool mPaused = false;
};

} // namespace Pigmo2
