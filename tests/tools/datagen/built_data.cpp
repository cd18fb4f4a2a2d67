#include "built_data.h"

#include "storage/files/mounting/mount_table.h"

#include <cstdlib>

namespace fs = std::filesystem;

cDatagenWorkspace* cBuiltDataTest::gWork = nullptr;

void cBuiltDataTest::SetUpTestSuite()
{
    gWork = new cDatagenWorkspace;
    // Run by ctest, the suites that only read the data share one whole build, made by a test before them
    // (see the tests' CMakeLists). Its files are linked into the workspace, or copied where they lie on
    // another file system, so that each test still has a program folder of its own.
    if (const char* shared = std::getenv("KORVAN_BUILT_DATA"); shared && *shared)
    {
        std::error_code error;
        fs::copy(shared, Data(), fs::copy_options::recursive | fs::copy_options::create_hard_links, error);
        if (error)
        {
            fs::remove_all(Data(), error);
            fs::copy(shared, Data(), fs::copy_options::recursive, error);
        }
        ASSERT_FALSE(error) << "the data built in " << shared << " cannot be read: " << error.message();
        return;
    }
    const sDatagenRun run = gWork->Run();
    ASSERT_EQ(run.mExitCode, 0) << run.mErrors;
    fs::rename(gWork->Out(), Data());
}

void cBuiltDataTest::TearDownTestSuite()
{
    delete gWork;
    gWork = nullptr;
}

fs::path cBuiltDataTest::Data()
{
    return gWork->Out().parent_path() / "pcdata";
}

bool cBuiltDataTest::MountData()
{
    sMountSettings settings;
    settings.mFolders.mCommandLine = "'" + (Data().parent_path() / "korvan").string() + "'";
    settings.mFolders.mHome = (Data().parent_path() / "home").string();
    return MountFileSystems(settings);
}

void cMountedDataTest::SetUpTestSuite()
{
    cBuiltDataTest::SetUpTestSuite();
    if (!fs::exists(Data()))
        return; // the build's failure has been reported
    ASSERT_TRUE(MountData());
}
