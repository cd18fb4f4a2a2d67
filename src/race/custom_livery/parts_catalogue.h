#pragma once
// The bike parts catalogue: per bike class a tree of categories whose leaves are the parts a career bike
// can be fitted with, each with its price and its eight handling modifiers; and what a custom bike record
// owns and has fitted, read against it. The catalogue is written in the tuning-file syntax, one section per
// node path:
//
//     /street/exhaust:
//     name = 'Exhaust';
//     camera = [0.55 0.45 -0.1 12 35 1.4];
//     /street/exhaust/race_system:
//     name = 'Race System';
//     id = 202; mesh = 'exhaust_race'; cost = 2400;
//     modifiers = [4 0 0 6 2 0 0 0];
//
// The data builder refuses a catalogue the reader refuses, naming the file and line; the game reads the
// built one once.
#include "data/livery_records.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// The modifiers in the order a part lists them; each a percent of the physics' upgrade headroom.
enum class ePartModifier : int32_t
{
    Acceleration,
    Braking,
    Cornering,
    Speed,
    Wheelie,
    ExitWiggle,
    PowerSlide,
    BrakeFishtail,
    Count
};
inline constexpr size_t kPartModifiers = size_t(ePartModifier::Count);
using PartModifiers = std::array<int32_t, kPartModifiers>;

/// A part's modifiers stay within these; so do the sums of every category's best and worst parts.
inline constexpr int32_t kLowestModifier = -30;
inline constexpr int32_t kHighestModifier = 40;
inline constexpr int32_t kHighestBestSum = 60;
inline constexpr int32_t kLowestWorstSum = -40;

/// Where the garage's camera looks at a node.
struct sPartCamera
{
    float mFocus[3] = {};
    float mPitch = 0.0f, mYaw = 0.0f; ///< Degrees
    float mRadius = 2.0f;
    bool mEnabled = false;
};

struct sPartNode
{
    std::string mPath; ///< "/street/exhaust/race_system"
    std::string mName;
    int32_t mParent = -1;
    std::vector<int32_t> mChildren;
    sPartCamera mCamera;
    bool mIsPart = false;
    // A part's own fields:
    int32_t mId = 0; ///< Unique and never renumbered: profiles keep it
    std::string mMesh;
    int32_t mCost = 0;
    bool mStock = false;       ///< The category's default, which every bike owns
    int32_t mModification = 0; ///< How far the part changes the engine's note: 0 not, 1 or 2
    PartModifiers mModifiers{};
};

class cPartsCatalogue
{
public:
    /// Reads the catalogue's text; false with the line (1 on) and reason of the first fault.
    bool Parse(std::string_view text, int& faultLine, std::string& reason);

    /// The root of a class's tree ("/street" for game type 1, "/superbike" for 0), or -1 when it has none.
    int32_t Root(int32_t gameType) const;
    const sPartNode& Node(int32_t index) const { return mNodes[size_t(index)]; }
    int32_t NodeCount() const { return int32_t(mNodes.size()); }
    /// The part with this id, or -1 (0 and unknown ids are no part).
    int32_t FindPart(int32_t id) const;
    /// The node whose camera the garage shows for a node: its own when enabled, else the nearest up the tree.
    int32_t CameraNode(int32_t index) const;

private:
    std::vector<sPartNode> mNodes;
};

/// The game's catalogue, read from the front end's archive at the first call; null, said once in the
/// debug output, when it is missing or damaged (the garage then offers no parts).
const cPartsCatalogue* PartsCatalogue();

/// What the record's owned parts cost together: each id in the owned list adds its part's price, as often
/// as it stands there; unknown ids add nothing.
int32_t OwnedPartsValue(const BikeCustomisation& bike, const cPartsCatalogue& catalogue);
/// True for a stock part (every bike owns it) or a part in the record's owned list.
bool OwnsPart(const BikeCustomisation& bike, const cPartsCatalogue& catalogue, int32_t id);
/// Stores a part in the first free owned slot; nothing to store for a stock or owned part. False when the
/// part is unknown or the owned list is full.
bool AddOwnedPart(BikeCustomisation& bike, const cPartsCatalogue& catalogue, int32_t id);
/// A stock part is fitted while no part of its category is; any other while it is in the fitted list.
bool IsPartFitted(const BikeCustomisation& bike, const cPartsCatalogue& catalogue, int32_t id);
/// Fits an owned part that is not fitted: every fitted part of its category comes off; a stock part is then
/// fitted by that alone, any other takes the first free slot and the list is sorted, free slots last.
bool FitPart(BikeCustomisation& bike, const cPartsCatalogue& catalogue, int32_t id);
/// How many parts the bike has fitted beyond its stock ones: its taken slots (a free slot holds 0).
int32_t FittedPartCount(const BikeCustomisation& bike);

enum class ePartPurchase
{
    Bought,
    TooFewCredits,
    NoRoom, ///< The owned list is full: nothing is charged
    NotForSale,
};
/// Buys a part that is not owned: the credits are taken only once it is stored in the owned list, and not
/// at all with free parts on. The part is fitted too.
ePartPurchase BuyPart(BikeCustomisation& bike, const cPartsCatalogue& catalogue, int32_t id, int32_t& credits,
                      bool freeParts);

/// The models a bike of the class draws in place of its stock body, which holds every stock look: empty
/// while no owned fitted part has a look of its own and the screen is wanted. Else one for each category of
/// the class whose stock part names a model: the fitted part's model where it has one, else the stock one,
/// the bodywork ("body_...") first. Without the screen the windscreen's ("screen...") is left out. Unknown or
/// unowned ids give nothing; a null record fits nothing.
std::vector<std::string> FittedBodyModels(const BikeCustomisation* bike, const cPartsCatalogue& catalogue,
                                          int32_t gameType, bool withScreen);

/// The engine's modification level, 0 to 2, that the engine note distorts by: the highest of the fitted
/// parts' levels. Unknown or unowned ids count for nothing.
int32_t BikeModificationLevel(const BikeCustomisation& bike, const cPartsCatalogue& catalogue);

/// The sums of the fitted parts' modifiers, each clamped to -100..100; parts of the skipped category (a
/// node index, -1 for none) left out. Unknown or unowned ids in the record count for nothing.
PartModifiers SumPartModifiers(const BikeCustomisation& bike, const cPartsCatalogue& catalogue,
                               int32_t skipCategory = -1);
