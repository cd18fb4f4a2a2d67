#include "render/scene/scene_manager_directory.h"

#include "core/debug_output.h"

#include <algorithm>

namespace Scene
{

namespace
{
cSceneManagerDirectory* gDirectory = nullptr;
}

cSceneManagerDirectory::cSceneManagerDirectory()
{
    mByName.reserve(kCapacity);
    mManagers.reserve(kCapacity);
    gDirectory = this;
}

cSceneManagerDirectory::~cSceneManagerDirectory()
{
    mByName.clear();
    mManagers.clear();
    if (gDirectory == this)
        gDirectory = nullptr;
}

cSceneManagerDirectory* cSceneManagerDirectory::Get()
{
    return gDirectory;
}

cSceneManager* cSceneManagerDirectory::Register(std::unique_ptr<cSceneManager> manager)
{
    if (!manager)
        return nullptr;
    if (mManagers.size() >= kCapacity)
    {
        DebugPrintf("Scene manager directory full (%u): \"%s\" not registered\n", kCapacity, manager->GetName());
        return nullptr;
    }
    const std::string_view name = manager->GetName();
    auto at = std::lower_bound(mByName.begin(), mByName.end(), name,
                               [](const sNamed& named, std::string_view text) { return named.mName < text; });
    if (at == mByName.end() || at->mName != name)
        mByName.insert(at, {name, manager.get()});
    mManagers.push_back(std::move(manager));
    return mManagers.back().get();
}

cSceneManager* cSceneManagerDirectory::Find(std::string_view name) const
{
    auto at = std::lower_bound(mByName.begin(), mByName.end(), name,
                               [](const sNamed& named, std::string_view text) { return named.mName < text; });
    return at != mByName.end() && at->mName == name ? at->mManager : nullptr;
}

void cSceneManagerDirectory::AddObject(std::string_view name, cSceneObject* object)
{
    if (cSceneManager* manager = Find(name))
        manager->Add(object);
}

void cSceneManagerDirectory::Cull(std::string_view name, uint32_t viewIndex, Pigmo2::cView& view, uint32_t flags)
{
    if (cSceneManager* manager = Find(name))
        manager->Cull(viewIndex, view, flags);
}

void cSceneManagerDirectory::AddVisible(std::string_view name, uint32_t viewIndex, Pigmo2::cView& view, uint32_t pass,
                                        const cVisibilityFilter* filter)
{
    if (cSceneManager* manager = Find(name))
        manager->AddVisible(viewIndex, view, pass, filter);
}

void cSceneManagerDirectory::CullAndAddAll(std::string_view name, Pigmo2::cView& view, uint32_t pass)
{
    if (cSceneManager* manager = Find(name))
        manager->CullAndAddAll(view, pass);
}

void cSceneManagerDirectory::ObjectMoved(std::string_view name, cSceneObject* object)
{
    if (cSceneManager* manager = Find(name))
        manager->ObjectMoved(object);
}

void cSceneManagerDirectory::Flip(std::string_view name)
{
    if (cSceneManager* manager = Find(name))
        manager->Flip();
}

bool cSceneManagerDirectory::GetScreenRect(std::string_view name, Pigmo2::cView& view, uint32_t index, Box3& rect)
{
    cSceneManager* manager = Find(name);
    return manager && manager->GetScreenRect(view, index, rect);
}

void cSceneManagerDirectory::MarkVisibleSections(std::string_view name, uint32_t viewIndex, std::span<uint32_t> bits)
{
    if (cSceneManager* manager = Find(name))
        manager->MarkVisibleSections(viewIndex, bits);
}

uint32_t cSceneManagerDirectory::GetSubmitCount(std::string_view name) const
{
    const cSceneManager* manager = Find(name);
    return manager ? manager->SubmitCount() : 0;
}

} // namespace Scene
