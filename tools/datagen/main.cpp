// korvan-datagen: makes the game's data folder from the editable sources.
//     korvan-datagen --assets=DIR --out=DIR --stamps=DIR [--jobs=N] [--no-visibility-maps]
// --no-visibility-maps leaves out each track's visibility maps (FOLDER.vis), the slowest part of a track.
// Prints what it built; a bad source stops it with the file, the line and the reason, and exit code 1.

#include "frame/content_hash.h"
#include "frame/product.h"
#include "rules/start_up_rules.h"
#include "trackart/trackart_rules.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace
{

bool Option(const char* arg, const char* name, std::string& value)
{
    const size_t length = std::strlen(name);
    if (std::strncmp(arg, name, length) != 0 || arg[length] != '=')
        return false;
    value = arg + length + 1;
    return true;
}

} // namespace

#ifdef KORVAN_ASAN
// Font look-up (through the SVG renderer) keeps a cache for the life of the process, which the leak
// checker would otherwise report at exit and fail the build with.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}
#endif

int main(int argc, char** argv)
{
    sBuildOptions options;
    options.mJobs = std::max(1u, std::thread::hardware_concurrency());
    std::string value;
    for (int i = 1; i < argc; ++i)
    {
        if (Option(argv[i], "--assets", value))
            options.mAssets = value;
        else if (Option(argv[i], "--out", value))
            options.mOutput = value;
        else if (Option(argv[i], "--stamps", value))
            options.mStamps = value;
        else if (Option(argv[i], "--jobs", value) && std::atoi(value.c_str()) > 0)
            options.mJobs = static_cast<unsigned>(std::atoi(value.c_str()));
        else if (std::strcmp(argv[i], "--no-visibility-maps") == 0)
            SetTrackVisibilityMapsBuilt(false);
        else
        {
            std::fprintf(stderr, "korvan-datagen: unknown option '%s'\n", argv[i]);
            return 2;
        }
    }
    if (options.mAssets.empty() || options.mOutput.empty() || options.mStamps.empty())
    {
        std::fprintf(stderr,
                     "usage: korvan-datagen --assets=DIR --out=DIR --stamps=DIR [--jobs=N] [--no-visibility-maps]\n");
        return 2;
    }
    // Any change to the builder remakes everything it made.
    options.mBuilderHash = HashFile("/proc/self/exe");
    // So does turning the visibility maps on or off, which changes what the track archives hold.
    if (!TrackVisibilityMapsBuilt())
        options.mBuilderHash = ~options.mBuilderHash;

    std::vector<sProduct> products;
    AddStartUpProducts(products);
    cBuildContext context(options.mAssets);
    const sBuildResult result = BuildProducts(std::move(products), options, context);
    for (const std::string& built : result.mBuilt)
        std::printf("datagen: built pcdata/%s\n", built.c_str());
    // The faults go after the whole list, not into the middle of one of its lines, when both streams
    // share a file.
    std::fflush(stdout);
    for (const std::string& fault : result.mFaults)
        std::fprintf(stderr, "%s\n", fault.c_str());
    if (!result.mFaults.empty())
    {
        std::fprintf(stderr, "korvan-datagen: stopped on %zu fault(s)\n", result.mFaults.size());
        return 1;
    }
    std::printf("datagen: %zu built, %zu up to date\n", result.mBuilt.size(), result.mUpToDate);
    return 0;
}
