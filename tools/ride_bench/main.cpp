// korvan-ride-bench: rides the racing bike by scripted controls on a flat track mesh and prints its
// figures beside the handling bands. Exit status 0 when every figure is within its band, 1 when one is
// not, 2 when the handling or the parts catalogue cannot be read.
//
//     korvan-ride-bench [--handling=FOLDER] [--parts[=FILE]]
//
// --parts adds the rows of the street bike's parts from the catalogue's source (by default the project's).
#include "ride_bench.h"
#include "ride_scene.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    std::string folder = KORVAN_HANDLING_DIR;
    std::string parts;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strncmp(argv[i], "--handling=", 11) == 0)
        {
            folder = argv[i] + 11;
        }
        else if (std::strcmp(argv[i], "--parts") == 0)
        {
            parts = KORVAN_PARTS_FILE;
        }
        else if (std::strncmp(argv[i], "--parts=", 8) == 0)
        {
            parts = argv[i] + 8;
        }
        else
        {
            std::fprintf(stderr, "usage: korvan-ride-bench [--handling=FOLDER] [--parts[=FILE]]\n");
            return 2;
        }
    }
    std::string error;
    if (!RideBench::LoadHandling(folder, error))
    {
        std::fprintf(stderr, "korvan-ride-bench: %s\n", error.c_str());
        return 2;
    }
    std::vector<RideBench::sBenchRow> rows = RideBench::RunRideBench();
    if (!parts.empty() && !RideBench::AddPartRows(parts, rows, error))
    {
        std::fprintf(stderr, "korvan-ride-bench: %s\n", error.c_str());
        return 2;
    }
    std::fputs(RideBench::FormatTable(rows).c_str(), stdout);
    const bool pass = RideBench::AllPass(rows);
    std::printf("%s\n", pass ? "all figures within their bands" : "figures out of band");
    return pass ? 0 : 1;
}
