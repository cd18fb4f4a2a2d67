#pragma once
// The OpenGL test world of the lit quad's pictures: the catalogue's named shader sets and global registers,
// the built-in daylight and the lit quad's texture. Material managers made before EndLoad give the race its
// light, as a track's materials do while it loads.

#include "../model/gl_model_world.h"
#include "../shader/catalogue/catalogue_files.h"
#include "../texture/texture_file_writer.h"
#include "lit_quad_fixture.h"

#include "render/lighting/environment_lighting.h"
#include "render/texture/texture_manager.h"

#include <initializer_list>
#include <memory>

namespace LitQuadTest
{

class cLitWorld
{
public:
    /// Null when there is no device (the test has then been skipped or failed) or the shaders did not load.
    static std::unique_ptr<cLitWorld> Make(uint32_t size, std::initializer_list<const char*> sets)
    {
        auto world = std::unique_ptr<cLitWorld>(new cLitWorld());
        world->mGl = ModelTest::MakeGlModelWorld(size, size);
        if (!world->mGl)
            return nullptr;
        const auto files = CatalogueTest::CatalogueFiles();
        [&] { ASSERT_NO_FATAL_FAILURE(CatalogueTest::UseCatalogueShaders(world->mGl->mWorld, files, sets)); }();
        if (::testing::Test::HasFatalFailure())
            return nullptr;
        // After the catalogue's registers are in: the lighting finds its own among them.
        world->mLighting = std::make_unique<cEnvironmentLighting>();
        world->mLighting->BeginTrackLoad();
        RenderTest::TextureFolder();
        WriteTexture();
        world->mTextures = std::make_unique<Pigmo2::cGenericTextureManager>("rtex|lit");
        return world;
    }

    ModelTest::cModelWorld& World() { return mGl->mWorld; }
    cEnvironmentLighting& Lighting() { return *mLighting; }
    Pigmo2::cGenericTextureManager& Textures() { return *mTextures; }
    void EndLoad() { mLighting->EndTrackLoad(); }

private:
    cLitWorld() = default;

    std::unique_ptr<ModelTest::sGlModelWorld> mGl;
    std::unique_ptr<cEnvironmentLighting> mLighting;
    std::unique_ptr<Pigmo2::cGenericTextureManager> mTextures; ///< Last: it goes first
};

} // namespace LitQuadTest
