#pragma once
// A challenge's source ("assets/challenges/FOLDER.challenge"), one statement a line, '#' starts a comment:
//   track KEY                       the circuit it is ridden on
//   set PATH = VALUE                a line of its "game.cfg"
//   start AT [ACROSS]               a start point; the first is the player's, the next the chased rider's
//   box KIND AT [across X] [len L] [width W] [inside|outside] [KEY=VALUE ...]
//   cone AT ACROSS                  a traffic cone of the challenge's own trackside objects
// AT is metres along the lap from the line ("120"), a corner of the lap counted from 1 with its turn-in,
// apex or exit ("c3.apex"), the longest straight's ends ("s.start", "s.end") or the tightest corner
// ("h.end"), each with metres after or before it ("c2.end+15", "s.end-60"). ACROSS and X are metres right
// of the road's centre; "inside" and "outside" put a box placed by a corner just inside that edge of the
// road. L and W are the box's half-length and half-width in metres.
#include "tracks/track_file_writers.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct sChallengeSourceBox
{
    std::string mKind;
    float mAt = 0.0f; ///< Metres from the line, resolved
    float mAcross = 0.0f;
    float mHalfLength = 4.0f;
    float mHalfWidth = -1.0f; ///< Below 0: the road's half-width and a margin
    std::vector<std::pair<std::string, std::string>> mProperties;
    int mLine = 0;
};

struct sChallengeSourceSpot
{
    float mAt = 0.0f;
    float mAcross = 0.0f;
};

struct sChallengeSource
{
    std::string mTrack;
    std::vector<std::string> mSettings; ///< "path = value" lines
    std::vector<sChallengeSourceSpot> mStarts;
    std::vector<sChallengeSourceBox> mBoxes;
    std::vector<sChallengeSourceSpot> mCones;
};

struct sChallengeFault
{
    int mLine = 0;
    std::string mReason;
};

/// Reads the statements; a position is resolved against the track's corners, so the track comes first.
/// track: the built track of the source's "track" line, looked up by the caller through trackOf.
bool ParseChallengeSource(const std::string& text, sChallengeSource& source,
                          const sTrackBuild* (*trackOf)(const std::string& key, void* context), void* context,
                          sChallengeFault& fault);

/// The files of the folder, in the game's layouts; a box off the road or out of order stops the build.
struct sChallengeFiles
{
    std::vector<uint8_t> mGameCfg;
    std::vector<uint8_t> mBoxes;
    std::vector<uint8_t> mArrows;
    std::vector<uint8_t> mStart;
    std::vector<uint8_t> mInstances;
};
bool WriteChallengeFiles(const sChallengeSource& source, const sTrackBuild& track, sChallengeFiles& files,
                         sChallengeFault& fault);
