#pragma once
// The crowd's clips, each a loop of whole frames on the people's skeleton, in the "BAC 2.07" format.
#include <cstdint>
#include <string>
#include <vector>

namespace CrowdClips
{

struct sClipInfo
{
    const char* mName; ///< The file's base name, by which the clip configuration names it
    float mSeconds;
};

/// Every clip the configuration may name, in a fixed order.
const std::vector<sClipInfo>& Clips();

std::vector<uint8_t> WriteCrowdClip(const std::string& name);

} // namespace CrowdClips
