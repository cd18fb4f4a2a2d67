// The real mix of a race's sounds, made from the game's own sound files and written to a file by the audio
// library's disk driver: the engine's pitch follows the revs, rising through a gear and falling at the
// up-shift and full throttle stands well above idle; a passing bike crosses from one channel to the other; a
// paused race falls silent; the start beeps sit just above the idling grid and the music under the engines.

#include "audio/manager/front_end_sounds.h"
#include "audio/manager/sound_manager.h"
#include "audio/manager/stream_player.h"
#include "tweak/tweak_variable.h"

#include "../../capture_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Audio;

namespace
{

/// Both wheels on that surface, the rear one spinning by that much.
void OnGround(sAudioBike& bike, eSurface surface, float spin = 0.0f)
{
    bike.mSurface = surface;
    for (sAudioWheel& wheel : bike.mWheels)
    {
        wheel.mSurface = surface;
        wheel.mOnGround = true;
    }
    bike.mWheels[1].mSpin = spin;
}

constexpr int kCaptureRate = 48000;
constexpr double kUpdatesPerSecond = 60.0; ///< The audio thread's updates per second of the race's sound

/// The engine's main frequency in the left channel over [from, to) seconds: the lowest peak of the spectrum
/// between 60 and 1200 hertz that reaches 40 % of the highest, so that neither a strong overtone nor the
/// small unevenness of the firing is taken for it.
double MainHertz(const std::vector<float>& stereo, double from, double to)
{
    const size_t begin = size_t(from * kCaptureRate);
    const size_t end = std::min(stereo.size() / 2, size_t(to * kCaptureRate));
    if (end <= begin)
        return 0.0;
    std::vector<double> magnitude;
    for (int hz = 60; hz <= 1200; ++hz)
        magnitude.push_back(CaptureToneEnergy(stereo, kCaptureRate, hz, from, to));
    const double top = *std::max_element(magnitude.begin(), magnitude.end());
    for (size_t i = 1; i + 1 < magnitude.size(); ++i)
        if (magnitude[i] >= 0.4 * top && magnitude[i] >= magnitude[i - 1] && magnitude[i] >= magnitude[i + 1])
            return 60.0 + double(i);
    return 0.0;
}

/// Energy of one channel over [from, to) seconds.
double ChannelEnergy(const std::vector<float>& stereo, int channel, double from, double to)
{
    const size_t begin = size_t(from * kCaptureRate);
    const size_t end = std::min(stereo.size() / 2, size_t(to * kCaptureRate));
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i)
        sum += double(stereo[2 * i + size_t(channel)]) * stereo[2 * i + size_t(channel)];
    return end > begin ? sum / double(end - begin) : 0.0;
}

/// A race's sound on the disk driver, from the built game data: hand it snapshots, then read the mix back.
class RaceMix : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::filesystem::path data = std::filesystem::path(KORVAN_BINARY_DIR) / "bin" / "pcdata" / "sounds";
        if (!std::filesystem::exists(data / "race.evt"))
            GTEST_SKIP() << "no game data built in " << data;
        mCapture = std::filesystem::temp_directory_path() / ("korvan_race_mix_" + std::to_string(getpid()) + ".raw");
        std::filesystem::remove(mCapture);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", mCapture.c_str(), 1);
        sSoundManagerConfig config;
        config.mFolder = data.string();
        config.mMusicFolder = (data.parent_path() / "music").string() + "/";
        config.mReport = [](const char*, void* user) { ++*static_cast<int*>(user); };
        config.mReportUser = &mReports;
        mManager = std::make_unique<cSoundManager>(config);
        ASSERT_FALSE(mManager->IsSilent()) << "the disk driver should open";
        ASSERT_TRUE(mManager->LoadSoundBanks());
        mManager->LoadTrack(1);
        // Opening the device and loading the banks take a while on a busy machine, and the driver writes
        // silence meanwhile: the test's own mix starts here.
        mStartFrame = size_t(cCaptureClock(mCapture, kCaptureRate, 2).Seconds() * kCaptureRate);
    }
    void TearDown() override { std::filesystem::remove(mCapture); }

    /// The open air of a race away from the stands, heard everywhere, is taken out of the mix so that the
    /// sounds under test stand alone. A setting of the sound database, as the console would change it.
    static void QuietOpenAir() { FindTweakVariable("Sound/MasterSettings/Default/AmbientVolume")->SetFromText("0"); }
    /// The engines are taken out of the mix in the same way.
    static void QuietEngines()
    {
        for (const char* engine : {"Kv", "Ex"})
            FindTweakVariable(std::string("Sound/Vehicles/Engine/") + engine + "/Volume")->SetFromText("0");
    }
    /// Seconds of mix written since the set-up.
    double Now() const
    {
        return cCaptureClock(mCapture, kCaptureRate, 2).Seconds() - double(mStartFrame) / kCaptureRate;
    }
    /// Hands the snapshot over once per game step until `until` seconds of mix have been written.
    void RunUntil(double until, const sAudioSnapshot& snapshot)
    {
        cCaptureClock(mCapture, kCaptureRate, 2)
            .RunFor(
                until - Now(), [&] { mManager->SyncGameState(snapshot); }, std::chrono::milliseconds(16));
    }
    /// Hands the snapshot over until the audio thread has run `seconds` of its own updates with it and at
    /// least as much mix has been written; the mix time then, where the change is heard in full. On a busy
    /// machine the thread falls behind the mix, and a change made at one moment of the mix reaches it late.
    double Settle(double seconds, const sAudioSnapshot& snapshot)
    {
        mManager->SyncGameState(snapshot);
        // The pass under way may have taken the snapshot before this one.
        const uint64_t updates = mManager->UpdateCount() + 1 + uint64_t(std::ceil(seconds * kUpdatesPerSecond));
        RunUntil(Now() + seconds, snapshot);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (mManager->UpdateCount() < updates && std::chrono::steady_clock::now() < giveUp)
        {
            mManager->SyncGameState(snapshot);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        return Now();
    }
    /// Unloads the race and closes the device, which flushes the file; the stereo frames of the mix since the
    /// set-up.
    std::vector<float> Finish()
    {
        mManager->UnloadRace();
        mManager.reset();
        std::vector<float> samples(std::filesystem::file_size(mCapture) / sizeof(float));
        std::ifstream(mCapture, std::ios::binary)
            .read(reinterpret_cast<char*>(samples.data()), std::streamsize(samples.size() * sizeof(float)));
        samples.erase(samples.begin(), samples.begin() + std::ptrdiff_t(std::min(samples.size(), 2 * mStartFrame)));
        return samples;
    }

    std::filesystem::path mCapture;
    size_t mStartFrame = 0; ///< Frames of the mix written before the test began
    int mReports = 0;
    std::unique_ptr<cSoundManager> mManager;
};

} // namespace

TEST_F(RaceMix, EnginePitchFollowsTheRevsAndDropsAtTheUpShift)
{
    sAudioSnapshot snapshot;
    snapshot.mBikeCount = 1;
    snapshot.mBikes[0].mPosition = Vector3(0.0f, 0.0f, 3.0f);
    snapshot.mBikes[0].mLoad = 1.0f;
    snapshot.mBikes[0].mMaxRevs = 14500.0f;
    snapshot.mBikes[0].mSurface = eSurface::None;
    // Each revs is held for a while; the measured window skips the start of each hold.
    struct sHold
    {
        float mRevs;
        int mGear;
        double mFrom = 0.0, mTo = 0.0;
    };
    std::vector<sHold> holds = {{3500.0f, 1}, {7000.0f, 1}, {10500.0f, 1}, {7350.0f, 2}};
    for (sHold& hold : holds)
    {
        snapshot.mBikes[0].mRevs = hold.mRevs;
        snapshot.mBikes[0].mGear = hold.mGear;
        hold.mFrom = Now() + 0.2;
        RunUntil(Now() + 0.6, snapshot);
        hold.mTo = Now() - 0.05;
    }
    const std::vector<float> samples = Finish();
    EXPECT_EQ(mReports, 0);
    std::vector<double> hertz;
    for (const sHold& hold : holds)
        hertz.push_back(MainHertz(samples, hold.mFrom, hold.mTo));
    ASSERT_GT(hertz[0], 0.0) << "the engine should be heard";
    // The kv engine fires four times in two revolutions: its main frequency is revs / 30 hertz.
    for (size_t i = 0; i < holds.size(); ++i)
        EXPECT_NEAR(hertz[i], holds[i].mRevs / 30.0, 3.0) << "at " << holds[i].mRevs << " revs";
    EXPECT_LT(hertz[3], 0.8 * hertz[2]) << "the up-shift should drop the pitch";
    float loudest = 0.0f;
    for (float s : samples)
        loudest = std::max(loudest, std::abs(s));
    EXPECT_LE(loudest, 1.0f) << "clipped";
}

TEST_F(RaceMix, APassingBikeCrossesTheChannelsAndPausingSilencesIt)
{
    sAudioSnapshot snapshot;
    snapshot.mBikeCount = 1;
    sAudioBike& bike = snapshot.mBikes[0];
    bike.mRevs = 9000.0f;
    bike.mLoad = 1.0f;
    bike.mMaxRevs = 14500.0f;
    bike.mSurface = eSurface::None;
    bike.mVelocity = Vector3(20.0f, 0.0f, 0.0f);
    // Across the front of the listener, from one side to the other, then held there with the race paused.
    const double passSeconds = 1.6;
    while (Now() < passSeconds)
    {
        bike.mPosition = Vector3(float(-16.0 + 32.0 * Now() / passSeconds), 0.0f, 4.0f);
        RunUntil(Now() + 0.001, snapshot);
    }
    const double paused = Now();
    snapshot.mPaused = true;
    RunUntil(paused + 0.6, snapshot);
    const std::vector<float> samples = Finish();
    const double firstLeft = ChannelEnergy(samples, 0, 0.1, 0.45);
    const double firstRight = ChannelEnergy(samples, 1, 0.1, 0.45);
    const double lastLeft = ChannelEnergy(samples, 0, passSeconds - 0.4, passSeconds - 0.05);
    const double lastRight = ChannelEnergy(samples, 1, passSeconds - 0.4, passSeconds - 0.05);
    ASSERT_GT(firstLeft + firstRight, 1e-5) << "the bike should be heard";
    // Whichever side it starts on, it ends on the other.
    EXPECT_LT((firstLeft / firstRight - 1.0) * (lastLeft / lastRight - 1.0), 0.0)
        << "balance " << firstLeft / firstRight << " then " << lastLeft / lastRight;
    const double held = ChannelEnergy(samples, 0, paused + 0.25, paused + 0.55) +
                        ChannelEnergy(samples, 1, paused + 0.25, paused + 0.55);
    EXPECT_LT(held, 1e-3 * (lastLeft + lastRight)) << "pausing should silence the race";
}

TEST_F(RaceMix, AFullGridAtFullThrottleDoesNotClip)
{
    sAudioSnapshot snapshot;
    snapshot.mBikeCount = kMaxAudioBikes;
    for (int b = 0; b < kMaxAudioBikes; ++b)
    {
        sAudioBike& bike = snapshot.mBikes[size_t(b)];
        bike.mPosition = Vector3(float(b % 2) * 2.0f - 1.0f, 0.0f, 2.0f + float(b / 2) * 1.5f);
        bike.mRevs = 11000.0f + 150.0f * float(b);
        bike.mLoad = 1.0f;
        bike.mSpeed = 30.0f;
        bike.mMaxRevs = 14500.0f;
        bike.mWheelspin = 1.0f;
        bike.mSideSpeed = 10.0f;
        constexpr eSurface kSurfaces[] = {eSurface::Track, eSurface::Grass, eSurface::Gravel, eSurface::Kerb};
        OnGround(bike, kSurfaces[b % 4], 1.0f);
        bike.mClass = eEngineClass(b % 2);
    }
    snapshot.mViews[0].mSubject = 0;
    RunUntil(1.2, snapshot);
    const std::vector<float> samples = Finish();
    ASSERT_GT(ChannelEnergy(samples, 0, 0.3, 1.1), 1e-5) << "the grid should be heard";
    // Nor does it stand on a constant offset, which would take the headroom of every sound.
    double sum = 0.0;
    for (size_t i = size_t(0.3 * kCaptureRate); i < size_t(1.1 * kCaptureRate); ++i)
        sum += samples[2 * i];
    EXPECT_LT(std::abs(sum / (0.8 * kCaptureRate)), 0.05 * std::sqrt(ChannelEnergy(samples, 0, 0.3, 1.1)));
    float loudest = 0.0f;
    for (float s : samples)
        loudest = std::max(loudest, std::abs(s));
    EXPECT_LT(loudest, 1.0f) << "clipped";
}

/// Energy of the left channel at one frequency over [from, to) seconds, per sample.
static double ToneEnergy(const std::vector<float>& stereo, double hertz, double from, double to)
{
    return CaptureToneEnergy(stereo, kCaptureRate, hertz, from, to);
}

TEST_F(RaceMix, StartBeepsSoundWhenTheLampsLightAndTheGoIsHigher)
{
    sAudioSnapshot snapshot;
    // Three red lamps, then green; quiet between the beeps.
    std::vector<double> beeps;
    RunUntil(0.3, snapshot);
    for (int lamp = 0; lamp < 3; ++lamp)
    {
        beeps.push_back(Now());
        mManager->QueueSound(int(eFrontEndSound::StartBeep), 1.0f);
        RunUntil(Now() + 0.6, snapshot);
    }
    const double go = Now();
    mManager->QueueSound(int(eFrontEndSound::StartGo), 1.0f);
    RunUntil(go + 0.6, snapshot);
    const std::vector<float> samples = Finish();
    EXPECT_EQ(mReports, 0);
    const double quiet = ToneEnergy(samples, 880.0, 0.0, 0.25);
    for (double at : beeps)
    {
        // The mix may lag the queue by an audio update or two.
        const double heard = ToneEnergy(samples, 880.0, at + 0.05, at + 0.25);
        EXPECT_GT(heard, 1e-5) << "beep at " << at;
        EXPECT_GT(heard, 100.0 * quiet);
        EXPECT_LT(ToneEnergy(samples, 880.0, at + 0.45, at + 0.55), 0.1 * heard) << "the beep should end";
    }
    EXPECT_GT(ToneEnergy(samples, 1760.0, go + 0.05, go + 0.3), 1e-5) << "the green should sound";
    EXPECT_GT(ToneEnergy(samples, 1760.0, go + 0.05, go + 0.3), 10.0 * ToneEnergy(samples, 880.0, go + 0.05, go + 0.3));
}

TEST_F(RaceMix, TheGrandstandsCrowdIsHeardNearItLouderWhenExcitedAndNotFarAway)
{
    mManager->LoadTrack(1, R"(<Root FileVersion="1.0">
        <SOUND_BOX StringID="Grandstand"><Position X="0" Y="5" Z="12" /></SOUND_BOX></Root>)");
    QuietOpenAir();
    sAudioSnapshot snapshot;
    snapshot.mAmbience.mResponseTime = 0.05f;
    // Each state is heard for the same length of mix once the crowd has had a few times its response time
    // to follow the change.
    constexpr double kFollow = 0.3, kHeard = 0.65;
    const double calm = Settle(kFollow, snapshot);
    RunUntil(calm + kHeard, snapshot);
    snapshot.mAmbience.mExcitement = 1.0f;
    const double excited = Settle(kFollow, snapshot);
    RunUntil(excited + kHeard, snapshot);
    snapshot.mViews[0].mPosition = Vector3(0.0f, 0.0f, -1500.0f);
    const double far = Settle(kFollow, snapshot);
    RunUntil(far + kHeard, snapshot);
    const std::vector<float> samples = Finish();
    EXPECT_EQ(mReports, 0);
    const auto energy = [&](double from) {
        return ChannelEnergy(samples, 0, from, from + kHeard) + ChannelEnergy(samples, 1, from, from + kHeard);
    };
    EXPECT_GT(energy(calm), 1e-5) << "the crowd should be heard by its stand";
    EXPECT_GT(energy(excited), 2.0 * energy(calm)) << "an excited crowd is louder";
    EXPECT_LT(energy(far), 1e-2 * energy(calm)) << "and not heard far from it";
    // The loudspeakers' horns stand out of the crowd's broad murmur.
    EXPECT_GT(ToneEnergy(samples, 1150.0, calm, calm + kHeard), 2.0 * ToneEnergy(samples, 1900.0, calm, calm + kHeard));
}

TEST_F(RaceMix, TheReverbChangesInsideASoundBox)
{
    // The same engine stops 40 metres from the listener, inside the grandstand's box and then far from it
    // in the open: the box's reverb rings on much longer. Distant sounds keep their reverb.
    mManager->LoadTrack(1, R"(<Root FileVersion="1.0">
        <TUNNEL_BOX Bloom="0" Reverb="Grandstand"><Box><Pos X="0" Y="0" Z="0" />
        <Ori><Row0 X="1" Y="0" Z="0" /><Row1 X="0" Y="1" Z="0" /><Row2 X="0" Y="0" Z="1" /></Ori>
        <Size X="50" Y="20" Z="50" /></Box></TUNNEL_BOX></Root>)");
    QuietOpenAir();
    sAudioSnapshot snapshot;
    std::vector<double> stops;
    for (const float x : {0.0f, 1000.0f})
    {
        snapshot.mBikeCount = 1;
        snapshot.mBikes[0].mPosition = Vector3(x, 0.0f, 40.0f);
        snapshot.mBikes[0].mRevs = 9000.0f;
        snapshot.mBikes[0].mLoad = 1.0f;
        snapshot.mBikes[0].mMaxRevs = 14500.0f;
        snapshot.mBikes[0].mSurface = eSurface::None;
        snapshot.mViews[0].mPosition = Vector3(x, 0.0f, 0.0f);
        snapshot.mViews[0].mSubject = 0;
        RunUntil(Now() + 1.0, snapshot);
        stops.push_back(Now());
        snapshot.mBikeCount = 0;
        RunUntil(Now() + 1.0, snapshot);
    }
    const std::vector<float> samples = Finish();
    EXPECT_EQ(mReports, 0);
    const auto tail = [&](double stop) {
        return ChannelEnergy(samples, 0, stop + 0.25, stop + 0.6) + ChannelEnergy(samples, 1, stop + 0.25, stop + 0.6);
    };
    const auto before = [&](double stop) {
        return ChannelEnergy(samples, 0, stop - 0.5, stop - 0.1) + ChannelEnergy(samples, 1, stop - 0.5, stop - 0.1);
    };
    ASSERT_GT(before(stops[0]), 1e-5) << "the engine should be heard";
    const double inside = tail(stops[0]) / before(stops[0]);
    const double outside = tail(stops[1]) / before(stops[1]);
    EXPECT_GT(inside, 1e-3) << "the box's reverb should ring on";
    EXPECT_GT(inside, 5.0 * outside) << inside << " against " << outside;
}

TEST_F(RaceMix, TheFrontEndMusicLoopsWithoutAClick)
{
    mManager->PlayStream("frontend", int(eStreamKind::FrontEndMusic));
    // Eight bars at 108 beats a minute, and some of the second time round.
    const double bars = 8 * 4 * 60.0 / 108.0;
    sAudioSnapshot snapshot;
    RunUntil(bars + 3.0, snapshot);
    const std::vector<float> samples = Finish();
    EXPECT_EQ(mReports, 0);
    size_t start = 0;
    while (start < samples.size() / 2 && std::abs(samples[2 * start]) < 1e-3f)
        ++start;
    ASSERT_LT(double(start) / kCaptureRate, 1.0) << "the music should start";
    const double from = double(start) / kCaptureRate;
    const double loop = from + bars;
    ASSERT_GT(samples.size() / 2, size_t((loop + 1.0) * kCaptureRate)) << "the capture is short";
    // The largest step between two samples: a click is a step far above the music's own.
    const auto largestStep = [&](double a, double b) {
        float largest = 0.0f;
        for (size_t i = size_t(a * kCaptureRate) + 1; i < size_t(b * kCaptureRate); ++i)
            for (size_t c = 0; c < 2; ++c)
                largest = std::max(largest, std::abs(samples[2 * i + c] - samples[2 * i + c - 2]));
        return largest;
    };
    const float music = largestStep(from + 0.5, loop - 0.5);
    EXPECT_LE(largestStep(loop - 0.05, loop + 0.05), 1.5f * music) << "a click at the loop point";
    const double whole = ChannelEnergy(samples, 0, from, loop) + ChannelEnergy(samples, 1, from, loop);
    const double across =
        ChannelEnergy(samples, 0, loop - 0.1, loop + 0.1) + ChannelEnergy(samples, 1, loop - 0.1, loop + 0.1);
    EXPECT_GT(across, 0.2 * whole) << "the music should run on through its loop point";
    EXPECT_GT(ChannelEnergy(samples, 0, loop + 0.5, loop + 1.0), 0.1 * whole) << "and play its second time round";
}

/// Energy of the left channel over a band of frequencies, [low, high) hertz in steps of `step`.
static double BandEnergy(const std::vector<float>& stereo, double low, double high, double step, double from, double to)
{
    double sum = 0.0;
    for (double hz = low; hz < high; hz += step)
        sum += ToneEnergy(stereo, hz, from, to);
    return sum;
}

/// One bike 4 m in front of the listener, which follows it, at that speed.
sAudioBike& OneBikeAhead(sAudioSnapshot& snapshot, float speed)
{
    snapshot.mBikeCount = 1;
    sAudioBike& bike = snapshot.mBikes[0];
    bike.mPosition = Vector3(0.0f, 0.0f, 4.0f);
    bike.mSpeed = speed;
    bike.mForwardSpeed = speed;
    bike.mMaxRevs = 14500.0f;
    snapshot.mViews[0].mSubject = 0;
    return bike;
}

TEST_F(RaceMix, TheTyresSoundOfTheSurfaceUnderThemAndAKerbDrums)
{
    QuietOpenAir();
    QuietEngines();
    sAudioSnapshot snapshot;
    sAudioBike& bike = OneBikeAhead(snapshot, 30.0f);
    std::vector<double> starts;
    for (const eSurface surface : {eSurface::Track, eSurface::Kerb, eSurface::Grass, eSurface::Track})
    {
        OnGround(bike, surface);
        starts.push_back(Now());
        RunUntil(Now() + 1.0, snapshot);
    }
    // Each wheel sounds its own surface: the front alone over the kerb, the rear on the road.
    bike.mWheels[0].mSurface = eSurface::Kerb;
    starts.push_back(Now());
    RunUntil(Now() + 1.0, snapshot);
    const std::vector<float> samples = Finish();
    EXPECT_EQ(mReports, 0);
    const auto band = [&](int hold, double low, double high) {
        return BandEnergy(samples, low, high, 7.0, starts[size_t(hold)] + 0.3, starts[size_t(hold)] + 0.95);
    };
    const double road = band(0, 2000.0, 2600.0);
    ASSERT_GT(road, 0.0) << "the tyres should be heard on the road";
    // The kerb's ridges drum low under the tyres' roll.
    EXPECT_GT(band(1, 50.0, 200.0), 10.0 * band(0, 50.0, 200.0));
    EXPECT_GT(band(1, 2000.0, 2600.0), 0.3 * road) << "the roll goes on over the kerb";
    // Grass rustles in its own band, and the road's whine goes.
    EXPECT_GT(band(2, 550.0, 850.0), 5.0 * band(0, 550.0, 850.0));
    EXPECT_GT(band(3, 2000.0, 2600.0), 0.5 * road) << "back on the road it sounds as before";
    EXPECT_LT(band(3, 50.0, 200.0), 0.2 * band(1, 50.0, 200.0));
    EXPECT_GT(band(4, 50.0, 200.0), 5.0 * band(3, 50.0, 200.0)) << "one wheel on the kerb drums";
    EXPECT_LT(band(4, 50.0, 200.0), band(1, 50.0, 200.0)) << "but less than both";
    EXPECT_GT(band(4, 2000.0, 2600.0), 0.5 * road);
}

TEST_F(RaceMix, ImpactsSoundByWhatWasHitAndTheCrashAlwaysSounds)
{
    QuietOpenAir();
    QuietEngines();
    sAudioSnapshot snapshot;
    sAudioBike& bike = OneBikeAhead(snapshot, 10.0f);
    bike.mSurface = eSurface::None;
    struct sHold
    {
        float mImpact;
        eImpactPartner mPartner;
        eSurface mSurface;
        bool mCrashed;
        Vector3 mVelocity; ///< Against what was hit, whose normal points up
    };
    const Vector3 square(0.0f, -4.0f, 0.0f), walking(0.0f, -0.3f, 0.0f), away(3.0f, 1.0f, 0.0f);
    // A barrier leant on keeps knocking; a cone pushed along is heard once, until something else is hit;
    // the same energy at walking pace, or moving away, is not heard; a rider coming off without a hit is
    // heard once.
    const sHold holds[] = {{0.0f, eImpactPartner::None, eSurface::None, false, {}},
                           {30.0f, eImpactPartner::None, eSurface::CrashBarrier, false, square},
                           {0.0f, eImpactPartner::None, eSurface::None, false, {}},
                           {30.0f, eImpactPartner::Cone, eSurface::None, false, square},
                           {30.0f, eImpactPartner::None, eSurface::CrashBarrier, false, walking},
                           {30.0f, eImpactPartner::None, eSurface::CrashBarrier, false, away},
                           {0.0f, eImpactPartner::None, eSurface::None, true, {}}};
    std::vector<double> starts;
    for (const sHold& hold : holds)
    {
        bike.mImpact = hold.mImpact;
        bike.mImpactPartner = hold.mPartner;
        bike.mImpactSurface = hold.mSurface;
        bike.mCrashed = hold.mCrashed;
        bike.mImpactNormal = Vector3(0.0f, 1.0f, 0.0f);
        bike.mImpactVelocity = hold.mVelocity;
        starts.push_back(Now());
        RunUntil(Now() + 1.5, snapshot);
    }
    const std::vector<float> samples = Finish();
    const auto energy = [&](int hold, double from, double to) {
        return ChannelEnergy(samples, 0, starts[size_t(hold)] + from, starts[size_t(hold)] + to) +
               ChannelEnergy(samples, 1, starts[size_t(hold)] + from, starts[size_t(hold)] + to);
    };
    const double quiet = energy(0, 0.2, 1.5);
    EXPECT_GT(energy(1, 0.0, 0.5), 10.0 * quiet + 1e-12) << "the barrier is heard";
    EXPECT_GT(energy(1, 0.8, 1.5), 10.0 * quiet + 1e-12) << "and heard again while the bike leans on it";
    EXPECT_GT(energy(3, 0.0, 0.5), 10.0 * quiet + 1e-12) << "the cone is heard";
    EXPECT_LT(energy(3, 0.8, 1.5), 0.1 * energy(1, 0.8, 1.5)) << "but only once";
    EXPECT_LT(energy(4, 0.0, 1.5), 0.1 * energy(1, 0.0, 1.5)) << "a touch at walking pace is not heard";
    EXPECT_LT(energy(5, 0.0, 1.5), 0.1 * energy(1, 0.0, 1.5)) << "nor one moving away";
    EXPECT_GT(energy(6, 0.0, 0.5), 10.0 * quiet + 1e-12) << "the crash is heard";
    EXPECT_LT(energy(6, 0.8, 1.5), 0.1 * energy(6, 0.0, 0.5)) << "once";
}

TEST_F(RaceMix, TheCrowdStandsBesideTheFollowedBikeAndTheHelicopterFliesOverItsCamera)
{
    QuietOpenAir();
    sAudioSnapshot snapshot;
    snapshot.mAmbience.mCrowdAmount = 1.0f;
    snapshot.mAmbience.mExcitement = 0.8f;
    snapshot.mAmbience.mCrowdPosition = Vector3(-25.0f, 0.0f, 0.0f);
    RunUntil(1.5, snapshot);
    const double moved = Now();
    snapshot.mAmbience.mCrowdPosition = Vector3(25.0f, 0.0f, 0.0f);
    RunUntil(moved + 1.5, snapshot);
    const double gone = Now();
    snapshot.mAmbience.mCrowdAmount = 0.0f;
    RunUntil(gone + 1.0, snapshot);
    const double helicopter = Now();
    snapshot.mViews[0].mHelicopter = true;
    RunUntil(helicopter + 1.2, snapshot);
    const double landed = Now();
    snapshot.mViews[0].mHelicopter = false;
    RunUntil(landed + 1.0, snapshot);
    const std::vector<float> samples = Finish();
    EXPECT_EQ(mReports, 0);
    const auto balance = [&](double from) {
        return ChannelEnergy(samples, 0, from + 0.5, from + 1.4) / ChannelEnergy(samples, 1, from + 0.5, from + 1.4);
    };
    const auto both = [&](double from, double to) {
        return ChannelEnergy(samples, 0, from, to) + ChannelEnergy(samples, 1, from, to);
    };
    ASSERT_GT(both(0.5, 1.4), 1e-6) << "the crowd should be heard";
    // The crowd is heard on the side where it stands, and moves across with it.
    EXPECT_LT((balance(0.0) - 1.0) * (balance(moved) - 1.0), 0.0) << balance(0.0) << " then " << balance(moved);
    EXPECT_GT(std::abs(std::log(balance(0.0))), std::log(2.0));
    EXPECT_LT(both(gone + 0.5, gone + 0.95), 1e-2 * both(moved + 0.5, moved + 1.4)) << "no crowd, no sound";
    // The rotor's slap is heard only while the helicopter's camera is used.
    const double rotor = BandEnergy(samples, 60.0, 140.0, 4.0, helicopter + 0.3, helicopter + 1.1);
    EXPECT_GT(rotor, 100.0 * BandEnergy(samples, 60.0, 140.0, 4.0, gone + 0.3, gone + 0.95));
    EXPECT_LT(BandEnergy(samples, 60.0, 140.0, 4.0, landed + 0.4, landed + 0.95), 1e-2 * rotor);
}

TEST_F(RaceMix, RaceMusicPlaysAShuffledTrackAndIsPendingMeanwhile)
{
    EXPECT_FALSE(mManager->IsStreamPending(1));
    mManager->PlayStream(nullptr, int(eStreamKind::RaceMusic));
    EXPECT_TRUE(mManager->IsStreamPending(1)) << "pending while the command waits";
    sAudioSnapshot snapshot;
    RunUntil(2.0, snapshot);
    EXPECT_TRUE(mManager->IsStreamPending(1)) << "and while it plays";
    // Pausing the race fades the music out within a quarter of a second, and resuming brings it back.
    const double paused = Now();
    snapshot.mPaused = true;
    RunUntil(paused + 1.0, snapshot);
    const double resumed = Now();
    snapshot.mPaused = false;
    RunUntil(resumed + 1.0, snapshot);
    mManager->PauseThread();
    ASSERT_NE(mManager->Streams(), nullptr);
    EXPECT_EQ(mManager->Streams()->Kind(0), eStreamKind::RaceMusic);
    const std::vector<float> samples = Finish();
    EXPECT_EQ(mReports, 0);
    const double playing = ChannelEnergy(samples, 0, 1.0, 2.0);
    EXPECT_GT(playing, 1e-5) << "a race track should be heard";
    EXPECT_LT(ChannelEnergy(samples, 0, paused + 0.4, paused + 0.95), 1e-3 * playing);
    EXPECT_GT(ChannelEnergy(samples, 0, resumed + 0.6, resumed + 0.95), 0.1 * playing);
    float loudest = 0.0f;
    for (float s : samples)
        loudest = std::max(loudest, std::abs(s));
    EXPECT_LT(loudest, 1.0f) << "clipped";
}

// Each moving trackside machine in turn drives past in front of the listener, left to right, and then goes
// far away, before the next one comes.
TEST_F(RaceMix, TheMovingTruckAndTractorAreHeardWhereTheyAreMoved)
{
    QuietOpenAir();
    const char* const names[] = {"RecoveryTruck", "Tractor"};
    int assets[2];
    for (int a = 0; a < 2; ++a)
    {
        assets[a] = mManager->AddMovingAssetSound(names[a]);
        ASSERT_EQ(assets[a], a) << names[a];
    }
    EXPECT_EQ(mManager->AddMovingAssetSound(""), -1);
    const Vector3 away(0.0f, 0.0f, 2000.0f);
    sAudioSnapshot snapshot;
    const double passSeconds = 2.0;
    double passes[2], gone[2];
    for (int a = 0; a < 2; ++a)
        mManager->QueueAssetSound(assets[a], away);
    for (int a = 0; a < 2; ++a)
    {
        passes[a] = Now();
        while (Now() < passes[a] + passSeconds)
        {
            const double along = (Now() - passes[a]) / passSeconds;
            mManager->QueueAssetSound(assets[a], Vector3(float(-20.0 + 40.0 * along), 0.0f, 6.0f));
            RunUntil(Now() + 0.001, snapshot);
        }
        gone[a] = Now();
        mManager->QueueAssetSound(assets[a], away);
        RunUntil(gone[a] + 1.0, snapshot);
    }
    const std::vector<float> samples = Finish();
    EXPECT_EQ(mReports, 0);
    const auto energy = [&](double from, double to) {
        return ChannelEnergy(samples, 0, from, to) + ChannelEnergy(samples, 1, from, to);
    };
    const auto balance = [&](double from, double to) {
        return ChannelEnergy(samples, 0, from, to) / ChannelEnergy(samples, 1, from, to);
    };
    for (int a = 0; a < 2; ++a)
    {
        SCOPED_TRACE(names[a]);
        const double t = passes[a];
        const double heard = energy(t + 0.2, t + 0.6);
        ASSERT_GT(heard, 1e-6) << "it should be heard";
        EXPECT_LT((balance(t + 0.2, t + 0.6) - 1.0) * (balance(t + passSeconds - 0.5, t + passSeconds - 0.1) - 1.0),
                  0.0)
            << "from one side to the other";
        EXPECT_LT(energy(gone[a] + 0.5, gone[a] + 0.95), 0.05 * heard) << "and fade far away";
    }
}

/// Flatness of the left channel over [from, to) seconds: the mean fourth power over the squared mean
/// square. Soft clipping flattens the peaks of a note, which lowers it whatever the note's level.
static double Peakiness(const std::vector<float>& stereo, double from, double to)
{
    double squares = 0.0, fourths = 0.0;
    const size_t begin = size_t(from * kCaptureRate);
    const size_t end = std::min(stereo.size() / 2, size_t(to * kCaptureRate));
    for (size_t i = begin; i < end; ++i)
    {
        const double s2 = double(stereo[2 * i]) * stereo[2 * i];
        squares += s2;
        fourths += s2 * s2;
    }
    const double n = end > begin ? double(end - begin) : 1.0;
    return squares > 0.0 ? (fourths / n) / ((squares / n) * (squares / n)) : 0.0;
}

TEST_F(RaceMix, TheFollowedEngineDistortsByItsModificationMode)
{
    QuietOpenAir();
    sAudioSnapshot snapshot;
    snapshot.mBikeCount = 1;
    sAudioBike& bike = snapshot.mBikes[0];
    bike.mPosition = Vector3(0.0f, 0.0f, 3.0f);
    bike.mRevs = 7000.0f;
    bike.mLoad = 1.0f;
    bike.mGear = 1;
    bike.mMaxRevs = 14500.0f;
    bike.mSurface = eSurface::None;
    snapshot.mViews[0].mSubject = 0;
    bike.mView = 0;
    // An unmodified street bike, then the console forcing the second level, then back to none.
    const char* forced[] = {"0", "2", "0"};
    std::vector<double> starts;
    for (int hold = 0; hold < 3; ++hold)
    {
        FindTweakVariable("sound/Vehicles/Engine/ModificationLevel")->SetFromText(forced[hold]);
        starts.push_back(Now());
        RunUntil(Now() + 0.8, snapshot);
    }
    FindTweakVariable("sound/Vehicles/Engine/ModificationLevel")->SetFromText("0");
    const std::vector<float> samples = Finish();
    EXPECT_EQ(mReports, 0);
    std::vector<double> peaks;
    for (double start : starts)
        peaks.push_back(Peakiness(samples, start + 0.3, start + 0.75));
    ASSERT_GT(ChannelEnergy(samples, 0, starts[0] + 0.3, starts[0] + 0.75), 1e-5) << "the engine should be heard";
    EXPECT_LT(peaks[1], 0.95 * peaks[0]) << "the second level should flatten the note";
    EXPECT_NEAR(peaks[2], peaks[0], 0.02 * peaks[0]) << "and the clean note should come back";
}

/// Decibels of one energy over another.
static double Decibels(double energy, double reference)
{
    return 10.0 * std::log10(std::max(energy, 1e-20) / std::max(reference, 1e-20));
}

/// A grid of bikes in two columns ahead of a listener behind the first, each at those revs and throttle.
static void Grid(sAudioSnapshot& snapshot, int bikes, float revs, float load, int gear, float speed)
{
    snapshot.mBikeCount = bikes;
    for (int b = 0; b < bikes; ++b)
    {
        sAudioBike& bike = snapshot.mBikes[size_t(b)];
        bike.mPosition = Vector3(float(b % 2) * 3.0f, 0.0f, 4.0f + float(b / 2) * 8.0f);
        bike.mMaxRevs = 14500.0f;
        bike.mRevs = revs + 97.0f * float(b % 5);
        bike.mLoad = load;
        bike.mGear = gear;
        bike.mSpeed = bike.mForwardSpeed = speed;
        OnGround(bike, eSurface::Track);
    }
    snapshot.mViews[0].mSubject = 0;
}

TEST_F(RaceMix, FullThrottleIsFarLouderThanIdleAndTheStartBeepsSitJustAboveTheIdlingGrid)
{
    QuietOpenAir();
    sAudioSnapshot snapshot;
    // The grid idles through the lamps, then goes at full throttle.
    Grid(snapshot, 20, 1900.0f, 0.0f, 0, 0.0f);
    RunUntil(1.0, snapshot);
    const double idle = Now();
    RunUntil(idle + 1.0, snapshot);
    std::vector<double> beeps;
    for (int lamp = 0; lamp < 3; ++lamp)
    {
        beeps.push_back(Now());
        mManager->QueueSound(int(eFrontEndSound::StartBeep), 1.0f);
        RunUntil(Now() + 0.6, snapshot);
    }
    Grid(snapshot, 20, 12500.0f, 1.0f, 3, 40.0f);
    const double full = Now();
    RunUntil(full + 1.5, snapshot);
    const std::vector<float> samples = Finish();
    EXPECT_EQ(mReports, 0);
    const auto energy = [&](double from, double to) {
        return ChannelEnergy(samples, 0, from, to) + ChannelEnergy(samples, 1, from, to);
    };
    const double idling = energy(idle + 0.2, idle + 0.9);
    ASSERT_GT(idling, 1e-7) << "the idling grid should be heard";
    const double flatOut = energy(full + 0.5, full + 1.4);
    EXPECT_GE(Decibels(flatOut, idling), 8.0) << "full throttle over idle";
    for (double at : beeps)
    {
        // The beep's own half second, against the engines alone.
        const double beep = energy(at + 0.05, at + 0.25);
        EXPECT_LE(Decibels(beep, idling), 3.0) << "beep at " << at;
        EXPECT_GT(ToneEnergy(samples, 880.0, at + 0.05, at + 0.25),
                  4.0 * ToneEnergy(samples, 880.0, idle + 0.2, idle + 0.4))
            << "the beep stands out of the engines at its own pitch";
    }
    float loudest = 0.0f;
    for (float s : samples)
        loudest = std::max(loudest, std::abs(s));
    EXPECT_LT(loudest, 1.0f) << "clipped";
}

TEST_F(RaceMix, TheRaceMusicPlaysUnderTheEnginesAtItsVolumeSetting)
{
    QuietOpenAir();
    sAudioSnapshot snapshot;
    Grid(snapshot, 20, 12500.0f, 1.0f, 3, 40.0f);
    RunUntil(1.5, snapshot);
    const double engines = Now();
    RunUntil(engines + 1.0, snapshot);
    // The race calls for its music once its clock runs. The engines go and the music is heard alone at the
    // default setting, at half of it, then at the default again.
    snapshot.mBikeCount = 0;
    mManager->PlayStream(nullptr, int(eStreamKind::RaceMusic));
    std::vector<double> holds;
    for (const float level : {0.7f, 0.35f, 0.7f})
    {
        snapshot.mRaceMusicLevel = level;
        RunUntil(Now() + 0.6, snapshot);
        holds.push_back(Now());
        RunUntil(Now() + 2.0, snapshot);
    }
    const std::vector<float> samples = Finish();
    EXPECT_EQ(mReports, 0);
    const auto energy = [&](double from, double to) {
        return ChannelEnergy(samples, 0, from, to) + ChannelEnergy(samples, 1, from, to);
    };
    const double engineOnly = energy(engines + 0.2, engines + 0.95);
    std::vector<double> music;
    for (double at : holds)
        music.push_back(energy(at + 0.1, at + 1.9));
    ASSERT_GT(music[0], 1e-6) << "the music should be heard";
    // Heard under a flat-out grid, without burying it.
    EXPECT_GE(Decibels(engineOnly, music[0]), 3.0) << "the music under the engines";
    EXPECT_LE(Decibels(engineOnly, music[0]), 15.0) << "the music under the engines";
    // Half the setting is half the music's amplitude, about 6 dB, whatever the tune does meanwhile.
    EXPECT_GE(Decibels(music[0], music[1]), 3.0);
    EXPECT_GE(Decibels(music[2], music[1]), 3.0);
}

TEST_F(RaceMix, TheFrontEndMusicPlaysAtItsVolumeSetting)
{
    mManager->PlayStream("frontend", int(eStreamKind::FrontEndMusic));
    sAudioSnapshot snapshot;
    std::vector<double> holds;
    // The menus' default setting, half of it, then the default again.
    for (const float level : {0.6f, 0.3f, 0.6f})
    {
        mManager->SetFrontEndMusicLevel(level);
        RunUntil(Now() + 0.6, snapshot);
        holds.push_back(Now());
        RunUntil(Now() + 2.0, snapshot);
    }
    const std::vector<float> samples = Finish();
    EXPECT_EQ(mReports, 0);
    std::vector<double> music;
    for (double at : holds)
        music.push_back(ChannelEnergy(samples, 0, at + 0.1, at + 1.9) + ChannelEnergy(samples, 1, at + 0.1, at + 1.9));
    ASSERT_GT(music[0], 1e-6) << "the music should be heard";
    EXPECT_GE(Decibels(music[0], music[1]), 3.0);
    EXPECT_GE(Decibels(music[2], music[1]), 3.0);
}
