#pragma once
// What a product's maker sees while it runs: its sources, read once and shared between threads, and the
// log that takes a fault of a source (file, line, reason) or a note.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class cBuildContext
{
public:
    explicit cBuildContext(std::filesystem::path assets) : mAssets(std::move(assets)) {}

    /// A source by its path in the assets folder; null (with a fault) when it cannot be read.
    const std::string* Read(const std::string& source);

    /// A fault of a source; line 0 when it concerns the whole file. The build fails.
    void Fault(const std::string& source, int line, const std::string& reason);
    /// A fault that names its own place (an output that cannot be written, say).
    void Report(const std::string& text);
    bool Failed() const;
    /// Faults in the order they were first reported, each once.
    std::vector<std::string> Faults() const;

    const std::filesystem::path& Assets() const { return mAssets; }

private:
    std::filesystem::path mAssets;
    mutable std::mutex mLock;
    std::map<std::string, std::unique_ptr<std::string>> mSources;
    std::vector<std::string> mFaults;
};

/// A value that several products need (a parsed table, say), made once by the first that asks.
template <typename T>
class cShared
{
public:
    using Maker = std::function<bool(cBuildContext&, T&)>;
    explicit cShared(Maker maker) : mMaker(std::move(maker)) {}

    /// Null when making it failed; its maker has reported why.
    const T* Get(cBuildContext& context)
    {
        std::call_once(mOnce, [&] { mOk = mMaker(context, mValue); });
        return mOk ? &mValue : nullptr;
    }

private:
    Maker mMaker;
    std::once_flag mOnce;
    bool mOk = false;
    T mValue{};
};
