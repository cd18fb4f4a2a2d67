#pragma once
// One file of the data folder and how it is made. A product is rebuilt only when the hash of its sources
// or of the builder itself differs from the one in its stamp, or when its file is missing or was changed.

#include "frame/build_context.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct sProduct
{
    std::string mOutput;              ///< Path in the data folder, with "/"
    std::vector<std::string> mInputs; ///< Paths in the assets folder: every source the maker reads
    /// Fills the file's bytes; false after reporting a fault through the context.
    std::function<bool(cBuildContext&, std::vector<uint8_t>&)> mMake;
};

struct sBuildOptions
{
    std::filesystem::path mAssets;
    std::filesystem::path mOutput; ///< The data folder
    std::filesystem::path mStamps;
    unsigned mJobs = 1;
    uint64_t mBuilderHash = 0;
};

struct sBuildResult
{
    std::vector<std::string> mBuilt; ///< Outputs made this run, in name order
    size_t mUpToDate = 0;
    std::vector<std::string> mFaults;
};

/// Brings every product up to date, independent ones in parallel, and removes outputs that no product
/// makes any more. The result lists what was built and every fault.
sBuildResult BuildProducts(std::vector<sProduct> products, const sBuildOptions& options, cBuildContext& context);
