// korvan-ride-bench: rides the racing bike by scripted controls on a flat track mesh and prints its
// figures beside the handling bands. Exit status 0 when every figure is within its band, 1 when one is
// not, 2 when the handling cannot be loaded.
//
//     korvan-ride-bench [--handling=FOLDER]
#include "ride_bench.h"
#include "ride_scene.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    std::string folder = KORVAN_HANDLING_DIR;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strncmp(argv[i], "--handling=", 11) == 0)
        {
            folder = argv[i] + 11;
        }
        else
        {
            std::fprintf(stderr, "usage: korvan-ride-bench [--handling=FOLDER]\n");
            return 2;
        }
    }
    std::string error;
    if (!RideBench::LoadHandling(folder, error))
    {
        std::fprintf(stderr, "korvan-ride-bench: %s\n", error.c_str());
        return 2;
    }
    const std::vector<RideBench::sBenchRow> rows = RideBench::RunRideBench();
    std::fputs(RideBench::FormatTable(rows).c_str(), stdout);
    const bool pass = RideBench::AllPass(rows);
    std::printf("%s\n", pass ? "all figures within their bands" : "figures out of band");
    return pass ? 0 : 1;
}
