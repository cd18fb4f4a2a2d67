#pragma once
// A race of computer riders on a closed track built here: the spline and a flat ground mesh under it, the
// real racing bikes in the physics world, each driven only through the Input record its AI rider writes and
// the bike control that turns it into the body's targets. Crashed bikes are reset beside the spline as the
// race does, and the scene counts crashes, resets and steps off the track.
#include "game/ai/ai_groups.h"
#include "game/ai/ai_rider.h"
#include "physics/bike/bike_control.h"
#include "physics/bike/coll_skin_kv_bike.h"
#include "physics/bike/kv_bike.h"
#include "physics/track_tree.h"
#include "race/race_bike_list.h"

#include <memory>
#include <string>
#include <vector>

namespace AITest
{

/// One piece of a test track: a straight of length metres (angle 0) or an arc of angle radians (positive to
/// the left) at radius metres.
struct sTrackPiece
{
    float mLength = 0.0f;
    float mAngle = 0.0f;
    float mRadius = 0.0f;
};

/// Nodes every 4.5 m along the pieces, 14 m wide, with a racing line that cuts to the inside of the bends.
TrackSpline BuildTrack(const std::vector<sTrackPiece>& pieces);
/// Two straights joined by two half circles.
std::vector<sTrackPiece> Oval(float straight, float radius);
/// A lap of mixed bends: a hairpin, a fast sweep and a chicane.
std::vector<sTrackPiece> MixedCircuit();

/// Reads the handling files into the handling set once per process; false with a message when it fails.
bool LoadHandlingOnce(std::string& error);

struct sBikeFigures
{
    int mCrashes = 0;
    int mRepositions = 0;
    int mOffTrackSteps = 0;
    int mRaceSteps = 0; ///< Steps ridden until the finish, or the whole race
    bool mFinished = false;
    std::vector<int> mLapFrames;
    int mPositionChanges = 0; ///< Times its running place changed after the first lap began
    int mContactSteps = 0;    ///< Steps in which it touched another body
};

class cAIRaceScene
{
public:
    /// The bikes' wet-weather handling follows "game/weather"; reversed rides the spline against its node
    /// order, with the grid ahead of the line.
    cAIRaceScene(TrackSpline spline, int bikes, int laps, bool reversed = false);
    ~cAIRaceScene();

    /// The bike becomes a player's whose rider touches no control: it stands on the grid, and nothing puts
    /// it back for standing still.
    void MakeIdlePlayer(int bike);

    /// Runs until every bike has finished or the step limit passes.
    void Run(int maxSteps);
    void Step();

    int BikeCount() const { return static_cast<int>(mEntrants.size()); }
    const sBikeFigures& Figures(int bike) const;
    cAIRider& Rider(int bike);
    cRaceBike& RaceBike(int bike);
    const KvBike& Body(int bike);
    cAIGroupManager& Groups() { return *mGroups; }
    const TrackSpline& Spline() const { return mSpline; }
    int32_t Frame() const { return mFrame; }

    /// Totals over the bikes.
    int Crashes() const;
    int Repositions() const;
    float OffTrackFraction() const;
    bool AllFinished() const;
    std::string Summary() const;
    /// Mean over the bikes of their fastest lap, in steps.
    float MeanBestLap() const;
    int PositionChanges() const;
    int ContactSteps() const;

private:
    struct sEntrant;
    void PlaceOnGrid(sEntrant& e, int slot);
    void PutBack(sEntrant& e);
    void Watch(sEntrant& e);

    TrackSpline mSpline;
    sRaceRules mRules;
    std::unique_ptr<cCollSkinKDTree> mGround;
    PhysObj mGroundEntry;
    RaceBikeList mBikes;
    sAIRace mRace;
    std::vector<std::unique_ptr<sEntrant>> mEntrants;
    std::unique_ptr<cAIGroupManager> mGroups;
    int32_t mFrame = -60;
};

} // namespace AITest
