#pragma once
// The log of a run that ended in order closes with the two shut-down lines. What comes before them (a
// sound device that could not be opened, say) belongs to that run and is not the test's concern.
#include <string>

inline bool EndsWithShutDownLines(const std::string& log)
{
    const std::string lines = "Shutting down\nQuitting WinMain()\n";
    return log.size() >= lines.size() && log.compare(log.size() - lines.size(), lines.size(), lines) == 0 &&
           log.find("Shutting down") == log.size() - lines.size();
}
