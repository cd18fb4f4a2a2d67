// The map and HUD pages read their pictures into device textures, so these tests run on the null device.

#include "../render/render_test_support.h"

#include "render/legacy/legacy_texture.h"
#include "render/legacy/primitive_batch.h"

#include <gtest/gtest.h>

namespace
{
class cNullDeviceEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        mRenderer = std::make_unique<RenderTest::cRendererScope>(false);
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
    std::unique_ptr<RenderTest::cRendererScope> mRenderer;
};

const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new cNullDeviceEnvironment);
} // namespace
