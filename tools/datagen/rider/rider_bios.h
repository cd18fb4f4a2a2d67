#pragma once
// The rider picker's biographies: "RiderBio.xml" in the front end's archive for the first 21 championship
// riders (ids 1 to 21 in the riders' table order), each with the text id of the place of birth, the racing
// number, the year of birth and the career figures; and each rider's portrait "Rider_NUMBER.tex", the
// helmet in the team's colours with the number on it.
#include "rules/archive_plan.h"

#include <string>

void AddRiderBioRules(cArchivePlan& archives);

/// The biography file's text, with the place-of-birth text ids looked up in the text table's source;
/// empty, with the reason, when a text is missing.
std::string RiderBioXml(const std::string& textTable, std::string& reason);
