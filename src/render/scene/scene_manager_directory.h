#pragma once
// The scene managers by name ("main", "shadowcaster", the reflections, the cut scenes). The directory owns
// them. Forwarders to a name that is not registered do nothing.

#include "render/scene/scene_manager.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Scene
{

class cSceneManagerDirectory
{
public:
    static constexpr uint32_t kCapacity = 8;

    /// Becomes the global directory.
    cSceneManagerDirectory();
    ~cSceneManagerDirectory();
    cSceneManagerDirectory(const cSceneManagerDirectory&) = delete;
    cSceneManagerDirectory& operator=(const cSceneManagerDirectory&) = delete;

    static cSceneManagerDirectory* Get();

    /// Takes the manager; null (and the manager is deleted) when the directory is full. A second manager of a
    /// name is kept but not found by name.
    cSceneManager* Register(std::unique_ptr<cSceneManager> manager);
    cSceneManager* Find(std::string_view name) const;

    void AddObject(std::string_view name, cSceneObject* object);
    void Cull(std::string_view name, uint32_t viewIndex, Pigmo2::cView& view, uint32_t flags);
    void AddVisible(std::string_view name, uint32_t viewIndex, Pigmo2::cView& view, uint32_t pass,
                    const cVisibilityFilter* filter);
    void CullAndAddAll(std::string_view name, Pigmo2::cView& view, uint32_t pass);
    void ObjectMoved(std::string_view name, cSceneObject* object);
    void Flip(std::string_view name);
    bool GetScreenRect(std::string_view name, Pigmo2::cView& view, uint32_t index, Box3& rect);
    void MarkVisibleSections(std::string_view name, uint32_t viewIndex, std::span<uint32_t> bits);
    /// 0 for a name that is not registered.
    uint32_t GetSubmitCount(std::string_view name) const;

    size_t Count() const { return mManagers.size(); }

private:
    struct sNamed
    {
        std::string_view mName;
        cSceneManager* mManager;
    };
    std::vector<sNamed> mByName;                           ///< By name, byte-wise
    std::vector<std::unique_ptr<cSceneManager>> mManagers; ///< Registration order
};

} // namespace Scene
