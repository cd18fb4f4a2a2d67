// Truncated and mutated shader, material and register files end in an error, never in a crash or a read
// outside the file (run under the address sanitizer). Fixed seed, bounded.

#include "../../scratch_folder.h"
#include "render/shader/shader_set.h"
#include "shader_test_support.h"
#include "storage/files/folder/folder_factory.h"
#include "storage/files/ves_error.h"

#include "render/shader/material_combo_manager.h"
#include "render/shader/shader_file_writer.h"
#include "render/shader/shader_key.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

using namespace ShaderTest;

namespace
{
using tBytes = std::vector<uint8_t>;

sShaderSource Source(const std::string& name)
{
    sShaderSource s;
    s.mKey = ShaderKey(name);
    s.mVertexRegisters = {{"Trans", 2, 0, 4}, {"Bones", 2, 4, 12}};
    s.mVertexSource = "void main() { gl_Position = kvInPosition * kvRows(0); }";
    s.mPixelRegisters = {{"Tint", 2, 0, 1}, {"Map", 3, 0, 1}};
    s.mPixelSource = "void main() { kvOut = kvPC[0]; }";
    s.mVertexGlobals = {"Trans", "View"};
    s.mPixelGlobals = {"fog_colour"};
    s.mInputs = {{"POSITION", 0, 0, 0}, {"TEXCOORD", 0, 5, 0}};
    return s;
}

tBytes Materials()
{
    sMaterialValue map{"Map", 3, {}, 7, {{0, 1}, {5, 1}, {7, 0}}};
    std::vector<sMaterialRecord> records = {
        {1, "one", ShaderKey("error"), {{"Bones", 2, std::vector<float>(48, 0.5f)}}, {{"Tint", 2, {1, 1, 1, 1}}, map}},
        {2, "two", ShaderKey("Other"), {{"sky_brightness", 2, {1, 2, 3, 4}}}, {map}},
    };
    return WriteShaderInstanceFile(records);
}

/// Every truncation, then mutations of 1 to 4 bytes at random places.
template <typename F>
void Damage(const tBytes& good, uint32_t seed, F&& load)
{
    for (size_t n = 0; n < good.size(); ++n)
        load(tBytes(good.begin(), good.begin() + n));
    std::mt19937 random(seed);
    for (int round = 0; round < 1500; ++round)
    {
        tBytes bad = good;
        const int changes = 1 + int(random() % 4);
        for (int c = 0; c < changes; ++c)
        {
            const size_t at = random() % bad.size();
            bad[at] = random() % 3 == 0 ? 0xFF : uint8_t(random());
        }
        load(bad);
    }
}

class DamagedFiles : public cShaderFixture
{
protected:
    void SetUp() override
    {
        cShaderFixture::SetUp();
        mGoodFxc = WriteFxcFile({Source("error"), Source("Other")});
        mGoodShaders = WriteShadersFile({Source("error"), Source("Other")});
    }
    tBytes mGoodFxc, mGoodShaders;
};
} // namespace

TEST_F(DamagedFiles, ShaderSetsStopAtTheFault)
{
    cDebugCapture quiet;
    Damage(mGoodFxc, 11, [&](const tBytes& fxc) {
        mManager->LoadShaderBytes(fxc, mGoodShaders, "fxc");
        mManager->PopShaderSet();
    });
    Damage(mGoodShaders, 12, [&](const tBytes& shaders) {
        mManager->LoadShaderBytes(mGoodFxc, shaders, "shaders");
        mManager->PopShaderSet();
    });
    EXPECT_EQ(mManager->Top(), 0u);
}

TEST_F(DamagedFiles, AShaderFileThatDoesNotParseIsReportedByItsName)
{
    const std::filesystem::path root = MakeScratchFolder("damaged_shader_files");
    std::filesystem::create_directories(root);
    tBytes cut(mGoodFxc.begin(), mGoodFxc.begin() + std::ptrdiff_t(mGoodFxc.size() / 2));
    std::ofstream(root / "Cut.fxc", std::ios::binary)
        .write(reinterpret_cast<const char*>(cut.data()), std::streamsize(cut.size()));
    std::ofstream(root / "Cut.shaders", std::ios::binary)
        .write(reinterpret_cast<const char*>(mGoodShaders.data()), std::streamsize(mGoodShaders.size()));
    WinFileFactory folder("shader_test", 4096);
    folder.SetFolder(root.string() + "/");
    VesClearFactories();
    VesRegisterFactory(&folder);
    static std::vector<std::string> reported;
    reported.clear();
    const VesErrorCallback previous =
        VesSetErrorCallback([](VesError, const char*, const char* path) { reported.push_back(path); });
    DamagedShaderFiles().clear();
    cDebugCapture quiet;
    mManager->LoadShaderFiles("shader_test|Cut.fxc", "shader_test|Cut.shaders");
    // A set that is simply not there is no fault.
    mManager->LoadShaderFiles("shader_test|None.fxc", "shader_test|None.shaders");
    VesSetErrorCallback(previous);
    VesClearFactories();
    EXPECT_EQ(reported, std::vector<std::string>{"shader_test|Cut.fxc"});
    EXPECT_EQ(DamagedShaderFiles(), std::vector<std::string>{"shader_test|Cut.fxc"});
    DamagedShaderFiles().clear();
}

TEST_F(DamagedFiles, MaterialSetsStopAtTheFault)
{
    mManager->LoadShaderBytes(mGoodFxc, mGoodShaders, "set");
    const tBytes good = Materials();
    {
        Pigmo2::cMaterialComboManager intact("intact", good, nullptr);
        ASSERT_EQ(intact.Count(), 2u);
    }
    cDebugCapture quiet;
    size_t damaged = 0;
    Damage(good, 13, [&](const tBytes& bytes) {
        Pigmo2::cMaterialComboManager materials("bad", bytes, nullptr);
        damaged += materials.Count() < 2;
        // Whatever was read must be drawable or hold no shader.
        for (size_t i = 0; i < materials.Count(); ++i)
            materials.At(i).Apply();
    });
    EXPECT_GT(damaged, good.size());
}

TEST_F(DamagedFiles, RegisterFilesStopAtTheFault)
{
    const tBytes good = WriteGlobalRegisterFile(SceneRegisters());
    cDebugCapture quiet;
    Damage(good, 14, [&](const tBytes& bytes) {
        cGlobalShaderRegisters globals(bytes);
        EXPECT_LE(globals.FloatCount(), kMaxGlobalFloatRegisters);
        globals.Update();
    });
}
