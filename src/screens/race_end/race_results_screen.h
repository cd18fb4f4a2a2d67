#pragma once
// The classification shown when a race ends: a scrollable table of the classified riders with their
// position, name and result (the winner's race time, the others' gap or laps behind), followed by the
// riders who are not classified. Accept or start closes it and its callback decides what follows; the
// extra button offers to restart the race, except where a restart is not allowed (a season weekend).
#include "game/settings/player_blocks.h"
#include "screens/framework/screen.h"
#include "screens/race_end/result_rows.h"
#include "screens/race_end/result_strips.h"

#include <cstdint>
#include <memory>

class Texture;
class cTextureRequestList;

/// The block of one showing.
struct sRaceResultsData : tScreenData<sRaceResultsData>
{
    bool mIgnoreHeldButtons = false; ///< Buttons held from the race are ignored until every one is released
};

class RaceResultsScreen : public BaseScreen
{
public:
    RaceResultsScreen();
    ~RaceResultsScreen() override;

    std::unique_ptr<sScreenData> AdoptData(const sScreenData& given) const override;
    void Enter(sScreenData& data) override;
    /// Reported once the table has come fully on screen and takes input.
    void Shown(sScreenData& data) override;
    void Update(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;

    /// The rows as the table shows them now.
    const sResultRows& Rows() const { return mRows; }

private:
    void RefreshRows();
    /// One line of debug output for each rider the first time he appears in the table.
    void ReportNewRows();
    void DrawRow(const sResultRow& row, float y, float left, float right) const;

    sResultRows mRows;
    bool mReported[kCompetitorSlots] = {}; ///< By grid slot, in the session of mReportedSession
    int32_t mReportedSession = -1;
    sResultStrips mStrips;
    std::unique_ptr<cTextureRequestList> mTextures; ///< Keeps the strips' textures while the race runs
};

/// The results screen of the running race, null outside a race.
RaceResultsScreen* RaceResults();
/// Shows the results; the callback runs when they are accepted.
void ShowRaceResults(ScreenCallback callback);
