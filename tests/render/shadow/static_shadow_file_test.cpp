// The track's shadow regions against hand-made ".shadows" files.

#include "../texture/texture_file_writer.h"

#include "render/shadow/static_shadow_manager.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using namespace RenderTest;
using Pigmo2::cStaticShadowManager;
using Pigmo2::sStaticShadowRegion;

struct sRegionBytes
{
    std::string mName = "trees";
    uint32_t mNameLength = 0; ///< 0: the name's size with its terminator
    uint32_t mTexture = 7;
    float mProjection[12] = {0.01f, 0, 0, 0, 0, 0.01f, 0, 0.02f, 0, 0.5f, 0.5f, 0};
    float mBox[6] = {-50, -5, -50, 50, 30, 50};
};

cBytes& Float(cBytes& b, float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return b.U32(bits);
}

void AppendRegion(cBytes& b, const sRegionBytes& r)
{
    const uint32_t length = r.mNameLength ? r.mNameLength : uint32_t(r.mName.size() + 1);
    b.U32(0xDEADBEEF).U32(length);
    std::string name = r.mName;
    name.resize(length, '\0');
    b.Text(name);
    // The reader skips length % 4 bytes: fill them with a marker that must not be read.
    for (uint32_t i = 0; i < length % 4; ++i)
        b.U8(0xEE);
    b.U32(r.mTexture);
    for (float f : r.mProjection)
        Float(b, f);
    for (float f : r.mBox)
        Float(b, f);
    b.U32(0xFEEDFACE);
}

cBytes Header(uint32_t count, uint32_t tag = cStaticShadowManager::kTag, uint32_t version = 1)
{
    cBytes b;
    b.U32(tag).U32(version).U32(count);
    return b;
}

std::unique_ptr<cStaticShadowManager> Read(const std::string& name, const cBytes& bytes)
{
    TextureFolder();
    WriteFile(name + ".shadows", bytes.mData);
    return std::make_unique<cStaticShadowManager>("rtex|" + name);
}

TEST(StaticShadowFile, NamesSkipTheirLengthModuloFourAndRecordsFollowBackToBack)
{
    // Lengths 5, 8 and 7 skip 1, 0 and 3 bytes; 300 is too long and is skipped with its 0 extra.
    const uint32_t lengths[] = {5, 8, 7, 300};
    cBytes b = Header(4);
    for (uint32_t i = 0; i < 4; ++i)
    {
        sRegionBytes r;
        r.mName = std::string(lengths[i] - 1, char('a' + i));
        r.mTexture = 100 + i;
        r.mBox[0] = float(i);
        AppendRegion(b, r);
    }
    const auto shadows = Read("lengths", b);
    ASSERT_TRUE(shadows->Loaded());
    ASSERT_EQ(shadows->Regions().size(), 4u);
    for (uint32_t i = 0; i < 4; ++i)
    {
        const sStaticShadowRegion& r = *shadows->Regions()[i];
        EXPECT_EQ(r.mTextureId, 100 + i);
        EXPECT_EQ(r.mBox.mMin.x, float(i));
        EXPECT_EQ(r.mBox.mMax.z, 50.0f);
        EXPECT_EQ(r.mProjection[3][1], 0.5f);
        EXPECT_TRUE(r.mValid);
    }
    EXPECT_EQ(shadows->Regions()[0]->mName, "aaaa");
    EXPECT_EQ(shadows->Regions()[2]->mName, "cccccc");
    EXPECT_EQ(shadows->Regions()[3]->mName, "");
}

TEST(StaticShadowFile, BadFilesGiveNoRegions)
{
    sRegionBytes r;
    cBytes wrongTag = Header(1, 0x53484145);
    AppendRegion(wrongTag, r);
    cBytes wrongVersion = Header(1, cStaticShadowManager::kTag, 2);
    AppendRegion(wrongVersion, r);
    cBytes cut = Header(2);
    AppendRegion(cut, r);
    AppendRegion(cut, r);
    cut.mData.resize(cut.mData.size() - 10);
    cBytes huge = Header(0x7FFFFFFF);
    AppendRegion(huge, r);
    for (const auto& [name, bytes] :
         {std::pair{"tag", wrongTag}, {"version", wrongVersion}, {"cut", cut}, {"huge", huge}})
    {
        const auto shadows = Read(name, bytes);
        EXPECT_FALSE(shadows->Loaded()) << name;
        EXPECT_TRUE(shadows->Regions().empty()) << name;
        std::array<const sStaticShadowRegion*, 3> found;
        EXPECT_FALSE(shadows->FindShadowsAt({0, 0, 0}, found)) << name;
    }
    TextureFolder();
    cStaticShadowManager missing("rtex|no_such_model");
    EXPECT_FALSE(missing.Loaded());
}

TEST(StaticShadowFile, ImplausibleRegionsStayListedButAreNeverFound)
{
    // Box widths 10000 (kept) and 10000.5 in x or z (dropped); an identity and a zero projection (dropped).
    std::vector<sRegionBytes> regions(6);
    regions[0].mBox[0] = -5000.0f, regions[0].mBox[3] = 5000.0f;
    regions[1].mBox[0] = -5000.0f, regions[1].mBox[3] = 5000.5f;
    regions[2].mBox[2] = -5000.5f, regions[2].mBox[5] = 5000.0f;
    regions[3].mBox[1] = -20000.0f, regions[3].mBox[4] = 20000.0f; // height is not tested
    const float identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 9, 9, 9};
    std::memcpy(regions[4].mProjection, identity, sizeof(identity));
    const float zero[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 3};
    std::memcpy(regions[5].mProjection, zero, sizeof(zero));
    cBytes b = Header(uint32_t(regions.size()));
    for (uint32_t i = 0; i < regions.size(); ++i)
    {
        regions[i].mTexture = i;
        AppendRegion(b, regions[i]);
    }
    const auto shadows = Read("implausible", b);
    ASSERT_EQ(shadows->Regions().size(), 6u);
    const bool valid[] = {true, false, false, true, false, false};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(shadows->Regions()[i]->mValid, valid[i]) << i;
    std::array<const sStaticShadowRegion*, 3> found;
    ASSERT_TRUE(shadows->FindShadowsAt({0, 0, 0}, found));
    EXPECT_EQ(found[0]->mTextureId, 0u);
    EXPECT_EQ(found[1]->mTextureId, 3u);
    EXPECT_EQ(found[2], nullptr);
}

TEST(StaticShadowFile, QueriesTakeFacesAsInsideAndStopAtThree)
{
    cBytes b = Header(5);
    for (uint32_t i = 0; i < 5; ++i)
    {
        sRegionBytes r;
        r.mTexture = i;
        // Region 1 lies elsewhere; the others all hold the origin.
        if (i == 1)
            r.mBox[0] = 200.0f, r.mBox[3] = 300.0f;
        AppendRegion(b, r);
    }
    const auto shadows = Read("queries", b);
    std::array<const sStaticShadowRegion*, 3> found;
    ASSERT_TRUE(shadows->FindShadowsAt({0, 0, 0}, found));
    EXPECT_EQ(found[0]->mTextureId, 0u);
    EXPECT_EQ(found[1]->mTextureId, 2u);
    EXPECT_EQ(found[2]->mTextureId, 3u);
    for (const Vector3& face : {Vector3(50, 0, 0), Vector3(0, -5, 0), Vector3(0, 30, -50), Vector3(-50, 30, 50)})
        EXPECT_TRUE(shadows->FindShadowsAt(face, found));
    for (const Vector3& out : {Vector3(50.01f, 0, 0), Vector3(0, 30.01f, 0), Vector3(0, 0, -50.01f)})
        EXPECT_FALSE(shadows->FindShadowsAt(out, found));
    EXPECT_EQ(found[0], nullptr);
    // The projection as a 4 x 4 matrix keeps its rows and gains the fourth column (0, 0, 0, 1).
    const Matrix44 m = shadows->Regions()[0]->Projection44();
    EXPECT_EQ(m[1].y, 0.0f);
    EXPECT_EQ(m[2].y, 0.02f);
    EXPECT_EQ(m[3].x, 0.5f);
    EXPECT_EQ(m[0].w, 0.0f);
    EXPECT_EQ(m[3].w, 1.0f);
}
} // namespace
