#include "challenges/challenge_rules.h"

#include "art/art_rules.h"
#include "challenges/challenge_source.h"
#include "tracks/track_rules.h"

#include <functional>

namespace
{

constexpr const char* kTrainingTrack = "s_kilnyard";
/// The circuits in track-id order, the rows of the game's challenge table.
constexpr const char* kCircuits[] = {"ashford",    "brenmoor",  "caldera",   "dunmere",   "elvaston",   "farrowgate",
                                     "glenrock",   "harwick",   "islebrook", "jorvale",   "kestrel",    "lindhurst",
                                     "marlow_bay", "northfell", "oakmere",   "pellridge", "quarrymoor", "redcliff"};

struct sArrowPicture
{
    const char* mSource;
    const char* mEntry;
};
constexpr sArrowPicture kArrowPictures[] = {
    {"art/challenges/360_arrow.svg", "360_arrow.tex"},
    {"art/challenges/uturn_arrow.svg", "uturn_arrow.tex"},
    {"art/challenges/down_arrow.svg", "down_arrow.tex"},
};

const sTrackBuild* TrackOf(const std::string& key, void* context)
{
    return TrackSet().Build(*static_cast<cBuildContext*>(context), key);
}

/// Builds the folder's files once per member; a fault names the source and its line.
bool MakeFiles(cBuildContext& context, const std::string& folder, sChallengeFiles& files)
{
    const std::string source = "challenges/" + folder + ".challenge";
    const std::string* text = context.Read(source);
    if (!text)
        return false;
    sChallengeSource parsed;
    sChallengeFault fault;
    if (!ParseChallengeSource(*text, parsed, &TrackOf, &context, fault))
    {
        context.Fault(source, fault.mLine, fault.mReason);
        return false;
    }
    const sTrackBuild* track = TrackOf(parsed.mTrack, &context);
    if (!track)
        return false;
    if (!WriteChallengeFiles(parsed, *track, files, fault))
    {
        context.Fault(source, fault.mLine, fault.mReason);
        return false;
    }
    return true;
}

} // namespace

const std::vector<std::string>& ChallengeFolders()
{
    static const std::vector<std::string> folders = [] {
        std::vector<std::string> all;
        for (const char* circuit : kCircuits)
            for (int n = 1; n <= 3; ++n)
                all.push_back(std::string(circuit) + "_ch" + std::to_string(n));
        for (int n = 1; n <= 5; ++n)
            all.push_back("training_0" + std::to_string(n));
        return all;
    }();
    return folders;
}

std::string ChallengeTrackOf(const std::string& folder)
{
    if (folder.rfind("training_", 0) == 0)
        return kTrainingTrack;
    const size_t cut = folder.rfind("_ch");
    return cut == std::string::npos ? folder : folder.substr(0, cut);
}

void AddChallengeRules(cArchivePlan& archives)
{
    using tPick = std::vector<uint8_t> sChallengeFiles::*;
    const std::pair<const char*, tPick> members[] = {{"game.cfg", &sChallengeFiles::mGameCfg},
                                                     {"boxes.clg", &sChallengeFiles::mBoxes},
                                                     {"arrows.clg", &sChallengeFiles::mArrows},
                                                     {"start.clg", &sChallengeFiles::mStart},
                                                     {"instances.clg", &sChallengeFiles::mInstances}};
    for (const std::string& folder : ChallengeFolders())
        for (const auto& [name, pick] : members)
        {
            sArchiveMember member;
            member.mName = name;
            member.mInputs = {"challenges/" + folder + ".challenge", "tracks/" + ChallengeTrackOf(folder) + ".track"};
            member.mMake = [folder, pick](cBuildContext& context, std::vector<uint8_t>& bytes) {
                sChallengeFiles files;
                if (!MakeFiles(context, folder, files))
                    return false;
                bytes = std::move(files.*pick);
                return true;
            };
            archives.Add("challenges/" + folder + ".ark", std::move(member));
        }
    for (const sArrowPicture& picture : kArrowPictures)
        archives.Add("challenges/arrows.ark", SvgTextureMember(picture.mSource, picture.mEntry, 128, 128));
}
