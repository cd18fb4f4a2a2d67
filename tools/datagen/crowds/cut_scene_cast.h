#pragma once
// The people and the podium set of the race's cut scenes: each a model of its own in cutscenes/<name>/, built
// from the crowd's parts and skeleton, with the crowd's clips it plays beside it. All of them share the crew
// texture set, the crowd's atlas under a material skinned on the graphics card.
#include "crowds/crowd_people.h"

#include <cstdint>
#include <vector>

namespace CutSceneCast
{

struct sMember
{
    const char* mName;
    uint32_t mParts;                 ///< Bits of CrowdPeople::ePart; 0 for the podium set and lone gear
    std::vector<const char*> mClips; ///< The crowd clips written beside it; the first is its usual one
    CrowdPeople::eCrewGear mGear = CrowdPeople::eCrewGear::None;
    float mGearScale = 1.0f;
};

/// Every model the scenes may name, the podium set last.
const std::vector<sMember>& Members();

constexpr const char* kPodium = "ParcFerme";
constexpr const char* kTextureSet = "cutscenes/Crew/Crew";
constexpr const char* kShader = "crowd_gpu_skinned";

} // namespace CutSceneCast
