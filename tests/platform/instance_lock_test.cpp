#include "platform/instance_lock.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace
{

using Result = Platform::cInstanceLock::eResult;

class InstanceLockTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mFolder = std::filesystem::temp_directory_path() / ("korvan_lock_" + std::to_string(getpid()));
        std::filesystem::create_directories(mFolder);
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }
    std::string Path(const char* name) const { return (mFolder / name).string(); }

    std::filesystem::path mFolder;
};

TEST_F(InstanceLockTest, SecondHolderOfOneFileIsRefusedAndOtherFilesAreFree)
{
    Platform::cInstanceLock first;
    ASSERT_EQ(first.Acquire(Path("game.lock").c_str()), Result::Acquired);
    Platform::cInstanceLock second;
    EXPECT_EQ(second.Acquire(Path("game.lock").c_str()), Result::HeldElsewhere);
    EXPECT_FALSE(second.IsHeld());
    Platform::cInstanceLock other;
    EXPECT_EQ(other.Acquire(Path("other.lock").c_str()), Result::Acquired);

    first.Release();
    EXPECT_EQ(second.Acquire(Path("game.lock").c_str()), Result::Acquired);
}

TEST_F(InstanceLockTest, LockOfAKilledProcessIsFreed)
{
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        Platform::cInstanceLock lock;
        const char answer = lock.Acquire(Path("game.lock").c_str()) == Result::Acquired ? 'y' : 'n';
        (void)!write(ready[1], &answer, 1);
        pause();
        _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    Platform::cInstanceLock lock;
    EXPECT_EQ(lock.Acquire(Path("game.lock").c_str()), Result::HeldElsewhere);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(lock.Acquire(Path("game.lock").c_str()), Result::Acquired);
    close(ready[0]);
    close(ready[1]);
}

TEST_F(InstanceLockTest, UnreachableFolderFails)
{
    Platform::cInstanceLock lock;
    EXPECT_EQ(lock.Acquire(Path("missing/game.lock").c_str()), Result::Failed);
}

} // namespace
