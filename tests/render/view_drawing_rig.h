#pragma once
// What the drawing of a race view stands on, made on a started renderer in the order the race makes it: the
// catalogue's global registers and scene shader sets, the model registries, the buckets, the scene
// directory with "main", the outdoor light and the post-processing chain.

#include "shader/catalogue/catalogue_files.h"

#include "render/bucket/bucket_setup.h"
#include "render/lighting/environment_lighting.h"
#include "render/model/model_registries.h"
#include "render/postprocess/post_process_chain.h"
#include "render/scene/scene_manager_directory.h"
#include "render/shader/global_shader_registers.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace RenderTest
{

struct sViewDrawingRig
{
    std::map<std::string, std::vector<uint8_t>> mFiles = CatalogueTest::CatalogueFiles();
    cGlobalShaderRegisters mGlobals{mFiles.at("default.global_regs")};
    /// False when the shader sets did not load (the failure is reported): the test then stops.
    bool mLoaded = [this] {
        CatalogueTest::LoadSceneShaderSets(mFiles);
        return !testing::Test::HasFatalFailure();
    }();
    Model::cModelRegistries mRegistries;
    cBucketSetup mBuckets;
    Scene::cSceneManagerDirectory mScenes;
    Scene::cSceneManager* mMain = mScenes.Register(std::make_unique<Scene::cSceneManagerBasic>("main"));
    cEnvironmentLighting mLighting;
    cPostProcessChain mChain;
};

} // namespace RenderTest
