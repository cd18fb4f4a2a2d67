#include "physics/bike/design_data.h"

namespace
{

constexpr int kStreetTrackType = 1;

} // namespace

const char* DesignArchiveForTrack(int trackType)
{
    return trackType == kStreetTrackType ? kStreetDesignArchive : kChampionshipDesignArchive;
}

const char* DesignArchiveForBikeModel(int bikeModelType)
{
    return bikeModelType != 0 ? kStreetDesignArchive : kChampionshipDesignArchive;
}

std::string GenericDesignPath(int trackType)
{
    return std::string(DesignArchiveForTrack(trackType)) + "|generic_phys.params";
}

std::string AiControlDesignPath(int trackType)
{
    return std::string(DesignArchiveForTrack(trackType)) + "|ai_control.params";
}

void BuildBikeDesignPath(int bikeModelType, const char* paramsName, std::string& text)
{
    text += DesignArchiveForBikeModel(bikeModelType);
    text += '|';
    text += paramsName;
    text += "_phys.params";
}
