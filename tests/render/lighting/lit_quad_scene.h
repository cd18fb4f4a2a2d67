#pragma once
// A model placed 5 units in front of the camera in a main scene of its own, drawn whole into pictures on
// the OpenGL test world.

#include "../model/gl_model_world.h"
#include "../render_test_support.h"

#include "render/bucket/render_env.h"
#include "render/bucket/view.h"
#include "render/model/model_instance.h"
#include "render/scene/scene_manager.h"

namespace LitQuadTest
{

class cQuadScene
{
public:
    cQuadScene(const char* model, Pigmo2::cMaterialComboManager& materials)
        : mInstance(model, nullptr, &materials, false, false), mObject(&mManager, &mInstance)
    {
        Matrix43 frame;
        frame.mTranslation = Vector3(0, 0, 5);
        mInstance.SetWorldMatrix(frame);
        mInstance.SetTransform(0.0f);
        mInstance.FlipBuffers();
        mManager.Add(&mObject);
        mManager.Cull(0, mView, Scene::kCullSortSecond | Scene::kCullDeferApart);
        mManager.Flip();
    }

    /// A new frame on a blue clear, kept as the named picture: the model's environment is applied again,
    /// as after any other object.
    RenderTest::sPixels Draw(ModelTest::cModelWorld& world, const char* picture)
    {
        Gfx::IDevice& gfx = *world.mDevice;
        Pigmo2::SetCurrentRenderEnv(nullptr);
        gfx.Clear(Gfx::kClearColour | Gfx::kClearDepth, 0xFF0000FF, 1.0f, 0);
        PushView(&mView);
        mManager.AddVisible(0, mView, 0, nullptr);
        world.mSetup->Manager().RenderPass(kPassMain);
        PopView();
        const RenderTest::sPixels pixels = RenderTest::ReadBack(gfx);
        RenderTest::SavePicture(pixels, picture);
        return pixels;
    }

    Model::cModelInstanceFile& Instance() { return mInstance; }

private:
    Scene::cSceneManagerBasic mManager{"main"};
    Pigmo2::cView mView = ModelTest::ViewAt();
    Model::cModelInstanceFile mInstance;
    Scene::cSceneObjectModelInstance mObject;
};

} // namespace LitQuadTest
