#pragma once
// The ride bench: measures the racing bike against the handling bands and builds the table of figures.
#include <string>
#include <vector>

namespace RideBench
{

/// One line of the table: what is measured, the figure the handling data was tuned for, the accepted
/// band, and the bench's own figure.
struct sBenchRow
{
    std::string mMeasure;
    std::string mModel;
    std::string mBand;
    std::string mMeasured;
    bool mPass = false;
};

/// The value lies in lo..hi.
bool InBand(float value, float lo, float hi);

/// Rides every measure on the loaded handling (LoadHandling first) and answers the rows in table order.
std::vector<sBenchRow> RunRideBench();

/// Rows of the street bike's parts from the catalogue's source: the stock figures, each category's
/// dearest part alone on the figure it raises most, and every category's best and worst parts together.
/// False with a message naming the file when it cannot be read.
bool AddPartRows(const std::string& catalogueFile, std::vector<sBenchRow>& rows, std::string& error);

/// The table as text, one row a line, with "ok" or "OUT" in the last column.
std::string FormatTable(const std::vector<sBenchRow>& rows);

/// True when every row is within its band.
bool AllPass(const std::vector<sBenchRow>& rows);

} // namespace RideBench
