#pragma once
// Runs the real data builder over a copy of the assets, in a folder of its own.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct sDatagenRun
{
    int mExitCode = -1;
    std::string mOutput; ///< Standard output
    std::string mErrors; ///< Standard error
    /// Outputs the run reported as built, as "pcdata/..." names.
    std::vector<std::string> Built() const;
};

/// A workspace: assets/ (a copy of the project's), out/ and stamps/.
class cDatagenWorkspace
{
public:
    cDatagenWorkspace();
    ~cDatagenWorkspace();
    /// A copy of another workspace, outputs and stamps included.
    explicit cDatagenWorkspace(const cDatagenWorkspace& from);

    sDatagenRun Run() const;
    std::filesystem::path Assets() const { return mRoot / "assets"; }
    std::filesystem::path Out() const { return mRoot / "out"; }

    std::string ReadAsset(const std::string& path) const;
    void WriteAsset(const std::string& path, const std::string& text) const;
    /// Replaces the first occurrence of from in the asset (which must hold it).
    void EditAsset(const std::string& path, const std::string& from, const std::string& to) const;

private:
    std::filesystem::path mRoot;
};

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);
std::filesystem::path ProjectAssets();
