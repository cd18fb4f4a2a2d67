#include "../scratch_folder.h"
#include "screens/front_end/rider_biography.h"
#include "storage/files/folder/folder_factory.h"
#include "storage/files/handles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace
{

class RiderBiographies : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mRoot = MakeScratchFolder("rider_biography_test");
        VesClearFactories();
        mFiles.SetFolder(mRoot.string() + "/");
        VesRegisterFactory(&mFiles);
        mPrevious = VesSetErrorCallback([](VesError, const char*, const char*) {});
    }
    void TearDown() override
    {
        VesSetErrorCallback(mPrevious);
        VesClearFactories();
    }
    bool Read(const std::string& text, tRiderBiographies& out)
    {
        std::ofstream(mRoot / "bio.xml", std::ios::binary) << text;
        return ReadRiderBiographies("bio_test|bio.xml", out);
    }

    std::filesystem::path mRoot;
    WinFileFactory mFiles{"bio_test", 4096};
    VesErrorCallback mPrevious = nullptr;
};

// An entry fills the slot before its id with its texts and figures, a value left out reads -1, and ids
// outside 1..21 are passed over.
TEST_F(RiderBiographies, EachEntryFillsTheSlotBeforeItsIdAndOthersAreIgnored)
{
    tRiderBiographies bios;
    ASSERT_TRUE(Read("<?xml version=\"1.0\"?>\n<Root FileVersion=\"1.0\">"
                     "<Rider ID=\"1\"><PlaceOfBirth><TID Value=\"3613\"/></PlaceOfBirth><Number Value=\"82\"/>"
                     "<YearOfBirth Value=\"1994\"/><Podiums Value=\"31\"/><KvVictories Value=\"9\"/>"
                     "<PolePositions Value=\"7\"/></Rider>"
                     "<Rider ID=\"21\"><Team><TID Value=\"12\"/></Team></Rider>"
                     "<Rider ID=\"22\"><Number Value=\"5\"/></Rider>"
                     "<Rider ID=\"0\"><Number Value=\"6\"/></Rider>"
                     "<Rider ID=\"-1\"><Number Value=\"7\"/></Rider>"
                     "</Root>\n",
                     bios));
    const sRiderBiography& first = bios[0];
    EXPECT_TRUE(first.mPresent);
    EXPECT_EQ(first.mPlaceOfBirth, 3613);
    EXPECT_EQ(first.mName, -1);
    EXPECT_EQ(first.mNumber, 82);
    EXPECT_EQ(first.mPodiums, 31);
    EXPECT_EQ(first.mWins, 9);
    EXPECT_EQ(first.mPoles, 7);
    EXPECT_EQ(RiderAge(first), kSeasonYear - 1994);
    EXPECT_TRUE(bios[20].mPresent);
    EXPECT_EQ(bios[20].mTeam, 12);
    EXPECT_EQ(bios[20].mNumber, -1);
    EXPECT_EQ(RiderAge(bios[20]), -1);
    for (size_t i = 1; i < 20; ++i)
        EXPECT_FALSE(bios[i].mPresent) << i;
}

// A missing file, or one that is no XML, leaves no biography and is refused without a signal.
TEST_F(RiderBiographies, AMissingOrDamagedFileLeavesNone)
{
    tRiderBiographies bios;
    bios[3].mPresent = true;
    EXPECT_FALSE(ReadRiderBiographies("bio_test|missing.xml", bios));
    EXPECT_FALSE(bios[3].mPresent);
    for (const char* damaged : {"", "<Root FileVersion=\"1.0\"><Rider ID=\"1\">", "\x01\x02not xml at all"})
    {
        SCOPED_TRACE(damaged);
        bios[0].mPresent = true;
        EXPECT_FALSE(Read(damaged, bios));
        EXPECT_FALSE(bios[0].mPresent);
    }
}

} // namespace
