#pragma once
// A fixture for menu drawings read back from Mesa's software renderer: the 2D batch begun in menu space
// (0..1 across, 0..0.75 down) with blending and no culling, over the clear colour.

#include "../render/legacy/legacy_pixel_test.h"

#include "frontend/draw/menu_space.h"
#include "frontend/draw/ui_batch.h"

#include "render/legacy/legacy_render_states.h"
#include "render/legacy/primitive_batch.h"

namespace RenderTest
{
template <uint32_t Width, uint32_t Height>
class tMenuPixelTest : public tLegacyPixelTest<Width, Height>
{
protected:
    explicit tMenuPixelTest(uint32_t clearColour) { this->mClearColour = clearColour; }

    void SetUp() override
    {
        tLegacyPixelTest<Width, Height>::SetUp();
        if (!this->mDevice || this->IsSkipped() || this->HasFatalFailure())
            return;
        UIBatch::Reset();
        UIBatch::Begin2D();
        SetRenderStateFlags(LegacyFlags::kNoCull | 1u << LegacyFlags::kDepthShift | 1u << LegacyFlags::kBlendShift,
                            0xFFFFFFFFu);
    }
    void TearDown() override
    {
        tLegacyPixelTest<Width, Height>::TearDown();
        if (this->mDevice)
            FreePrimitiveBatch();
    }
    /// Ends the batch, reads the picture back and keeps it under name.
    sPixels DrawnPixels(const char* name)
    {
        UIBatch::End();
        FlushPrimitiveBatch();
        sPixels pixels = ReadBack(*this->mDevice);
        SavePicture(pixels, name);
        return pixels;
    }
    /// The pixel under a menu-space point.
    static uint32_t At(const sPixels& pixels, float x, float y)
    {
        return pixels.At(uint32_t(x * Width), uint32_t(y / 0.75f * Height));
    }
};
} // namespace RenderTest
