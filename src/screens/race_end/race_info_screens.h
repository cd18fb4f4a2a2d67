#pragma once
// Two information screens that the pause menu opens and that return to it with the back button: the
// recorded laps of the followed rider (telemetry), and the current track's achievements.
#include "screens/framework/screen.h"

#include "frontend/menu/menu_item.h"

#include <array>
#include <cstdint>
#include <memory>

struct sSectionProgress;
class Texture;
class cTextureRequestList;

/// The block of one showing of the telemetry screen: the lap list's selection and the key's cycle.
struct sTelemetryData : tScreenData<sTelemetryData>
{
    int32_t mSelection = 0;
    float mScroll = 0.0f;
    int32_t mKeyTicks = 0;
    int32_t mKeyIndex = 0; ///< 0..3
    bool mKeyShown = true; ///< One entry shown; false while it cross-fades into the next
};

class cTrackMap;

class TelemetryScreen : public BaseScreen
{
public:
    static constexpr int32_t kMaxLaps = 29;
    static constexpr size_t kLapTextSize = 64;

    TelemetryScreen();
    ~TelemetryScreen() override;

    std::unique_ptr<sScreenData> AdoptData(const sScreenData& given) const override;
    void Enter(sScreenData& data) override;
    void Update(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;

    /// The list of a bike's laps: the finished ones, then the one being ridden (lap counts from 1).
    void BuildLapList(const sSectionProgress& laps, int32_t runningLap);
    MenuItems LapItems() const { return MenuItems(mItems.data(), size_t(mCount)); }
    const char* LapText(int32_t i) const { return mTexts[size_t(i)].data(); }

private:
    /// The selected lap over the track map, each section in its class's colour, and the colours' key.
    void DrawLapOverMap(const sTelemetryData& block) const;
    void DrawKey(const sTelemetryData& block) const;

    std::unique_ptr<cTrackMap> mMap; ///< The track's map; none when it has none
    std::array<std::array<char, kLapTextSize>, kMaxLaps> mTexts{};
    std::array<MenuItem, kMaxLaps> mItems{};
    int32_t mCount = 0;
};

/// The eight achievements of the track, each ticked once the followed player has earned it.
class TrackAchievementsScreen : public BaseScreen
{
public:
    TrackAchievementsScreen();
    ~TrackAchievementsScreen() override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;

private:
    const Texture* mTick = nullptr;
    std::unique_ptr<cTextureRequestList> mTextures;
};

TelemetryScreen* Telemetry();
/// Both show on their own layer, replacing the pause menu there and recorded in its history.
void ShowTelemetryScreen();
void ShowTrackAchievementsScreen();
