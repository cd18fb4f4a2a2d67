#include "trackart/trackart_rules.h"

#include "crowds/crowd_placements.h"
#include "render_files/material_set.h"
#include "render_files/model_writer.h"
#include "render_files/texture_file.h"
#include "trackart/crowd_file.h"
#include "trackart/static_shadows.h"
#include "trackart/surroundings_cube.h"
#include "trackart/textures.h"
#include "trackart/theme.h"
#include "trackart/track_art.h"
#include "trackart/visibility_map.h"
#include "tracks/track_rules.h"

#include <memory>
#include <string>

namespace
{
using TrackArt::sTrackArt;

/// A track's art, made once per run by whichever entry asks first.
struct sTrackArtBuild
{
    sTrackArt mArt;
    TrackArt::sTheme mThemeCopy;
    const TrackArt::sTheme* mTheme = nullptr;
    const cTrackGeometry* mGeometry = nullptr;
};

bool gVisibilityMaps = true;

std::vector<std::unique_ptr<cShared<sTrackArtBuild>>>& Builds()
{
    static std::vector<std::unique_ptr<cShared<sTrackArtBuild>>> builds;
    return builds;
}

std::vector<uint8_t> TextureFileOf(const TrackArt::sTheme& theme, bool sky)
{
    std::vector<std::vector<uint8_t>> records;
    for (const TrackArt::sTextureRecord& r : TrackArt::ThemeTextureRecords(theme))
        if ((r.mName == TrackArt::eTex::kSky) == sky)
            records.push_back(r.mBytes);
    return RenderFiles::WriteTextureFile(records);
}

/// The big model's textures: the theme's, the clouds' shadow, the track's static shadows and the cube that
/// the bikes' paint mirrors.
std::vector<uint8_t> TrackTextureFile(const sTrackArtBuild& build)
{
    std::vector<std::vector<uint8_t>> records;
    for (const TrackArt::sTextureRecord& r : TrackArt::ThemeTextureRecords(*build.mTheme))
        if (r.mName != TrackArt::eTex::kSky)
            records.push_back(r.mBytes);
    records.push_back(RenderFiles::WriteTextureRecord(TrackArt::CloudShadowTexture(*build.mTheme)));
    for (const RenderFiles::sTextureSource& shadow : build.mArt.mShadows.mTextures)
        records.push_back(RenderFiles::WriteTextureRecord(shadow));
    const bool street = build.mGeometry->Description().mKind == eTrackKind::Street;
    records.push_back(TrackArt::SurroundingsCubeRecord(*build.mTheme, street));
    return RenderFiles::WriteTextureFile(records);
}

using tArtWriter = std::vector<uint8_t> (*)(const sTrackArtBuild&);

struct sArtFile
{
    const char* mSuffix; ///< After the folder name
    tArtWriter mWrite;
};

const sArtFile kArtFiles[] = {
    {".caff", [](const sTrackArtBuild& b) { return RenderFiles::WriteModel(b.mArt.mModel); }},
    {".textures", [](const sTrackArtBuild& b) { return TrackTextureFile(b); }},
    {".shadows", [](const sTrackArtBuild& b) { return TrackArt::WriteShadowFile(b.mArt.mShadows.mRegions); }},
    {".vis", [](const sTrackArtBuild& b) { return TrackArt::VisibilityFileOf(*b.mGeometry, b.mArt.mModel); }},
    {".shaderinst", [](const sTrackArtBuild& b) { return RenderFiles::WriteMaterialSet(b.mArt.mMaterials); }},
    {"_sky.caff", [](const sTrackArtBuild& b) { return RenderFiles::WriteModel(b.mArt.mSky); }},
    {"_sky.textures", [](const sTrackArtBuild& b) { return TextureFileOf(*b.mTheme, true); }},
    {"_sky.shaderinst", [](const sTrackArtBuild& b) { return RenderFiles::WriteMaterialSet(b.mArt.mSkyMaterials); }},
    {".crowd", [](const sTrackArtBuild& b) { return TrackArt::WriteCrowdFile(*b.mGeometry, b.mArt.mStands); }},
    // A name that begins with "/" is the whole entry name.
    {"/crowd_instances.smart",
     [](const sTrackArtBuild& b) {
         const bool street = b.mGeometry->Description().mKind == eTrackKind::Street;
         return CrowdPlacements::WriteSmartFile(CrowdPlacements::PlaceCrowd(*b.mGeometry, b.mArt.mStands, street));
     }},
};
} // namespace

void SetTrackVisibilityMapsBuilt(bool built)
{
    gVisibilityMaps = built;
}

bool TrackVisibilityMapsBuilt()
{
    return gVisibilityMaps;
}

void AddTrackArtRules(cArchivePlan& archives)
{
    std::vector<std::string> themes;
    for (const std::string& name : TrackArt::ThemeNames())
        themes.push_back(TrackArt::ThemeSource(name));
    for (const sTrackEntry& entry : TrackSet().Tracks())
    {
        const std::string track = entry.mFolder;
        // One build for the dry folder and one, under rain, for the wet one.
        cShared<sTrackArtBuild>* shared[2] = {nullptr, nullptr};
        for (int wet = 0; wet < (entry.mRain ? 2 : 1); ++wet)
        {
            Builds().push_back(
                std::make_unique<cShared<sTrackArtBuild>>([track, wet](cBuildContext& context, sTrackArtBuild& out) {
                    const sTrackBuild* built = TrackSet().Build(context, track);
                    if (!built)
                        return false;
                    const std::string& theme = built->mGeometry.Description().mTheme;
                    const TrackArt::sTheme* dry = TrackArt::FindTheme(context, theme);
                    if (!dry)
                    {
                        context.Fault(built->mGeometry.Description().mSource, 0,
                                      "no theme '" + theme + "' to draw it with");
                        return false;
                    }
                    out.mThemeCopy = wet ? TrackArt::RainyTheme(*dry) : *dry;
                    out.mTheme = &out.mThemeCopy;
                    out.mGeometry = &built->mGeometry;
                    TrackArt::sTrackArtOptions options;
                    options.mRacingLine = &built->mRacingLine;
                    TrackArt::BuildTrackArt(built->mGeometry, out.mThemeCopy, out.mArt, options);
                    return true;
                }));
            shared[wet] = Builds().back().get();
        }
        std::vector<std::string> folders = {entry.mFolder};
        if (entry.mRain)
            folders.push_back(entry.mFolder + "_rainy");
        for (size_t f = 0; f < folders.size(); ++f)
            for (const sArtFile& file : kArtFiles)
            {
                if (!gVisibilityMaps && std::string(file.mSuffix) == ".vis")
                    continue;
                const std::string& folder = folders[f];
                cShared<sTrackArtBuild>* build = shared[f];
                sArchiveMember member;
                member.mName = file.mSuffix[0] == '/' ? std::string(file.mSuffix + 1) : folder + file.mSuffix;
                member.mInputs = {entry.Source()};
                member.mInputs.insert(member.mInputs.end(), themes.begin(), themes.end());
                const tArtWriter write = file.mWrite;
                member.mMake = [build, write](cBuildContext& context, std::vector<uint8_t>& bytes) {
                    const sTrackArtBuild* art = build->Get(context);
                    if (!art)
                        return false;
                    bytes = write(*art);
                    return true;
                };
                AddTrackArchiveEntry(archives, folder, std::move(member));
            }
    }
}
