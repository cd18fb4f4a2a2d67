#include "render/shader/uv_animation.h"

#include "render/shader/global_shader_registers.h"

#include "core/maths/vector4.h"

namespace Pigmo2
{

cUVAnimation::cUVAnimation()
{
    if (cGlobalShaderRegisters* globals = GlobalShaderRegisters())
        mValue = globals->FindConstant("anim_frame_count");
    Write();
}

void cUVAnimation::Update()
{
    if (!mPaused)
        mFrame += 1.0f;
    Write();
}

void cUVAnimation::Reset()
{
    mFrame = 0.0f;
    Write();
}

void cUVAnimation::Write()
{
    if (mValue)
        mValue->SetVector4(Vector4(mFrame, 0.0f, 0.0f, 1.0f));
}

} // namespace Pigmo2
