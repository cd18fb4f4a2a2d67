// A race whose crowd files are missing or damaged runs without a crowd: one line names the file, and the race
// goes on to its end, never a signal or a hang. The race is drawn unseen, as the crowd loads only with a drawing.
#include "race_program.h"

#include "storage/files/archive/ark_directory.h"

#include <cstring>

namespace
{

using namespace KorvanTest;

enum class eDamage
{
    Removed,
    Emptied,
    Cut, ///< The first half kept
};

struct sCase
{
    const char* mFile; ///< Under the data folder
    eDamage mDamage;
    const char* mNamed; ///< What the line names
};

class CrowdBadFilesTest : public cRaceProgramTest
{
protected:
    /// The game's data: the crowd folder and the Ashford archive copied, the rest linked.
    fs::path CopiedData()
    {
        const fs::path data = mRoot / "pcdata";
        fs::remove_all(data);
        fs::create_directories(data / "tracks");
        for (const fs::directory_entry& entry : fs::directory_iterator(kData))
            if (entry.path().filename() == "crowds")
                fs::copy(entry.path(), data / "crowds", fs::copy_options::recursive);
            else if (entry.path().filename() != "tracks")
                fs::create_symlink(entry.path(), data / entry.path().filename());
        for (const fs::directory_entry& entry : fs::directory_iterator(kData / "tracks"))
            if (entry.path().filename() == "ashford.ark")
                fs::copy(entry.path(), data / "tracks" / "ashford.ark");
            else
                fs::create_symlink(entry.path(), data / "tracks" / entry.path().filename());
        return data;
    }

    /// The game's data with one crowd file damaged.
    fs::path DataWith(const sCase& c)
    {
        const fs::path data = CopiedData();
        const fs::path file = data / c.mFile;
        if (c.mDamage == eDamage::Removed)
            fs::remove(file);
        else
            fs::resize_file(file, c.mDamage == eDamage::Emptied ? 0 : fs::file_size(file) / 2);
        return data;
    }

    /// The track archive with its crowd placement's entry hidden (its hash changed) or cut to a few bytes.
    fs::path DataWithPlacement(eDamage damage)
    {
        const fs::path data = CopiedData();
        const fs::path ark = data / "tracks" / "ashford.ark";
        std::string bytes = ReadFile(ark);
        const uint32_t hash = ArkHashName("crowd_instances.smart");
        char key[4];
        std::memcpy(key, &hash, 4);
        const size_t at = bytes.find(std::string(key, 4));
        EXPECT_NE(at, std::string::npos);
        EXPECT_EQ(bytes.find(std::string(key, 4), at + 1), std::string::npos) << "the hash is not unique";
        if (at == std::string::npos || at < 12)
            return data;
        if (damage == eDamage::Removed)
            bytes[at] = char(bytes[at] ^ 0x5A);
        else
        {
            const uint32_t size = 3;
            std::memcpy(&bytes[at - 4], &size, 4);
        }
        std::ofstream(ark, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
        return data;
    }

    void ExpectRaceWithoutCrowd(const fs::path& data, const std::string& named, const std::string& label)
    {
        const sResult result =
            Run(With({"game/track=ashford", "game/draw_unseen=on", "--verbose", "--quit-at=40"}), data, 90);
        EXPECT_EQ(result.mExit, 0) << label << "\n" << result.mStderr;
        size_t lines = 0;
        std::string line;
        std::istringstream log(result.mStderr);
        while (std::getline(log, line))
            if (line.find("Crowd: cannot use") != std::string::npos)
            {
                ++lines;
                EXPECT_NE(line.find(named), std::string::npos) << label << ": " << line;
            }
        EXPECT_EQ(lines, 1u) << label << "\n" << result.mStderr;
        EXPECT_EQ(result.mStderr.find("groups of"), std::string::npos) << label << ": a crowd was loaded";
    }
};

TEST_F(CrowdBadFilesTest, AMissingOrDamagedFileLeavesTheRaceWithoutACrowdAndNamesTheFile)
{
    // The copied data as it is: the same race has its crowd.
    const sResult whole =
        Run(With({"game/track=ashford", "game/draw_unseen=on", "--verbose", "--quit-at=40"}), CopiedData(), 90);
    EXPECT_EQ(whole.mExit, 0) << whole.mStderr;
    EXPECT_NE(whole.mStderr.find("groups of"), std::string::npos) << whole.mStderr;
    EXPECT_EQ(whole.mStderr.find("Crowd: cannot use"), std::string::npos) << whole.mStderr;

    const sCase cases[] = {
        {"crowds/crowd_asset_db.xml", eDamage::Removed, "crowds/crowd_asset_db.xml"},
        {"crowds/crowd_asset_db.xml", eDamage::Cut, "crowds/crowd_asset_db.xml"},
        {"crowds/animations/crowd_anim_clips.xml", eDamage::Emptied, "crowd_anim_clips.xml"},
        {"crowds/anims/cheer.anim", eDamage::Cut, "cheer.anim"},
        {"crowds/person.skel", eDamage::Cut, "person.skel"},
        {"crowds/person_lod0.caff", eDamage::Cut, "person_lod0.caff"},
        {"crowds/person_lod1.caff", eDamage::Emptied, "person_lod1.caff"},
        {"crowds/person.textures", eDamage::Removed, "person.textures"},
        {"crowds/person.textures", eDamage::Cut, "person.textures"},
    };
    for (const sCase& c : cases)
        ExpectRaceWithoutCrowd(DataWith(c), c.mNamed,
                               std::string(c.mFile) + (c.mDamage == eDamage::Removed   ? " removed"
                                                       : c.mDamage == eDamage::Emptied ? " emptied"
                                                                                       : " cut"));
    ExpectRaceWithoutCrowd(DataWithPlacement(eDamage::Removed), "crowd_instances.smart", "placement removed");
    ExpectRaceWithoutCrowd(DataWithPlacement(eDamage::Cut), "crowd_instances.smart", "placement cut");
}

} // namespace
