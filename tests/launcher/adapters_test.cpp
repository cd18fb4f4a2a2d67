#include "launcher/adapters.h"
#include "launcher/controller_window.h"
#include "launcher/graphics_settings.h"
#include "launcher/launcher_config.h"
#include "launcher/null_heap.h"

#include <gtest/gtest.h>

namespace
{

sResolution Mode(int width, int height, std::vector<int> rates = {60})
{
    sResolution r;
    r.mWidth = width;
    r.mHeight = height;
    r.mRefreshRates = rates;
    sDisplayFormatInfo format;
    format.mFormat = eDisplayFormat::X8R8G8B8;
    format.mDepthFormats = {eDepthFormat::D24S8, eDepthFormat::D24X8, eDepthFormat::D16};
    format.mMultisamples = {0, 2, 4};
    r.mFormats = {format};
    return r;
}

sAdapterInfo Adapter(int score)
{
    sAdapterInfo a;
    a.mScore = score;
    a.mResolutions = {Mode(800, 600), Mode(1024, 768, {60, 75}), Mode(1280, 1024), Mode(1920, 1080)};
    sAdapterCaps& c = a.mCaps;
    c.mHardwareTnl = c.mVertexShaders = c.mPixelShaders = c.mPixelShader2 = c.mNonPowerOfTwo = true;
    c.mRetrace = c.mImmediate = c.mLinearMip = c.mAutoMipmap = c.mLargeTextures = true;
    c.mAnisotropicMin = c.mAnisotropicMag = true;
    c.mSimultaneousTextures = 4;
    return a;
}

TEST(AdaptersTest, ScoreDrivesTheDefaults)
{
    sAdapterCaps caps = Adapter(0).mCaps;
    EXPECT_EQ(ScoreAdapter(caps, 1920, 3000.0f), 16); // 2 + 4 + 4 + 6
    EXPECT_EQ(ScoreAdapter(caps, 1024, 1000.0f), 11); // 1 + 4 + 4 + 2
    EXPECT_EQ(ScoreAdapter(caps, 800, 0.0f), 8);
    caps.mHighEndPixelShader = true;
    EXPECT_EQ(ScoreAdapter(caps, 1920, 3000.0f), 42);
    EXPECT_EQ(ScoreAdapter(caps, 1024, 1000.0f), 11); // below 16 the shader does not count

    const struct
    {
        int mScore;
        int mWidth;
        int mHeight;
        int mLevel;
    } cases[] = {{15, 1024, 768, 90}, {16, 1280, 1024, 90}, {42, 1280, 1024, 100}, {8, 800, 600, 50}};
    for (const auto& c : cases)
    {
        sGraphicsSettings s;
        SetDefaultGraphicsSettings(s, Adapter(c.mScore), 2000.0f);
        EXPECT_EQ(s.mWidth.mValue, c.mWidth) << c.mScore;
        EXPECT_EQ(s.mHeight.mValue, c.mHeight) << c.mScore;
        EXPECT_EQ(s.mDetailLevel.mValue, c.mLevel) << c.mScore;
    }
    // A score of 5 asks for 640 x 480, which this adapter lacks: the nearest, 800 x 600, is taken.
    sGraphicsSettings low;
    SetDefaultGraphicsSettings(low, Adapter(5), 0.0f);
    EXPECT_EQ(low.mWidth.mValue, 800);
    EXPECT_EQ(low.mWidth.mRequested, 640);
    EXPECT_EQ(low.mBikeCount.mValue, 8);
}

TEST(AdaptersTest, DetailLevels)
{
    sGraphicsSettings s;
    const sAdapterInfo adapter = Adapter(20);
    SetDefaultVideoMode(s, adapter); // bloom needs the pixel shaders it switches on
    SetDetailLevel(s, adapter, 50);
    EXPECT_EQ(s.mTextureLayers.mValue, 2);
    EXPECT_EQ(s.mTrackDrawDistance.mValue, 69);
    EXPECT_EQ(s.mBikeLodBias.mValue, 55);
    EXPECT_EQ(s.mSkidDensity.mValue, 55);
    EXPECT_EQ(s.mWaterTrails.mValue, 0);
    EXPECT_EQ(s.mBloom.mValue, 0);
    SetDetailLevel(s, adapter, 100);
    EXPECT_EQ(s.mTrackLodBias.mValue, 100);
    EXPECT_EQ(s.mTrackDrawDistance.mValue, 100);
    EXPECT_EQ(s.mBloom.mValue, 1);
    EXPECT_EQ(s.mPreset.mValue, 4);
}

TEST(AdaptersTest, RequestsSurviveALessCapableAdapter)
{
    sAdapterInfo plain = Adapter(20);
    plain.mCaps.mAnisotropicMin = plain.mCaps.mAnisotropicMag = false;
    plain.mCaps.mPixelShaders = false;
    plain.mCaps.mImmediate = false;
    const sAdapterInfo full = Adapter(20);

    sGraphicsSettings s;
    SetDefaultGraphicsSettings(s, full, 2000.0f);
    s.mWidth.Set(1024);
    s.mHeight.Set(768);
    s.mRefreshRate.Set(75);
    s.mRetraceSync.Set(0);
    ValidateVideoMode(s, full);
    EXPECT_EQ(s.mRefreshRate.mValue, 75);

    ValidateVideoMode(s, plain);
    ClampSettingsToCaps(s, plain);
    EXPECT_EQ(s.mAnisotropic.mValue, 0);
    EXPECT_EQ(s.mPixelShaders.mValue, 0);
    EXPECT_EQ(s.mBloom.mValue, 0);
    EXPECT_EQ(s.mWaterReflection.mValue, 0);
    EXPECT_EQ(s.mWetReflections.mValue, 1); // the stencil buffer keeps it
    EXPECT_EQ(s.mRetraceSync.mValue, 1);    // retrace only

    ValidateVideoMode(s, full);
    ClampSettingsToCaps(s, full);
    EXPECT_EQ(s.mAnisotropic.mValue, 1);
    EXPECT_EQ(s.mPixelShaders.mValue, 1);

    s.mWidth.Set(1280);
    s.mHeight.Set(1024);
    ValidateVideoMode(s, full);
    EXPECT_EQ(s.mRefreshRate.mValue, 0); // 75 Hz is not offered there
}

TEST(GraphicsSettingsTest, SpecialFormsAndTheKeyOrder)
{
    const sAdapterInfo adapters[] = {Adapter(20)};
    cLauncherConfig config;
    config.Parse("language = 7\n"
                 "net/bandwidth = 50\n"
                 "display/texture/mipbias = -1\n"
                 "display/texture/minfilter = Anisotropic\n"
                 "display/texture/magfilter = linear\n"
                 "GraphicsDetail/Shadows = 3\n"
                 "lod/shadow_bias = 0\n"
                 "dx/adapter = 9\n");
    sGraphicsSettings s = ReadGraphicsSettings(config, adapters, 1, 2000.0f);
    EXPECT_EQ(s.mNetworkType.mValue, 2);
    EXPECT_EQ(s.mTextureSharpness.mValue, 1);
    EXPECT_EQ(s.mAnisotropic.mValue, 1);
    EXPECT_EQ(s.mShadows.mValue, 0);
    EXPECT_EQ(s.mAdapter.mValue, 0); // names no display: the first

    sAdapterInfo minOnly = adapters[0];
    minOnly.mCaps.mAnisotropicMag = false;
    cLauncherConfig out;
    out.Parse("language = 7\n");
    WriteGraphicsSettings(s, minOnly, out);
    ASSERT_EQ(out.Entries().size(), 50u);
    EXPECT_EQ(out.Entries()[0].mKey, "language");
    EXPECT_EQ(out.Entries()[1].mKey, "GraphicsDetail/Vegetation");
    EXPECT_EQ(out.Entries()[49].mKey, "skids/density");
    EXPECT_EQ(out.GetString("language", ""), "7");
    EXPECT_EQ(out.GetInt("net/bandwidth", 0), 48);
    EXPECT_EQ(out.GetInt("display/texture/mipbias", 0), -1);
    EXPECT_EQ(out.GetString("display/texture/minfilter", ""), "anisotropic");
    EXPECT_EQ(out.GetString("display/texture/magfilter", ""), "linear");
    EXPECT_EQ(out.GetInt("GraphicsDetail/Shadows", 9), 0);
    EXPECT_EQ(out.GetInt("lod/shadow_bias", 9), 0);
}

TEST(ControllerAssignmentsTest, KeyboardByDefaultAndBoundedCounts)
{
    cLauncherConfig fresh;
    sAssignments a = ReadControllerAssignments(fresh);
    ASSERT_EQ(a.mDevices[0].size(), 1u);
    EXPECT_EQ(a.mDevices[0][0], Platform::kKeyboardDeviceId);
    WriteControllerAssignments(a, fresh);
    EXPECT_EQ(fresh.GetInt("PCcontrol/0/count", 0), 1);
    EXPECT_EQ(fresh.GetInt("PCcontrol/0/controller0/portion0", 0), int32_t(0x6F1D2B61u));
    EXPECT_EQ(fresh.GetInt("PCcontrol/0/controller0/portion2", 0), int32_t(0x4544C7BFu));

    cLauncherConfig none;
    none.Parse("PCcontrol/0/count = 0\nPCcontrol/1/count = 100000\n");
    a = ReadControllerAssignments(none);
    EXPECT_TRUE(a.mDevices[0].empty());
    EXPECT_EQ(a.mDevices[1].size(), 4u);

    EXPECT_EQ(EncounteredKey(Platform::kKeyboardDeviceId), "GUID-0x6f1d2b6111cfd5a04544c7bf5453-encountered");
}

TEST(ControllerAssignmentsTest, ReservedKeysOfAKeyboardPlayer)
{
    cActionMap map;
    sAssignments a;
    a.mDevices[1].push_back(Platform::kKeyboardDeviceId);
    EXPECT_FALSE(UsesReservedKeys(map, a));
    map.Set(1, 18, {Platform::eDeviceKind::Keyboard, {Platform::eControlKind::Key, uint8_t(Platform::eKey::LeftAlt)}});
    EXPECT_TRUE(UsesReservedKeys(map, a));
    a.mDevices[1].clear(); // no keyboard, no risk
    EXPECT_FALSE(UsesReservedKeys(map, a));
}

TEST(NullHeapTest, AllocatesFromTheSystemAndNeverMovesBlocks)
{
    InstallNullHeapInterface();
    cHeapInterface* heap = GetCurrentHeapInterface();
    ASSERT_NE(heap, nullptr);
    void* block = heap->Alloc(64);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(heap->Realloc(block, 128), nullptr);
    heap->Free(block);
    EXPECT_EQ(heap->GetAllocDirection(), cHeapInterface::kAllocLow);
}

} // namespace
