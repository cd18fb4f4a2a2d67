// What the builder writes, read back the way the game reads it: the data folder is found by its mark, the
// string file, the HUD's pictures and every track's model come out of the archives through the real mounts,
// and the music and the logo film decode.

#include "../../render/model/model_test_support.h"
#include "built_data.h"
#include "datagen_run.h"

#include "anim/clips/anim_clip.h"
#include "anim/clips/skeleton.h"
#include "core/language_table.h"
#include "gen/text_ids.h"
#include "platform/gfx/null/null_device.h"
#include "race/drawn/track_visibility_map.h"
#include "render/model/model_file.h"
#include "render/shader/global_register_file.h"
#include "render/texture/texture.h"
#include "render/texture/texture_manager.h"
#include "render/trees/renderable_tree.h"
#include "render/vegetation/renderable_veggie.h"
#include "storage/files/handles.h"
#include "storage/files/strings/language_strings.h"
#include "texts/text_table.h"

#include <gtest/gtest.h>

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/vorbisfile.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <thread>

namespace fs = std::filesystem;

namespace
{

/// One build for every test here: the program's folder is the workspace, with pcdata/ in it.
using DatagenReadback = cBuiltDataTest;

TEST_F(DatagenReadback, TheGameFindsItsDataAndReadsTheTexts)
{
    ASSERT_TRUE(MountData()) << "the data, music or video folder was not recognised";

    ASSERT_TRUE(LoadLanguageStrings("English", 0));
    EXPECT_STREQ(LanguageTable::GetString(TextId::kLapOfLaps), "Lap %1.%2 of %3");
    EXPECT_STREQ(LanguageTable::GetString(TextId::kOrdinalFirst + 2), "3rd");
    EXPECT_STREQ(LanguageTable::GetString(TextId::kTrainingFailed), "Training Failed");
    // Every text has words, but for the gaps between the credits' groups.
    for (int32_t id = 0; id < TextId::kCount; ++id)
        if (id < kFirstCreditLine || id > kLastCreditLine)
        {
            ASSERT_GT(std::strlen(LanguageTable::GetString(id)), 0u) << "text " << id;
        }

    // The front end's archive holds the same file, for a game folder without the strings archive.
    Loader strings("root_exe|pcdata/strings/English.msg");
    Loader frontEnd("root_archive|frontend/English.msg");
    ASSERT_TRUE(strings.IsOpen());
    const uint32_t size = strings.Remaining();
    std::vector<uint8_t> a(size);
    ASSERT_EQ(strings.Read(a.data(), size), size);
    strings.Close();
    ASSERT_TRUE(frontEnd.IsOpen());
    ASSERT_EQ(frontEnd.Remaining(), size);
    std::vector<uint8_t> b(size);
    ASSERT_EQ(frontEnd.Read(b.data(), size), size);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a[0] | a[1] << 8, TextId::kCount);
}

TEST_F(DatagenReadback, TheHudAndRaceScreensFindTheirPicturesAtTheirSizes)
{
    ASSERT_TRUE(MountData());
    struct sPicture
    {
        std::string mPath;
        uint32_t mWidth, mHeight;
    };
    std::vector<sPicture> pictures = {
        {"overlays/speedo_backplate", 256, 128},
        {"overlays/speedo_speed_bar", 256, 128},
        {"overlays/speedo_background", 256, 128},
        {"overlays/speedo_edge", 64, 64},
        {"overlays/speedo_kmh", 128, 64},
        {"overlays/speedo_mph", 128, 64},
        {"overlays/HUD_LastLap_Bkg_Flag_01", 64, 64},
        {"overlays/overlay_chequer", 128, 128},
        {"overlays/HUD_PenaltyTime_Bkg_Spacer_02", 32, 64},
        {"overlays/HUD_BottomLeft_TxtBkg_01", 256, 32},
        {"overlays/map_bike", 32, 32},
        {"overlays/halo", 64, 64},
        {"overlays/telemetry_key_outer", 32, 32},
        {"overlays/overlay_ellipse", 128, 64},
        {"overlays/replay_FE_Replay_Txt_Yellow_01", 512, 128},
        {"frontend/challenge_nomedal_01", 64, 64},
        {"frontend/HUD_TrafficLights_X_BottomSpacer_01", 64, 64},
        {"frontend/KV_MenuOverlay_LS_32Bit_08", 512, 256},
        {"frontend/KV_RMenu_Overlay_Yellow_04", 256, 64},
        {"frontend/missing_main", 512, 256},
        {"frontend/New_Extreme_Logo_0100", 512, 128},
    };
    for (const char* gear : {"neutral", "1st", "2nd", "3rd", "4th", "5th", "6th"})
        pictures.push_back({std::string("overlays/speedo_gears_") + gear, 128, 128});
    for (int i = 0; i < 10; ++i)
    {
        pictures.push_back({"overlays/speedo_speed_" + std::to_string(i), 128, 128});
        pictures.push_back({"overlays/countdown_" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1), 256, 256});
        if (i > 0)
            pictures.push_back({"overlays/speedo_revs_" + std::to_string(i), 256, 64});
    }
    for (const sPicture& picture : pictures)
    {
        // The texture stream's head: flags (2 bytes), type, levels, then width and height (2 bytes each).
        Loader loader(("root_archive|" + picture.mPath + ".tex").c_str());
        ASSERT_TRUE(loader.IsOpen()) << picture.mPath;
        uint8_t head[8] = {};
        ASSERT_EQ(loader.Read(head, sizeof(head)), sizeof(head)) << picture.mPath;
        EXPECT_EQ(uint32_t(head[4] | head[5] << 8), picture.mWidth) << picture.mPath;
        EXPECT_EQ(uint32_t(head[6] | head[7] << 8), picture.mHeight) << picture.mPath;
        EXPECT_EQ(loader.Remaining(), picture.mWidth * picture.mHeight * 4) << picture.mPath;
    }
    Loader page("root_archive|overlays/speedo.tpage");
    EXPECT_TRUE(page.IsOpen());
}

TEST_F(DatagenReadback, TheGameStartsOnTheData)
{
    // The program makes its save folder once it has found and mounted its data folders.
    const std::string program = std::string(KORVAN_BINARY_DIR) + "/bin/korvan";
    ASSERT_TRUE(fs::exists(program)) << "build the korvan program first";
    const fs::path home = Data().parent_path() / "program_home";
    const std::string homeArg = "--home=" + home.string();
    const std::string dataArg = "--data=" + Data().string();
    const pid_t pid = fork();
    if (pid == 0)
    {
        execl(program.c_str(), program.c_str(), "--headless", homeArg.c_str(), dataArg.c_str(), nullptr);
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    bool exited = false;
    for (int i = 0; i < 300 && !fs::exists(home / "save"); ++i)
    {
        if (waitpid(pid, &status, WNOHANG) == pid)
        {
            exited = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_FALSE(exited) << "the program ended with status " << status;
    EXPECT_TRUE(fs::exists(home / "save"));
    if (!exited)
    {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

TEST_F(DatagenReadback, EveryTrackModelLoadsFromItsArchive)
{
    ASSERT_TRUE(MountData());
    ModelTest::cModelWorld world(Gfx::CreateNullDevice(Gfx::sDeviceSettings()));
    // The tracks' grass and trees are the engine's own renderables.
    ASSERT_TRUE(Veggie::RegisterRenderableVeggie(Pigmo2::cRenderableFactory::Instance()));
    ASSERT_TRUE(Trees::RegisterTreeRenderables(Pigmo2::cRenderableFactory::Instance()));
    std::vector<std::string> folders;
    // Beside the tracks, "instances.ark" holds the kinds of the trackside objects and "movers.ark" the
    // moving assets, which cast shadows and are seen in the track's reflection.
    for (const auto& entry : fs::directory_iterator(Data() / "tracks"))
        if (entry.path().extension() == ".ark" && entry.path().stem() != "instances" && entry.path().stem() != "movers")
            folders.push_back(entry.path().stem().string());
    for (const char* mover : {"track_archive|movers/recovery_truck", "track_archive|movers/tractor"})
    {
        Model::cModelFile model(mover, nullptr, nullptr, false, false);
        ASSERT_GT(model.RenderableCount(), 0u) << mover;
        EXPECT_TRUE(model.CastsShadows()) << mover;
        EXPECT_TRUE(model.IsReflectedInTrack()) << mover;
        // Nothing is cut out of a mover, so the game may draw it without the alpha test.
        EXPECT_TRUE(model.Renderable(0).mFlags & Pigmo2::kRenderableOpaqueAlpha) << mover;
    }
    std::sort(folders.begin(), folders.end());
    ASSERT_GE(folders.size(), 35u);
    int tracksWithMaps = -1;
    for (const std::string& folder : folders)
    {
        const std::string name = "track_archive|" + folder + "/" + folder;
        Model::cBigModelFile model(name, nullptr, nullptr, false);
        ASSERT_GT(model.RenderableCount(), 0u) << name;
        ASSERT_GT(model.EntryCount(), 0u) << name;
        EXPECT_GT(model.GetBoundingSphere().mRadius, 100.0f) << name << ": read to the end, where the bounds are";
        // The builder makes the visibility maps only when asked, for every track or none. Where they are,
        // each direction's map has a bit for every renderable, and leaves some out somewhere.
        for (const bool reversed : {false, true})
        {
            cTrackVisiblilityMap map(reversed);
            const bool loaded = map.Load(folder);
            if (tracksWithMaps < 0)
                tracksWithMaps = loaded ? 1 : 0;
            ASSERT_EQ(loaded, tracksWithMaps > 0) << name << ": some tracks have visibility maps, others not";
            if (!loaded)
                continue;
            EXPECT_EQ(map.Renderables(), model.RenderableCount()) << name;
            size_t fewest = model.RenderableCount();
            for (int slot = 0; slot < cTrackVisiblilityMap::kSlots; ++slot)
            {
                const sTrackVisibilityRecord* record = map.RecordAt((float(slot) + 0.5f) / 100.0f);
                ASSERT_NE(record, nullptr) << name << " at " << slot;
                fewest = std::min(fewest, size_t(record->mMaxRenderables));
            }
            EXPECT_LT(fewest, model.RenderableCount()) << name;
        }
    }
}

TEST_F(DatagenReadback, EveryTrackHasTheCubeItsBikesMirrorAndRainGreysItsSky)
{
    ASSERT_TRUE(MountData());
    ModelTest::cModelWorld world(Gfx::CreateNullDevice(Gfx::sDeviceSettings()));
    std::vector<std::string> folders;
    for (const auto& entry : fs::directory_iterator(Data() / "tracks"))
        if (entry.path().extension() == ".ark" && entry.path().stem() != "instances" && entry.path().stem() != "movers")
            folders.push_back(entry.path().stem().string());
    ASSERT_GE(folders.size(), 35u);
    // Blue, green, red and alpha of the texel straight overhead.
    std::map<std::string, std::array<int, 4>> overhead;
    for (const std::string& folder : folders)
    {
        // The set the track's big model loads.
        Pigmo2::cGenericTextureManager textures("track_archive|" + folder + "/" + folder);
        const Pigmo2::cTexture* cube = textures.FindByName("surroundings_cube");
        ASSERT_NE(cube, nullptr) << folder;
        ASSERT_TRUE(cube->IsCube()) << folder;
        Gfx::cTexture* device = cube->DeviceTexture();
        ASSERT_NE(device, nullptr) << folder;
        EXPECT_EQ(device->Width(), 32u) << folder;
        EXPECT_EQ(device->Levels(), 6u) << folder;
        const Gfx::sMappedLevel map = device->Lock(0, Gfx::eCubeFace::PositiveY);
        ASSERT_NE(map.mBits, nullptr) << folder;
        const uint8_t* t = map.mBits + 16 * size_t(map.mPitch) + 16 * 4;
        overhead[folder] = {t[0], t[1], t[2], t[3]};
        device->Unlock(0, Gfx::eCubeFace::PositiveY);
        EXPECT_EQ(overhead[folder][3], 255) << folder << ": the sun stands well away from the zenith";
    }
    int wet = 0;
    for (const auto& [folder, texel] : overhead)
    {
        const size_t cut = folder.rfind("_rainy");
        if (cut == std::string::npos || cut + 6 != folder.size())
            continue;
        ++wet;
        ASSERT_TRUE(overhead.count(folder.substr(0, cut))) << folder;
        const std::array<int, 4>& dry = overhead[folder.substr(0, cut)];
        EXPECT_LT(texel[0] - texel[2], dry[0] - dry[2]) << folder << ": a grey sky overhead in the rain";
    }
    EXPECT_GE(wet, 4);
}

TEST_F(DatagenReadback, TheRiderSkeletonAndClipsLoadFromTheirArchive)
{
    ASSERT_TRUE(MountData());
    std::unique_ptr<Vetrin::cSkeleton> skeleton = Vetrin::LoadSkeletonFile("rider_anims|rider.skel");
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->BoneCount(), 24);
    EXPECT_EQ(skeleton->FindBone("head"), 5);
    const char* const clips[] = {"lean",      "tuck",      "brake",          "wheelie",      "idle",
                                 "look_back", "celebrate", "celebrate_wave", "crash_tumble", "crash_slide"};
    for (const char* name : clips)
    {
        const std::string path = std::string("rider_anims|") + name + ".bac";
        std::unique_ptr<Vetrin::cAnimClip> clip = Vetrin::LoadAnimClipFile(path.c_str());
        ASSERT_NE(clip, nullptr) << path;
        EXPECT_EQ(clip->BoneCount(), skeleton->BoneCount()) << path;
        EXPECT_GT(clip->Duration(), 0.0f) << path;
    }
    // The rider's own pose tables and compressed gestures.
    for (const char* name : {"lean.animclip", "tuck.animclip", "look_back.animclipz", "crash_tumble.animclipz",
                             "Rider_Idle_1_headturn_60frs.animclipz", "Rider_Idle_5_helmet_60frs.animclipz"})
    {
        Loader file((std::string("rider_anims|") + name).c_str());
        ASSERT_TRUE(file.IsOpen()) << name;
        EXPECT_GT(file.Remaining(), 100u) << name;
    }
}

// The menus' bikes stand on a plinth of each class, centred on its foot, whose top is where the wheels go.
TEST_F(DatagenReadback, EachBikeClassHasAStandCentredOnItsFoot)
{
    ASSERT_TRUE(MountData());
    ModelTest::cModelWorld world(Gfx::CreateNullDevice(Gfx::sDeviceSettings()));
    for (const char* name : {"bike_kv_archive|kv/stand", "bike_ex_archive|ex/stand"})
    {
        Model::cModelFile model(name, nullptr, nullptr, false, false);
        ASSERT_GT(model.RenderableCount(), 0u) << name;
        const Box3 box = model.GetBoundingBox();
        EXPECT_NEAR(box.mMin.y, 0.0f, 1e-4f) << name;
        EXPECT_NEAR(box.mMax.y, 0.07f, 1e-4f) << name;
        EXPECT_NEAR(box.mMin.x + box.mMax.x, 0.0f, 1e-3f) << name;
        EXPECT_NEAR(box.mMin.z + box.mMax.z, 0.0f, 1e-3f) << name;
        // Wide enough for a bike's whole length.
        EXPECT_GT(box.mMax.z - box.mMin.z, 2.2f) << name;
    }
}

TEST_F(DatagenReadback, TheGlobalRegisterFileReadsBack)
{
    sGlobalRegisterFile file;
    std::string reason;
    const std::vector<uint8_t> bytes = ReadBytes(Data() / "default.global_regs");
    ASSERT_TRUE(ReadGlobalRegisterFile(bytes, file, &reason)) << reason;
    const auto trans = std::find_if(file.mFloats.begin(), file.mFloats.end(),
                                    [](const sGlobalFloatRecord& r) { return r.mName == "Trans"; });
    ASSERT_NE(trans, file.mFloats.end());
    EXPECT_EQ(trans->mRegisters, 4u);
    EXPECT_NE(std::find(file.mSamplers.begin(), file.mSamplers.end(), "cloudshadow_cubemap"), file.mSamplers.end());
    // Arrays hold as many registers as their writers fill; a shorter register keeps only the first
    // entries: the people skinned on the graphics card read an outfit's offset for each of their 22 atlas
    // quadrants (shorter, every jacket, hat and prop shows tile 0), characters a matrix a bone, the
    // vegetation four corners and two and four vectors a face-me card, trees four wind matrices.
    const struct
    {
        const char* mName;
        uint32_t mRegisters;
    } arrays[] = {
        {"crew_base_texture_g_uvoffsets", 22}, {"bonebind_JointToModelMatrices", 192},  {"VeggieFaceme_PC_g_vScale", 4},
        {"VeggieFaceme_PC_g_vExpand", 32},     {"VeggieFaceme_PC_g_vUV_and_vFade", 64}, {"tree_g_matWind", 16},
        {"tree_leafs_g_vFaceMe", 16},
    };
    for (const auto& array : arrays)
    {
        const auto found = std::find_if(file.mFloats.begin(), file.mFloats.end(),
                                        [&](const sGlobalFloatRecord& r) { return r.mName == array.mName; });
        ASSERT_NE(found, file.mFloats.end()) << array.mName;
        EXPECT_EQ(found->mRegisters, array.mRegisters) << array.mName;
    }
}

/// The whole music file through the Vorbis decoder, as floats of the left channel.
std::vector<float> DecodeLeft(const std::vector<uint8_t>& bytes, int& channels, long& rate)
{
    struct sSource
    {
        const std::vector<uint8_t>* mBytes;
        size_t mAt = 0;
    } source{&bytes};
    ov_callbacks callbacks{};
    callbacks.read_func = [](void* out, size_t size, size_t count, void* self) -> size_t {
        sSource& s = *static_cast<sSource*>(self);
        const size_t n = std::min(size * count, s.mBytes->size() - s.mAt);
        std::memcpy(out, s.mBytes->data() + s.mAt, n);
        s.mAt += n;
        return n / size;
    };
    OggVorbis_File file;
    EXPECT_EQ(ov_open_callbacks(&source, &file, nullptr, 0, callbacks), 0);
    channels = ov_info(&file, -1)->channels;
    rate = ov_info(&file, -1)->rate;
    std::vector<float> left;
    for (;;)
    {
        float** pcm = nullptr;
        int section = 0;
        const long n = ov_read_float(&file, &pcm, 4096, &section);
        if (n <= 0)
            break;
        left.insert(left.end(), pcm[0], pcm[0] + n);
    }
    ov_clear(&file);
    return left;
}

TEST_F(DatagenReadback, TheMusicIsStereoVorbisThatLoopsWithoutAClick)
{
    const std::vector<uint8_t> bytes = ReadBytes(Data() / "music/frontend.ogg");
    EXPECT_LT(bytes.size(), 400u * 1024u) << "the loop should stay small";
    int channels = 0;
    long rate = 0;
    const std::vector<float> left = DecodeLeft(bytes, channels, rate);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(rate, 44100);
    // Eight bars of four beats at 108 beats a minute.
    EXPECT_NEAR(static_cast<double>(left.size()) / rate, 8 * 4 * 60.0 / 108.0, 0.01);

    // Sounding, and not clipped.
    float peak = 0.0f;
    double energy = 0.0;
    for (float v : left)
    {
        peak = std::max(peak, std::fabs(v));
        energy += v * v;
    }
    EXPECT_LT(peak, 1.0f);
    EXPECT_GT(std::sqrt(energy / left.size()), 0.05);

    // The step from the last sample to the first is no larger than the steps the music itself takes there.
    float steps = 0.0f;
    for (size_t i = left.size() - 2000; i + 1 < left.size(); ++i)
        steps = std::max(steps, std::fabs(left[i + 1] - left[i]));
    for (size_t i = 0; i + 1 < 2000; ++i)
        steps = std::max(steps, std::fabs(left[i + 1] - left[i]));
    EXPECT_LE(std::fabs(left.front() - left.back()), steps * 1.2f);
}

TEST_F(DatagenReadback, TheLogoFilmIsTheoraAtTwentyFiveFramesWithSound)
{
    const std::vector<uint8_t> bytes = ReadBytes(Data() / "video/quellon.vid");
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));

    th_info info;
    th_info_init(&info);
    th_comment comment;
    th_comment_init(&comment);
    th_setup_info* setup = nullptr;
    th_dec_ctx* decoder = nullptr;
    ogg_stream_state pictures;
    int pictureSerial = -1;
    int streams = 0;
    int frames = 0;
    int brightestMiddle = 0;
    int brightestFirst = 255;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1)
    {
        if (ogg_page_bos(&page))
        {
            ++streams;
            ogg_stream_state probe;
            ogg_stream_init(&probe, ogg_page_serialno(&page));
            ogg_stream_pagein(&probe, &page);
            ogg_packet packet;
            ogg_stream_packetout(&probe, &packet);
            if (pictureSerial < 0 && th_decode_headerin(&info, &comment, &setup, &packet) > 0)
            {
                pictureSerial = ogg_page_serialno(&page);
                pictures = probe;
                continue;
            }
            EXPECT_EQ(std::memcmp(packet.packet + 1, "vorbis", 6), 0) << "the second stream is the sound";
            ogg_stream_clear(&probe);
            continue;
        }
        if (ogg_page_serialno(&page) != pictureSerial)
            continue;
        ogg_stream_pagein(&pictures, &page);
        ogg_packet packet;
        while (ogg_stream_packetout(&pictures, &packet) > 0)
        {
            if (!decoder)
            {
                if (th_decode_headerin(&info, &comment, &setup, &packet) > 0)
                    continue;
                decoder = th_decode_alloc(&info, setup);
            }
            ASSERT_GE(th_decode_packetin(decoder, &packet, nullptr), 0);
            th_ycbcr_buffer planes;
            th_decode_ycbcr_out(decoder, planes);
            int brightest = 0;
            for (int y = 0; y < planes[0].height; ++y)
                for (int x = 0; x < planes[0].width; ++x)
                    brightest = std::max<int>(brightest, planes[0].data[y * planes[0].stride + x]);
            if (frames == 0)
                brightestFirst = brightest;
            if (frames == 45)
                brightestMiddle = brightest;
            ++frames;
        }
    }
    EXPECT_EQ(streams, 2);
    EXPECT_EQ(info.fps_numerator / std::max(1u, info.fps_denominator), 25u);
    EXPECT_EQ(info.pic_width, 640u);
    EXPECT_EQ(frames, 90); // 3.6 seconds
    EXPECT_LT(brightestFirst, 40) << "the film starts in the dark";
    EXPECT_GT(brightestMiddle, 200) << "the logo shows in the middle";

    if (decoder)
        th_decode_free(decoder);
    th_setup_free(setup);
    th_comment_clear(&comment);
    th_info_clear(&info);
    if (pictureSerial >= 0)
        ogg_stream_clear(&pictures);
    ogg_sync_clear(&sync);
}

TEST_F(DatagenReadback, TheRoosterTailsLoadFromTheDataFolder)
{
    ASSERT_TRUE(MountData());
    ModelTest::cModelWorld world(Gfx::CreateNullDevice(Gfx::sDeviceSettings()));
    for (const char* side : {"front", "rear"})
    {
        const std::string name = std::string("models/bike_effects/bike_rooster_") + side;
        Model::cModelFile model(name, nullptr, nullptr, false, false);
        ASSERT_GT(model.RenderableCount(), 0u) << name;
        // Seen in the wet track with the bikes, and never casting a shadow.
        EXPECT_TRUE(model.IsReflectedOther()) << name;
        EXPECT_FALSE(model.CastsShadows()) << name;
        EXPECT_LT(model.GetBoundingSphere().mRadius, 3.0f) << name;
    }
}

} // namespace
