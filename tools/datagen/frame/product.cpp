#include "frame/product.h"

#include "frame/content_hash.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace
{

struct sStamp
{
    std::string mInputs; ///< Hash of the builder and the sources
    std::string mOutput; ///< Hash of the file that was written
};

fs::path StampPath(const sBuildOptions& options, const std::string& output)
{
    return options.mStamps / (output + ".stamp");
}

sStamp ReadStamp(const fs::path& path)
{
    std::ifstream in(path);
    sStamp stamp;
    std::string key;
    std::string value;
    while (in >> key >> value)
        if (key == "inputs")
            stamp.mInputs = value;
        else if (key == "output")
            stamp.mOutput = value;
    return stamp;
}

bool WriteAtomically(const fs::path& path, const void* data, size_t size)
{
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    const fs::path temporary = path.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out.good())
            return false;
    }
    fs::rename(temporary, path, error);
    return !error;
}

std::string OutputHash(const fs::path& path)
{
    if (!fs::exists(path))
        return "";
    cContentHash hash;
    const uint64_t value = HashFile(path.string());
    hash.Add(&value, sizeof(value));
    return hash.Hex();
}

/// False when the sources cannot all be read (the context has the fault).
bool HashInputs(const sProduct& product, const sBuildOptions& options, cBuildContext& context, std::string& hex)
{
    cContentHash hash;
    hash.Add(&options.mBuilderHash, sizeof(options.mBuilderHash));
    hash.AddText(product.mOutput);
    for (const std::string& input : product.mInputs)
    {
        const std::string* bytes = context.Read(input);
        if (!bytes)
            return false;
        hash.AddText(input);
        hash.AddText(*bytes);
    }
    hex = hash.Hex();
    return true;
}

enum class eOutcome
{
    UpToDate,
    Built,
    Failed,
};

eOutcome BuildOne(const sProduct& product, const sBuildOptions& options, cBuildContext& context)
{
    std::string inputs;
    if (!HashInputs(product, options, context, inputs))
        return eOutcome::Failed;
    const fs::path file = options.mOutput / product.mOutput;
    const fs::path stampPath = StampPath(options, product.mOutput);
    const sStamp old = ReadStamp(stampPath);
    if (old.mInputs == inputs && !old.mOutput.empty() && OutputHash(file) == old.mOutput)
        return eOutcome::UpToDate;

    std::vector<uint8_t> bytes;
    if (!product.mMake(context, bytes))
        return eOutcome::Failed;
    // Remove the stamp first: a run stopped between the two writes must not take a half-made file as done.
    std::error_code error;
    fs::remove(stampPath, error);
    if (!WriteAtomically(file, bytes.data(), bytes.size()))
    {
        context.Report(file.string() + ": cannot be written");
        return eOutcome::Failed;
    }
    cContentHash written;
    written.Add(bytes.data(), bytes.size());
    cContentHash wrapped;
    const uint64_t value = written.Value();
    wrapped.Add(&value, sizeof(value));
    const std::string stampText = "inputs " + inputs + "\noutput " + wrapped.Hex() + "\n";
    if (!WriteAtomically(stampPath, stampText.data(), stampText.size()))
    {
        context.Report(stampPath.string() + ": cannot be written");
        return eOutcome::Failed;
    }
    return eOutcome::Built;
}

/// Outputs whose stamps no product claims any more were made by an older set of rules.
void RemoveStale(const std::vector<sProduct>& products, const sBuildOptions& options)
{
    std::error_code error;
    if (!fs::is_directory(options.mStamps, error))
        return;
    std::set<std::string> live;
    for (const sProduct& product : products)
        live.insert(product.mOutput);
    std::vector<fs::path> stale;
    for (const auto& entry : fs::recursive_directory_iterator(options.mStamps, error))
    {
        const fs::path path = entry.path();
        if (!entry.is_regular_file() || path.extension() != ".stamp")
            continue;
        std::string output = fs::relative(path, options.mStamps).generic_string();
        output.resize(output.size() - 6);
        if (!live.count(output))
            stale.push_back(path);
    }
    for (const fs::path& stamp : stale)
    {
        std::string output = fs::relative(stamp, options.mStamps).generic_string();
        output.resize(output.size() - 6);
        fs::remove(options.mOutput / output, error);
        fs::remove(stamp, error);
    }
}

} // namespace

sBuildResult BuildProducts(std::vector<sProduct> products, const sBuildOptions& options, cBuildContext& context)
{
    std::sort(products.begin(), products.end(),
              [](const sProduct& a, const sProduct& b) { return a.mOutput < b.mOutput; });
    std::vector<eOutcome> outcomes(products.size(), eOutcome::Failed);
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < products.size(); i = next++)
            outcomes[i] = BuildOne(products[i], options, context);
    };
    const unsigned threads = std::max(1u, std::min<unsigned>(options.mJobs, static_cast<unsigned>(products.size())));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& thread : pool)
        thread.join();

    sBuildResult result;
    for (size_t i = 0; i < products.size(); ++i)
        if (outcomes[i] == eOutcome::Built)
            result.mBuilt.push_back(products[i].mOutput);
        else if (outcomes[i] == eOutcome::UpToDate)
            ++result.mUpToDate;
    result.mFaults = context.Faults();
    if (result.mFaults.empty())
        RemoveStale(products, options);
    return result;
}
