#include "frontend/loading/ui_textures.h"

#include "frontend/menu/menu_background.h"

#include "core/debug_output.h"
#include "core/heap/kv_heap_interface.h"
#include "render/legacy/legacy_texture.h"
#include "storage/files/handles.h"

#include <array>
#include <memory>

namespace
{

constexpr const char* kPaths[] = {
    "root_archive|frontend/Korvan_alpha_512x128.tex",
    "root_archive|frontend/Korvan_negative_128x64.tex",
    "root_archive|frontend/extreme_logo_monochrome_256x64.tex",
    "root_archive|frontend/GenericLoading_Circle.tex",
    "root_archive|frontend/GenericLoading_BGsmall.tex",
    "root_archive|frontend/startup_picture.tex",
    "root_archive|frontend/popup_panel.tex",
    "root_archive|frontend/Menu_WhiteBkg_TLeftCorner_01.tex",
    "root_archive|frontend/Menu_WhiteBkg_Top_01.tex",
    "root_archive|frontend/Menu_WhiteBkg_TRightCorner_01.tex",
    "root_archive|frontend/Menu_WhiteBkg_Left_01.tex",
    "root_archive|frontend/Menu_WhiteBkg_Middle_01.tex",
    "root_archive|frontend/Menu_WhiteBkg_Right_01.tex",
    "root_archive|frontend/Menu_WhiteBkg_BLeftCorner_01.tex",
    "root_archive|frontend/Menu_WhiteBkg_Bottom_01.tex",
    "root_archive|frontend/Menu_WhiteBkg_BRightCorner_01.tex",
    "root_archive|frontend/ingame_MenuHighlight_Left_01.tex",
    "root_archive|frontend/ingame_MenuHighlight_Middle_01.tex",
    "root_archive|frontend/ingame_MenuHighlight_Right_01.tex",
    "root_archive|frontend/Weather_Sun_Icon.tex",
    "root_archive|frontend/Weather_Rain_Icon.tex",
    "root_archive|frontend/trackselect_videoborder.tex",
};
static_assert(std::size(kPaths) == size_t(eUITexture::Count));

std::array<std::unique_ptr<Texture>, size_t(eUITexture::Count)> gTextures;

} // namespace

std::unique_ptr<Texture> LoadUIPicture(const char* path)
{
    Loader loader;
    if (!loader.OpenQuiet(path))
    {
        DebugPrintf("Picture %s is missing: it is not drawn\n", path);
        return nullptr;
    }
    auto texture = std::make_unique<Texture>(loader, true);
    if (texture->Failed())
    {
        DebugPrintf("Picture %s is damaged: it is not drawn\n", path);
        return nullptr;
    }
    return texture;
}

void LoadUITextures()
{
    for (size_t i = 0; i < gTextures.size(); ++i)
        gTextures[i] = LoadUIPicture(kPaths[i]);
    SetPopupPanelPicture(UITexture(eUITexture::PopupPanel));
}

namespace
{

void ReleaseStartUpPictureOfLevel(void*)
{
    ReleaseStartUpPicture();
}

} // namespace

void LoadStartUpPicture()
{
    const size_t i = size_t(eUITexture::StartUpPicture);
    if (gTextures[i])
        return;
    gTextures[i] = LoadUIPicture(kPaths[i]);
    // Read again inside a game level, it goes before that level does.
    if (cKvHeapInterface* heap = GetGameHeap(); heap && heap->GetLevelCount() > 0)
        heap->AddReleaseCallback(&ReleaseStartUpPictureOfLevel, nullptr);
}

void ReleaseStartUpPicture()
{
    gTextures[size_t(eUITexture::StartUpPicture)].reset();
}

const Texture* UITexture(eUITexture which)
{
    const size_t i = size_t(which);
    return i < gTextures.size() ? gTextures[i].get() : nullptr;
}

void ReleaseUITextures()
{
    SetPopupPanelPicture(nullptr);
    for (auto& texture : gTextures)
        texture.reset();
}
