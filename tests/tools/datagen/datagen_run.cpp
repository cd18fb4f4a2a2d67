#include "datagen_run.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

std::string Slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path FreshRoot()
{
    static int serial = 0;
    const fs::path root =
        fs::temp_directory_path() / ("korvan_datagen_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    fs::remove_all(root);
    fs::create_directories(root);
    return root;
}

} // namespace

fs::path ProjectAssets()
{
    return fs::path(KORVAN_TEST_FIXTURES).parent_path().parent_path().parent_path().parent_path() / "assets";
}

std::vector<uint8_t> ReadBytes(const fs::path& path)
{
    const std::string text = Slurp(path);
    return {text.begin(), text.end()};
}

std::vector<std::string> sDatagenRun::Built() const
{
    std::vector<std::string> built;
    std::istringstream lines(mOutput);
    const std::string prefix = "datagen: built ";
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(prefix, 0) == 0)
            built.push_back(line.substr(prefix.size()));
    return built;
}

cDatagenWorkspace::cDatagenWorkspace() : mRoot(FreshRoot())
{
    // The shader sources and handling data belong to other builders.
    fs::copy(ProjectAssets(), Assets(), fs::copy_options::recursive);
}

cDatagenWorkspace::cDatagenWorkspace(const cDatagenWorkspace& from) : mRoot(FreshRoot())
{
    for (const char* folder : {"assets", "out", "stamps"})
        if (fs::exists(from.mRoot / folder))
            fs::copy(from.mRoot / folder, mRoot / folder, fs::copy_options::recursive);
}

cDatagenWorkspace::~cDatagenWorkspace()
{
    std::error_code error;
    fs::remove_all(mRoot, error);
}

sDatagenRun cDatagenWorkspace::Run() const
{
    // The visibility maps take most of a whole build's time; their own tests make them for small scenes. The
    // build runs as many jobs as the test is counted for among the tests side by side.
    const std::string command = std::string(KORVAN_BINARY_DIR) + "/bin/korvan-datagen --assets=" + Assets().string() +
                                " --out=" + Out().string() + " --stamps=" + (mRoot / "stamps").string() +
                                " --jobs=" + std::to_string(KORVAN_DATAGEN_JOBS) + " --no-visibility-maps >" +
                                (mRoot / "stdout").string() + " 2>" + (mRoot / "stderr").string();
    sDatagenRun run;
    const int status = std::system(command.c_str());
    run.mExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.mOutput = Slurp(mRoot / "stdout");
    run.mErrors = Slurp(mRoot / "stderr");
    return run;
}

std::string cDatagenWorkspace::ReadAsset(const std::string& path) const
{
    return Slurp(Assets() / path);
}

void cDatagenWorkspace::WriteAsset(const std::string& path, const std::string& text) const
{
    std::ofstream(Assets() / path, std::ios::binary | std::ios::trunc) << text;
}

void cDatagenWorkspace::EditAsset(const std::string& path, const std::string& from, const std::string& to) const
{
    std::string text = ReadAsset(path);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << path << " holds no '" << from << "'";
    text.replace(at, from.size(), to);
    WriteAsset(path, text);
}
