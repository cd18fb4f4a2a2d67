#pragma once
// Texture managers: the textures of one texture file ("<name>.textures"), kept by id. A local manager falls
// back to a parent for ids it lacks; a filtering local manager does not even keep what its parent has.

#include "render/resources/named_resource.h"
#include "render/texture/texture.h"

#include <memory>
#include <vector>

namespace Pigmo2
{

constexpr uint32_t kTextureFileMagic = 0x54455853; ///< "SXET"
constexpr uint32_t kTextureFileVersion = 8;

class cTextureManager : public cResource
{
public:
    cTextureManager(std::string_view name, bool loadNow);
    ~cTextureManager() override;

    virtual cTexture* FindByName(std::string_view name) const;
    virtual cTexture* FindById(uint32_t id, bool quiet) const;
    /// Reads the file of that name. False when it is missing, not a texture file, or damaged (what was read
    /// before the damage stays).
    virtual bool Load(std::string_view name);

    size_t Count() const { return mTextures.size(); }
    void PrintTextureList() const;

protected:
    using AcceptFn = bool (*)(const cTextureManager& self, uint32_t id);
    bool LoadFile(std::string_view name, AcceptFn accept);
    /// Inserts in id order; false (and nothing changes) when the id is already held.
    bool Insert(std::unique_ptr<cTexture>& texture);

private:
    struct sEntry
    {
        uint32_t mId;
        std::unique_ptr<cTexture> mTexture;
    };
    std::vector<sEntry> mTextures; ///< Sorted by id
};

class cGenericTextureManager : public cTextureManager
{
public:
    explicit cGenericTextureManager(std::string_view name) : cTextureManager(name, true) {}
};

class cLocalTextureManager : public cTextureManager
{
public:
    cLocalTextureManager(std::string_view name, cTextureManager* parent, bool loadNow);

    cTexture* FindByName(std::string_view name) const override;
    /// Own textures, then the parent's; a miss of both gives DefaultTexture unless quiet.
    cTexture* FindById(uint32_t id, bool quiet) const override;
    cTextureManager* Parent() const { return mParent; }

protected:
    cTextureManager* mParent;
};

class cFilterLocalTextureManager : public cLocalTextureManager
{
public:
    cFilterLocalTextureManager(std::string_view name, cTextureManager* parent);
    bool Load(std::string_view name) override;
};

} // namespace Pigmo2

/// Whether the path opens for reading; reports no file error (and warns that the call is slow).
bool FileExists(const char* path);
