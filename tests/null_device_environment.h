#pragma once
// A test program whose tests read pictures into device textures includes this once: the whole program then
// runs on the null device with the primitive batch set up.

#include "render/render_test_support.h"

#include "render/legacy/legacy_texture.h"
#include "render/legacy/primitive_batch.h"

#include <gtest/gtest.h>

namespace NullDevice
{
class cEnvironment : public ::testing::Environment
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

inline const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new cEnvironment);
} // namespace NullDevice
