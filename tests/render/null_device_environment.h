#pragma once
// A test program whose code reads pictures into device textures and draws through the 2D batch runs on the
// null device, started once for the whole program.

#include "render_test_support.h"

#include "render/legacy/legacy_texture.h"
#include "render/legacy/primitive_batch.h"

namespace RenderTest
{

class cNullDeviceEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        mRenderer = std::make_unique<cRendererScope>(false);
        ASSERT_TRUE(mRenderer->Up());
        CheckTextureLoadFormats();
        InitPrimitiveBatch();
    }
    void TearDown() override
    {
        FreePrimitiveBatch();
        mRenderer.reset();
    }

private:
    std::unique_ptr<cRendererScope> mRenderer;
};

} // namespace RenderTest
