#include "storage/files/mounting/mount_table.h"

#include "storage/files/archive/ark_loader.h"
#include "storage/files/compress/unpack_loader.h"
#include "storage/files/folder/folder_factory.h"
#include "storage/files/handles.h"
#include "storage/files/memory/async_file.h"
#include "storage/files/memory/mem_cache.h"

#include "core/utf8.h"
#include "platform/files/native_files.h"

#include <cstring>

namespace
{

constexpr uint32_t kDataBuffer = 131072;
constexpr uint32_t kOtherBuffer = 16384;

/// "root_exe|pcdata/strings/x.msg" names the data folder as "pcdata", wherever --data puts it: the
/// leading "pcdata" component is taken off and the rest is read through "data|".
class cDataFolderArkFactory : public ArkFactory
{
public:
    cDataFolderArkFactory(const char* name) : ArkFactory(name, "data|") {}
    bool TranslatePath(const char* path, char* out, size_t outSize, char* options) const override
    {
        const char* bar = std::strchr(path, '|');
        const char* rest = bar ? bar + 1 : path;
        std::string rewritten(path, static_cast<size_t>(rest - path));
        if (Utf8CompareNoCaseN(rest, "pcdata", 6) == 0 && (rest[6] == '/' || rest[6] == '\\'))
            rest += 7;
        rewritten += rest;
        return ArkFactory::TranslatePath(rewritten.c_str(), out, outSize, options);
    }
};

sDataFolders gFolders;

WinFileFactory gData("data", kDataBuffer);
WinFileFactory gCrowds("crowds", kDataBuffer);
ArkFactory gRootArchive("root_archive", "data|");
cDataFolderArkFactory gRootExe("root_exe");
ArkFactory gBikeExArchive("bike_ex_archive", "cache|data|bikes_extreme\\");
ArkFactory gBikeKvArchive("bike_kv_archive", "cache|data|bikes_main\\");
ArkFactory gRiderKvArchive("rider_kv_archive", "data|riders\\riders_main\\");
ArkFactory gRiderCareerArchive("rider_career_archive", "data|riders\\riders_career\\");
ArkFactory gRiderExtremeArchive("rider_extreme_archive", "data|riders\\riders_extreme\\");
ArkFactory gTrackArchive("track_archive", "data|tracks\\");
ArkFactory gRiderAnims("rider_anims", "data|riders\\generic\\");
ArkFactory gBikeKvDesign("bike_kv_design_data_archive", "data|bikes_main\\design_data\\");
ArkFactory gBikeExDesign("bike_ex_design_data_archive", "data|bikes_extreme\\design_data\\");
ArkFactory gChallenges("challenges", "data|challenges\\");
WinFileFactory gDefault("", kDataBuffer);
lzssUnpackFactory gLzss("lzss");
stdioFactory gStdio("stdio", 1024);
WinFileFactory gReplay("replay", kOtherBuffer);
WinAsyncFileFactory gFrontEndAsync("fe_async");
ArkFactory gFrontEndLoad("fe_load", "fe_async|");
MemLoaderFactory gCache("cache");
WinFileFactory gMusic("music", kOtherBuffer);
WinFileFactory gVideo("video", kOtherBuffer);
WinFileFactory gSettings("settings", kOtherBuffer);
WinFileFactory gSave("save", kOtherBuffer);
WinFileFactory gExe("exe", kOtherBuffer);
lzahUnpackFactory gLzah("lzah");
WinFileFactory gScripts("scripts", kOtherBuffer);
WinFileFactory gSoundtracks("soundtracks", kOtherBuffer);

VesFactory* const kMountTable[] = {
    &gData,
    &gCrowds,
    &gRootArchive,
    &gRootExe,
    &gBikeExArchive,
    &gBikeKvArchive,
    &gRiderKvArchive,
    &gRiderCareerArchive,
    &gRiderExtremeArchive,
    &gTrackArchive,
    &gRiderAnims,
    &gBikeKvDesign,
    &gBikeExDesign,
    &gChallenges,
    &gDefault,
    &gLzss,
    &gStdio,
    &gReplay,
    &gFrontEndAsync,
    &gFrontEndLoad,
    &gCache,
    &gMusic,
    &gVideo,
    &gSettings,
    &gSave,
    &gExe,
    &gLzah,
    &gScripts,
    &gSoundtracks,
};
static_assert(sizeof(kMountTable) / sizeof(kMountTable[0]) == 29);

void SetFolders(const sDataFolders& folders)
{
    gData.SetFolder(folders.mData);
    gCrowds.SetFolder(folders.mData + "crowds/");
    gDefault.SetFolder(folders.mData);
    gStdio.SetFolder(folders.mHome);
    gReplay.SetFolder(folders.mSave);
    gMusic.SetFolder(folders.mMusic);
    gVideo.SetFolder(folders.mVideo);
    gSettings.SetFolder(folders.mSave);
    gSave.SetFolder(folders.mSave);
    gExe.SetFolder(folders.mHome);
    gScripts.SetFolder("");
    gSoundtracks.SetFolder(folders.mSoundtracks);
}

} // namespace

bool MountFileSystems(const sMountSettings& settings)
{
    if (!LocateDataFolders(settings.mFolders, gFolders))
        return false;
    SetFolders(gFolders);
    for (VesFactory* factory : kMountTable)
        VesRegisterFactory(factory);
    // --home may name a folder that does not exist yet; the save folder goes inside it.
    Platform::Files::MakeDir(Platform::Files::ResolveNativePath(gFolders.mHome));
    DirectoryCreator("save(noassert)|", 1);
    if (settings.mLoadSettingsFile && FileMatchExists("exe|korvan.cfg", eVesFindMode::Files, 0))
        settings.mLoadSettingsFile("exe|korvan.cfg");
    return true;
}

const sDataFolders& VesDataFolders()
{
    return gFolders;
}

std::string BikeClassFolder(int bikeClass)
{
    return gFolders.mData + (bikeClass == 0 ? "bikes_main/" : "bikes_extreme/");
}
