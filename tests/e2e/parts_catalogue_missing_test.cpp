// A game whose data has lost the parts catalogue: one line names the file, the garage's Customise Bike
// offers no Swap Parts (its first two items are the set-up and the paint shop), and the career goes on.
#include "career_walk.h"
#include "storage/files/archive/ark_directory.h"

#include <cstring>
#include <sstream>

namespace
{

using namespace KorvanTest;

class PartsCatalogueMissingTest : public cCareerWalk<cInProcessGameTest>
{
protected:
    /// The game's data with the front end's archive copied and its catalogue's entry hidden (its hash
    /// changed), the rest linked.
    fs::path DataWithoutCatalogue()
    {
        const fs::path data = mRoot / "pcdata";
        fs::create_directories(data);
        for (const fs::directory_entry& entry : fs::directory_iterator(kData))
            if (entry.path().filename() == "frontend.ark")
                fs::copy(entry.path(), data / "frontend.ark");
            else
                fs::create_symlink(entry.path(), data / entry.path().filename());
        const fs::path ark = data / "frontend.ark";
        std::string bytes = ReadFile(ark);
        const uint32_t hash = ArkHashName("bike_parts.params");
        char key[4];
        std::memcpy(key, &hash, 4);
        const size_t at = bytes.find(std::string(key, 4));
        EXPECT_NE(at, std::string::npos);
        EXPECT_EQ(bytes.find(std::string(key, 4), at + 1), std::string::npos) << "the hash is not unique";
        if (at != std::string::npos)
            bytes[at] = char(bytes[at] ^ 0x5A);
        std::ofstream(ark, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
        return data;
    }
};

TEST_F(PartsCatalogueMissingTest, TheGarageOffersNoSwapPartsAndOneLineNamesTheFile)
{
    mData = DataWithoutCatalogue();
    sRunning running;
    ASSERT_NO_FATAL_FAILURE(StartHeadlessAtSinglePlayer({"game/unlock_championships=true"}, running));
    ASSERT_NO_FATAL_FAILURE(WalkIntoCareer(1));

    ASSERT_TRUE(PressUntil("dpdown", "Menu selection moves to item 1")) << Log();
    ASSERT_TRUE(PressToScreen("a")) << Log(); // the workshop
    ASSERT_TRUE(Press("dpdown", "Menu selection moves to item 1")) << Log();
    ASSERT_TRUE(Press("dpdown", "Menu selection moves to item 2")) << Log();
    ASSERT_TRUE(PressToScreen("a")) << Log(); // Customise Bike
    ASSERT_TRUE(Press("dpdown", "Menu selection moves to item 1")) << Log();
    ASSERT_TRUE(Press("a", "Paint shop: the camera looks at")) << "the second item is the paint shop\n" << Log();

    const std::string log = Log();
    EXPECT_EQ(log.find("Swap parts:"), std::string::npos) << log;
    size_t lines = 0;
    std::string line;
    std::istringstream in(log);
    while (std::getline(in, line))
        if (line.find("bike_parts.params") != std::string::npos)
        {
            ++lines;
            EXPECT_NE(line.find("missing; the garage offers no parts"), std::string::npos) << line;
        }
    EXPECT_EQ(lines, 1u) << log;

    Send("quit");
    const sResult result = Finish(running, 120);
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
}

} // namespace
