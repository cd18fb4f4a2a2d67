#pragma once
// A texture of the renderer: a named 2D or cube texture found by its 32-bit id, read from a texture record
// of a texture file, or a solid one made in memory. Render targets (render_target.h) derive from it.

#include "platform/gfx/resources.h"

#include <cstdint>
#include <memory>
#include <string>

class Loader;

namespace Pigmo2
{

/// Type codes of a texture record.
enum class eTextureRecordType : uint32_t
{
    Flat = 1,
    Cube = 6,
};

class cTexture
{
public:
    cTexture() = default;
    virtual ~cTexture();
    cTexture(const cTexture&) = delete;
    cTexture& operator=(const cTexture&) = delete;

    /// Reads one texture record and creates the texture. False when the record does not fit the bytes
    /// left or names impossible sizes; the reader is then not in step and the file must stop.
    virtual bool Load(Loader& loader);
    /// A managed 2D texture; false when the device refuses.
    virtual bool Create(uint32_t width, uint32_t height, Gfx::eFormat format, uint32_t levels,
                        Gfx::ePool pool = Gfx::ePool::Managed);
    virtual void Bind(uint32_t stage) const;
    virtual void Unbind(uint32_t stage) const;

    bool Load2D(Loader& loader, Gfx::eFormat format, uint32_t levels, uint32_t width, uint32_t height);
    bool LoadCube(Loader& loader, Gfx::eFormat format, uint32_t levels, uint32_t edge);
    /// u32 byte count, then the bytes; a zero among them ends the name early.
    bool ReadName(Loader& loader);
    bool CreateSolid(uint32_t colour);
    bool CreateSolidCube(uint32_t colour);

    const std::string& Name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    uint32_t Id() const { return mId; }
    uint32_t Width() const { return mWidth; }
    uint32_t Height() const { return mHeight; }
    bool IsCube() const { return mCube; }
    bool WasCreated() const { return mCreated; }
    /// The device texture, or null (a render target between release and restore).
    Gfx::cTexture* DeviceTexture() const { return mDevice; }
    /// Whether every texel is known to have whole alpha. Only a texture whose texels the game writes says so,
    /// once it has looked at them; one read from a file leaves that to the data builder.
    bool AlphaWhole() const { return mAlphaWhole; }
    void SetAlphaWhole(bool whole) { mAlphaWhole = whole; }
    /// Exchanges the pictures (device textures and sizes) of two textures; names and ids stay, so what
    /// binds one by name or id shows the other's picture.
    void SwapPicture(cTexture& other);

protected:
    /// Keeps a device texture this object owns.
    void Own(std::unique_ptr<Gfx::cTexture> texture);
    /// Points at a device texture owned elsewhere (the back buffer).
    void Borrow(Gfx::cTexture* texture);
    void DropDeviceTexture();

    std::string mName;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    uint32_t mId = 0;
    bool mCreated = false;
    bool mCube = false;
    bool mAlphaWhole = false;

private:
    std::unique_ptr<Gfx::cTexture> mOwned;
    Gfx::cTexture* mDevice = nullptr;
};

/// The shared 1 x 1 textures: transparent black (what a missing texture resolves to), its cube twin, and
/// opaque black. Null until the first texture manager makes them.
cTexture* DefaultTexture();
cTexture* DefaultCubeTexture();
cTexture* BlackTexture();
void CreateDefaultTextures();
void DestroyDefaultTextures();

/// Told of every texture as it is destroyed, for what holds texture pointers beyond the owner's life (the
/// global sampler registers outlive a race and its track textures). One listener at a time; null for none.
using TextureGoneListener = void (*)(const cTexture* texture);
void SetTextureGoneListener(TextureGoneListener listener);

} // namespace Pigmo2

/// The file's format codes; Unknown for a code without a format.
Gfx::eFormat TextureFormatFromFileCode(uint32_t code);
const char* TextureFormatName(Gfx::eFormat format);
/// rows rows of n / rows bytes each, the destination advancing by pitch; DXT rows count blocks of 4 lines.
/// No row copies more than pitch bytes.
void CopyTextureRows(const uint8_t* source, uint32_t n, int32_t rows, Gfx::eFormat format, uint8_t* dest,
                     uint32_t pitch);
