#pragma once
// The game data made once by the real builder for a suite of tests, in a pcdata/ folder beside where the
// program would stand, so that the game's own mounts find it.

#include "datagen_run.h"

#include <gtest/gtest.h>

#include <filesystem>

class cBuiltDataTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    static std::filesystem::path Data();
    /// The game's mounts over the built data, as the program finds them.
    static bool MountData();

    static cDatagenWorkspace* gWork;
};

/// The built data, mounted before the suite's first test.
class cMountedDataTest : public cBuiltDataTest
{
protected:
    static void SetUpTestSuite();
};
