#include "built_data.h"

#include "storage/files/mounting/mount_table.h"

namespace fs = std::filesystem;

cDatagenWorkspace* cBuiltDataTest::gWork = nullptr;

void cBuiltDataTest::SetUpTestSuite()
{
    gWork = new cDatagenWorkspace;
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
