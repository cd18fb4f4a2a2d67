#include "render/texture/texture_manager.h"

#include "core/debug_output.h"
#include "core/format.h"
#include "storage/files/handles.h"

#include <algorithm>

namespace Pigmo2
{
namespace
{
// The smallest texture record: leading word, empty name, id, format, type, levels, width, height, end word.
constexpr uint32_t kMinRecordBytes = 9 * 4;
} // namespace

cTextureManager::cTextureManager(std::string_view name, bool loadNow) : cResource(name)
{
    CreateDefaultTextures();
    // The cockpit's render-to-texture register is detached here once the global registers exist.
    if (loadNow)
        cTextureManager::Load(name);
}

cTextureManager::~cTextureManager() = default;

cTexture* cTextureManager::FindByName(std::string_view name) const
{
    for (const sEntry& entry : mTextures)
        if (entry.mTexture->Name() == name)
            return entry.mTexture.get();
    return nullptr;
}

cTexture* cTextureManager::FindById(uint32_t id, bool) const
{
    auto it = std::lower_bound(mTextures.begin(), mTextures.end(), id,
                               [](const sEntry& e, uint32_t key) { return e.mId < key; });
    return it != mTextures.end() && it->mId == id ? it->mTexture.get() : nullptr;
}

bool cTextureManager::Insert(std::unique_ptr<cTexture>& texture)
{
    const uint32_t id = texture->Id();
    auto it = std::lower_bound(mTextures.begin(), mTextures.end(), id,
                               [](const sEntry& e, uint32_t key) { return e.mId < key; });
    if (it != mTextures.end() && it->mId == id)
        return false;
    mTextures.insert(it, sEntry{id, std::move(texture)});
    return true;
}

bool cTextureManager::Load(std::string_view name)
{
    return LoadFile(name, nullptr);
}

bool cTextureManager::LoadFile(std::string_view name, AcceptFn accept)
{
    char path[512];
    const std::string nameText(name);
    StrFormat(path, sizeof(path), "%s.textures", nameText.c_str());
    Loader loader;
    if (!loader.Open(path))
        return false;
    if (loader.Remaining() < 12 || loader.ReadU32() != kTextureFileMagic || loader.ReadU32() != kTextureFileVersion)
        return false;
    const uint32_t count = loader.ReadU32();
    if (count > loader.Remaining() / kMinRecordBytes)
    {
        DebugPrintf("Texture file '%s' claims %u textures in %u bytes: not loaded\n", path, count, loader.Remaining());
        return false;
    }
    mTextures.reserve(mTextures.size() + count);
    for (uint32_t i = 0; i < count; ++i)
    {
        auto texture = std::make_unique<cTexture>();
        if (!texture->Load(loader))
        {
            DebugPrintf("Texture file '%s': record %u is damaged; loading stopped\n", path, i);
            return false;
        }
        if (accept && !accept(*this, texture->Id()))
            continue;
        Insert(texture);
    }
    loader.ReadU32();
    return true;
}

void cTextureManager::PrintTextureList() const
{
    for (const sEntry& entry : mTextures)
        DebugPrintf("%08x  %s\n", entry.mId, entry.mTexture->Name().c_str());
}

cLocalTextureManager::cLocalTextureManager(std::string_view name, cTextureManager* parent, bool loadNow)
    : cTextureManager(name, loadNow), mParent(parent)
{
}

cTexture* cLocalTextureManager::FindByName(std::string_view name) const
{
    if (cTexture* own = cTextureManager::FindByName(name))
        return own;
    return mParent ? mParent->FindByName(name) : nullptr;
}

cTexture* cLocalTextureManager::FindById(uint32_t id, bool quiet) const
{
    if (cTexture* own = cTextureManager::FindById(id, quiet))
        return own;
    if (mParent)
        if (cTexture* inherited = mParent->FindById(id, quiet))
            return inherited;
    return quiet ? nullptr : DefaultTexture();
}

cFilterLocalTextureManager::cFilterLocalTextureManager(std::string_view name, cTextureManager* parent)
    : cLocalTextureManager(name, parent, false)
{
    Load(name);
}

bool cFilterLocalTextureManager::Load(std::string_view name)
{
    return LoadFile(name, [](const cTextureManager& self, uint32_t id) {
        const cTextureManager* parent = static_cast<const cFilterLocalTextureManager&>(self).Parent();
        return !parent || !parent->FindById(id, true);
    });
}

} // namespace Pigmo2

bool FileExists(const char* path)
{
    DebugPrintf("FileExists() called on '%s' - avoid this call, it is slow\n", path ? path : "");
    if (!path)
        return false;
    Loader loader;
    const bool open = loader.OpenQuiet(path) && loader.IsOpen();
    loader.Close();
    return open;
}
