#pragma once
// The flags of the country table, one picture each ("root_archive|frontend/flag_gbr.tex" for GBR): square,
// with the flag 3:2 across the middle and clear above and below, so a square sprite shows it whole.

#include <cstddef>
#include <memory>

class Texture;

/// The flag's path; false for an index outside the country table.
bool CountryFlagPath(int country, char* path, size_t size);
/// The flag of the country; null for an index outside the table, and null (with one line) for a missing or
/// damaged picture.
std::unique_ptr<Texture> LoadCountryFlag(int country);
