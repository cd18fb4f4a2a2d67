#pragma once
// Where the bikes' design data lives. ".params" tuning files set the handling set and each bike model's
// set-up variables: the generic and AI-control files from the archive of the current track's type, and a
// per-model file from the archive of the bike model's type. A later file overrides an earlier one.
#include <string>

inline constexpr const char* kChampionshipDesignArchive = "bike_kv_design_data_archive";
inline constexpr const char* kStreetDesignArchive = "bike_ex_design_data_archive";

/// The mount of a track type: 1 is a street-bike track, anything else a championship track.
const char* DesignArchiveForTrack(int trackType);
/// The mount of a bike model type: anything but 0 is a street bike.
const char* DesignArchiveForBikeModel(int bikeModelType);

/// mount + "|generic_phys.params"
std::string GenericDesignPath(int trackType);
/// mount + "|ai_control.params"
std::string AiControlDesignPath(int trackType);
/// Appends mount + "|" + params name + "_phys.params" to text.
void BuildBikeDesignPath(int bikeModelType, const char* paramsName, std::string& text);
