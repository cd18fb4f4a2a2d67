#include "frame/build_context.h"

#include <algorithm>
#include <fstream>
#include <sstream>

const std::string* cBuildContext::Read(const std::string& source)
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        auto found = mSources.find(source);
        if (found != mSources.end())
            return found->second.get();
    }
    std::ifstream in(mAssets / source, std::ios::binary);
    if (!in)
    {
        Fault(source, 0, "cannot be read");
        return nullptr;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::lock_guard<std::mutex> lock(mLock);
    auto& slot = mSources[source];
    if (!slot)
        slot = std::make_unique<std::string>(bytes.str());
    return slot.get();
}

void cBuildContext::Fault(const std::string& source, int line, const std::string& reason)
{
    std::string text = "assets/" + source;
    if (line > 0)
        text += ":" + std::to_string(line);
    text += ": " + reason;
    Report(text);
}

void cBuildContext::Report(const std::string& text)
{
    std::lock_guard<std::mutex> lock(mLock);
    if (std::find(mFaults.begin(), mFaults.end(), text) == mFaults.end())
        mFaults.push_back(text);
}

bool cBuildContext::Failed() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return !mFaults.empty();
}

std::vector<std::string> cBuildContext::Faults() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mFaults;
}
