#include "tracks/track_rules.h"

#include "art/art_rules.h"
#include "sounds/sound_boxes.h"
#include "tracks/camera_writer.h"
#include "tracks/collision_writer.h"
#include "tracks/cut_scene_writer.h"
#include "tracks/map_writer.h"
#include "tracks/start_lights_art.h"
#include "tracks/start_writer.h"
#include "tracks/track_params.h"
#include "tracks/track_posters.h"

namespace
{

/// The 35 tracks; the four circuits with a wet variant of their own folder are marked.
const sTrackEntry kTracks[] = {
    {"ashford", true},    {"brenmoor"},      {"caldera"},    {"dunmere"},    {"elvaston"},      {"farrowgate"},
    {"glenrock"},         {"harwick", true}, {"islebrook"},  {"jorvale"},    {"kestrel", true}, {"lindhurst"},
    {"marlow_bay", true}, {"northfell"},     {"oakmere"},    {"pellridge"},  {"quarrymoor"},    {"redcliff"},
    {"s_alder"},          {"s_barrow"},      {"s_cinder"},   {"s_dockside"}, {"s_eastgate"},    {"s_foundry"},
    {"s_gasworks"},       {"s_harbour"},     {"s_ironside"}, {"s_junction"}, {"s_kilnyard"},    {"s_lowtown"},
    {"s_millrace"},       {"s_northpier"},   {"s_oldtown"},  {"s_portway"},  {"s_quayside"},
};

using tFileWriter = std::vector<uint8_t> (*)(const sTrackBuild&);

struct sTrackFile
{
    const char* mExtension;
    tFileWriter mWrite;
};

/// A file made from the shape alone.
template <std::vector<uint8_t> (*Write)(const cTrackGeometry&)>
std::vector<uint8_t> FromShape(const sTrackBuild& track)
{
    return Write(track.mGeometry);
}

const sTrackFile kTrackFiles[] = {
    {"spline", WriteSplineFile},
    {"spline_turns", WriteTurnsFile},
    {"spline_splits", WriteSplitsFile},
    {"aiparams", WriteAiParamsFile},
    {"collision", FromShape<WriteCollisionFile>},
    {"start", FromShape<WriteStartFile>},
    {"trackcams", FromShape<WriteTrackCamsFile>},
    {"tvcams", FromShape<WriteTvCamsFile>},
    {"helicams", FromShape<WriteHeliCamsFile>},
    {"shotcams", FromShape<WriteShotCamsFile>},
    {"map", FromShape<WriteMapFile>},
};

} // namespace

cTrackSet::cTrackSet()
{
    for (const sTrackEntry& entry : kTracks)
    {
        mTracks.push_back(entry);
        const std::string source = entry.Source();
        mBuilds.push_back(std::make_unique<cShared<sTrackBuild>>([source](cBuildContext& context, sTrackBuild& track) {
            const std::string* text = context.Read(source);
            if (!text)
                return false;
            sTrackFault fault;
            if (!BuildTrack(source, *text, track, fault))
            {
                context.Fault(source, fault.mLine, fault.mReason);
                return false;
            }
            return true;
        }));
    }
}

const sTrackBuild* cTrackSet::Build(cBuildContext& context, const std::string& folder) const
{
    for (size_t i = 0; i < mTracks.size(); ++i)
        if (mTracks[i].mFolder == folder)
            return mBuilds[i]->Get(context);
    context.Report("no track has the folder '" + folder + "'");
    return nullptr;
}

const cTrackSet& TrackSet()
{
    static const cTrackSet set;
    return set;
}

std::string TrackArchive(const std::string& folder)
{
    return "tracks/" + folder + ".ark";
}

void AddTrackArchiveEntry(cArchivePlan& archives, const std::string& folder, sArchiveMember member)
{
    archives.Add(TrackArchive(folder), std::move(member));
}

bool BuildTrack(const std::string& source, const std::string& text, sTrackBuild& track, sTrackFault& fault)
{
    if (!MakeTrackGeometry(source, text, track.mGeometry, fault))
        return false;
    track.mRacingLine = ComputeRacingLine(track.mGeometry);
    track.mCorners = FindCorners(track.mGeometry);
    return true;
}

namespace
{
using tBuiltWriter = std::function<std::vector<uint8_t>(const sTrackBuild&)>;

/// The folders a track is raced from: its own, and its rain folder if it has one.
std::vector<std::string> FoldersOf(const sTrackEntry& entry)
{
    std::vector<std::string> folders = {entry.mFolder};
    if (entry.mRain)
        folders.push_back(entry.mFolder + "_rainy");
    return folders;
}

/// Adds the entry NAME to the archive of a folder of the track, made by write from the track's shape.
void AddBuiltEntry(cArchivePlan& archives, const sTrackEntry& entry, const std::string& folder, std::string name,
                   tBuiltWriter write)
{
    sArchiveMember member;
    member.mName = std::move(name);
    member.mInputs = {entry.Source()};
    member.mMake = [track = entry.mFolder, write = std::move(write)](cBuildContext& context,
                                                                     std::vector<uint8_t>& bytes) {
        const sTrackBuild* built = TrackSet().Build(context, track);
        if (!built)
            return false;
        bytes = write(*built);
        return true;
    };
    AddTrackArchiveEntry(archives, folder, std::move(member));
}
} // namespace

void AddEntryForEveryTrackFolder(cArchivePlan& archives, const std::string& suffix, tBuiltWriter write)
{
    for (const sTrackEntry& entry : TrackSet().Tracks())
        for (const std::string& folder : FoldersOf(entry))
            AddBuiltEntry(archives, entry, folder, folder + suffix, write);
}

void AddTrackRules(cArchivePlan& archives)
{
    for (const sTrackEntry& entry : TrackSet().Tracks())
    {
        const std::vector<std::string> folders = FoldersOf(entry);
        for (const std::string& folder : folders)
            for (const sTrackFile& file : kTrackFiles)
                AddBuiltEntry(archives, entry, folder, folder + "." + file.mExtension, file.mWrite);
        // The look of the track, under the prefix of the folder the race loads (the rain's own folder in rain).
        for (const std::string& folder : folders)
        {
            const bool rain = folder != entry.mFolder;
            AddBuiltEntry(archives, entry, folder, folder + ".params", [folder, rain](const sTrackBuild& built) {
                const std::string text = TrackLookParams(built.mGeometry, folder, rain);
                return std::vector<uint8_t>(text.begin(), text.end());
            });
        }
    }
    // The menus' track maps read each track's centre spline from the front end's archive, by its key.
    for (const sTrackEntry& entry : TrackSet().Tracks())
    {
        sArchiveMember outline;
        outline.mName = entry.mFolder + ".spline";
        outline.mInputs = {entry.Source()};
        outline.mMake = [track = entry.mFolder](cBuildContext& context, std::vector<uint8_t>& bytes) {
            const sTrackBuild* built = TrackSet().Build(context, track);
            if (!built)
                return false;
            bytes = WriteSplineFile(*built);
            return true;
        };
        archives.Add("frontend.ark", std::move(outline));
    }
    AddTrackPosterRules(archives);
    // The circuits' cut scenes, under the names the race looks for in the folder it loads.
    const auto text = [](std::string s) { return std::vector<uint8_t>(s.begin(), s.end()); };
    for (const sTrackEntry& entry : TrackSet().Tracks())
    {
        if (entry.mFolder.rfind("s_", 0) == 0)
            continue; // street courses have none
        for (const std::string& folder : FoldersOf(entry))
        {
            AddBuiltEntry(archives, entry, folder, "prerace_cutscene.xml",
                          [text](const sTrackBuild& built) { return text(WriteGridCutScene(built.mGeometry)); });
            AddBuiltEntry(archives, entry, folder, "postrace_cutscene.xml",
                          [text](const sTrackBuild& built) { return text(WritePodiumCutScene(built.mGeometry)); });
            AddBuiltEntry(archives, entry, folder, "prerace_splines.xml",
                          [text](const sTrackBuild&) { return text(WriteGridCutScenePaths()); });
            AddBuiltEntry(archives, entry, folder, "postrace_splines.xml",
                          [text](const sTrackBuild&) { return text(WriteEmptyCutScenePaths()); });
            AddBuiltEntry(archives, entry, folder, "prepractice_cutscene.xml",
                          [text](const sTrackBuild& built) { return text(WritePracticeCutScene(built.mGeometry)); });
            AddBuiltEntry(archives, entry, folder, "postpractice_cutscene.xml", [text](const sTrackBuild& built) {
                return text(WritePostPracticeCutScene(built.mGeometry));
            });
            AddBuiltEntry(archives, entry, folder, "prepractice_splines.xml",
                          [text](const sTrackBuild&) { return text(WriteGarageCutScenePaths(true)); });
            AddBuiltEntry(archives, entry, folder, "postpractice_splines.xml",
                          [text](const sTrackBuild&) { return text(WriteGarageCutScenePaths(false)); });
        }
    }
    // The start-light gantry's picture, the same in every folder of a track.
    AddEntryForEveryTrackFolder(archives, "_startlights.tex", [](const sTrackBuild& built) {
        std::string reason;
        return RenderSvgTexture(StartLightsSvg(StartLightsLayout(built.mGeometry.Description())), kStartLightsWidth,
                                kStartLightsHeight, reason);
    });
    // The sound boxes' file keeps the name the game looks for: "<folder>_sound_boxes.xml".
    AddEntryForEveryTrackFolder(archives, "_sound_boxes.xml",
                                [](const sTrackBuild& built) { return WriteSoundBoxesFile(built.mGeometry); });

    // The rolling-start points of every track, kept as a source of its own so that changing one track
    // rebuilds only that track; the tests check it against RollingStartParams.
    sArchiveMember rolling;
    rolling.mName = "rollingstart.params";
    rolling.mInputs = {kRollingStartSource};
    rolling.mMake = [](cBuildContext& context, std::vector<uint8_t>& bytes) {
        const std::string* text = context.Read(kRollingStartSource);
        if (!text)
            return false;
        bytes.assign(text->begin(), text->end());
        return true;
    };
    archives.Add("frontend.ark", std::move(rolling));
}
