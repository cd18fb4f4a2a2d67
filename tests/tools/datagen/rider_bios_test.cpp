// The built biographies of the rider picker: every entry read back, its place of birth a text with words,
// its portrait beside it under the rider's number.
#include "built_data.h"

#include "core/language_table.h"
#include "screens/front_end/rider_biography.h"
#include "storage/files/handles.h"
#include "storage/files/strings/language_strings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace
{

using RiderBioData = cMountedDataTest;

TEST_F(RiderBioData, EveryBiographyReadsBackWithItsPlaceOfBirthAndPortrait)
{
    ASSERT_TRUE(LoadLanguageStrings("English", 0));
    tRiderBiographies bios;
    ASSERT_TRUE(ReadRiderBiographies("root_archive|frontend/RiderBio.xml", bios));
    std::set<int32_t> numbers;
    for (size_t i = 0; i < bios.size(); ++i)
    {
        SCOPED_TRACE(i + 1);
        const sRiderBiography& bio = bios[i];
        ASSERT_TRUE(bio.mPresent);
        ASSERT_GE(bio.mPlaceOfBirth, 0);
        const char* place = LanguageTable::GetString(bio.mPlaceOfBirth);
        EXPECT_GT(std::strlen(place), 0u);
        EXPECT_STRNE(place, "Text not yet in use");
        EXPECT_GT(RiderAge(bio), 16);
        EXPECT_LE(bio.mWins, bio.mPodiums);
        EXPECT_TRUE(numbers.insert(bio.mNumber).second) << "number " << bio.mNumber << " twice";
        const std::string portrait = "root_archive|frontend/Rider_" + std::to_string(bio.mNumber) + ".tex";
        EXPECT_TRUE(VesProbe(portrait.c_str())) << portrait;
    }
}

} // namespace
