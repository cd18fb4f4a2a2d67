#pragma once
// The graphics device: the one interface through which the renderer reaches the graphics hardware. Two back
// ends implement it: OpenGL (platform/gfx/gl) and a null device that draws nothing (platform/gfx/null), chosen
// when the program starts.
//
// Conventions, the same on every back end:
// - Pixel coordinates (viewports, scissor, copies, read-back) start at the top-left corner of the target, and
//   texture coordinate (0, 0) is the first texel in memory.
// - Clip space has y up and depth from 0 (near) to 1 (far) after the division by w; pixel centres lie on
//   whole pixel coordinates. A triangle's winding is judged as seen on the screen.
// - Setting a colour target sets the viewport and the scissor rectangle to the whole target. Clear touches
//   only the viewport and ignores the write masks. The scissor test starts on.
// - Only the render thread (the one that created the device) calls the device's operations, except creating
//   resources, which any thread may do; the resources themselves may be locked and filled on any thread.

#include "platform/gfx/resources.h"
#include "platform/gfx/types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Gfx
{

struct sDeviceSettings
{
    uint32_t mWidth = 640; ///< Back buffer, pixels
    uint32_t mHeight = 480;
    eFormat mBackBufferFormat = eFormat::X8R8G8B8;
    eFormat mDepthFormat = eFormat::D24S8; ///< Of the automatic depth surface
    bool mVerticalSync = true;
    bool mWindowed = true; ///< The window's owner applies full screen; kept for the device's users
};

struct sCaps
{
    uint32_t mVertexShaderMajor = 3, mVertexShaderMinor = 0;
    uint32_t mPixelShaderMajor = 3, mPixelShaderMinor = 0;
    uint32_t mMaxTextureWidth = 4096, mMaxTextureHeight = 4096;
    uint32_t mMaxAnisotropy = 16;
    uint32_t mMaxStreams = kMaxStreams;
    uint32_t mMaxSamplers = kMaxSamplers;
    uint32_t mRenderTargets = 1; ///< Simultaneous colour targets
    bool mColourWriteMask = true;
    bool mIndependentWriteMasks = false;
    bool mBorderColour = true;
    bool mSoftwareRenderer = false; ///< Anisotropic filtering is then ignored: it costs too much there
};

struct sAdapterInfo
{
    std::string mDescription; ///< What the device runs on
    std::string mDriver;      ///< Name and version of the driver
};

enum class eDeviceStatus : uint8_t
{
    Ready,
    Lost,       ///< Drawing goes nowhere; wait
    NeedsReset, ///< Release every resource of the Lost pool, then Reset
};

/// Where a resource may be used, for the format query.
enum class eFormatUse : uint8_t
{
    Texture,
    CubeTexture,
    RenderTarget,
    DepthStencil,
};

class IDevice
{
public:
    virtual ~IDevice() = default;

    // Device and loss
    virtual const sCaps& Caps() const = 0;
    virtual const sAdapterInfo& Adapter() const = 0;
    virtual const sDeviceSettings& Settings() const = 0;
    virtual bool IsFormatSupported(eFormat format, eFormatUse use) const = 0;
    virtual eDeviceStatus Status() const = 0;
    /// Shows the back buffer; false while the device is lost (then check Status).
    virtual bool Present() = 0;
    /// After a loss, or for a new back-buffer size. Fails, with the reason, while resources of the Lost pool
    /// exist or when the device cannot be made again. Every render, sampler and stage state returns to its
    /// default and nothing stays bound; Managed resources come back by themselves.
    virtual bool Reset(const sDeviceSettings& settings, std::string* reason) = 0;
    /// Makes the device lost, as when another program takes the screen.
    virtual void SimulateLoss() = 0;
    virtual bool BeginScene() = 0;
    virtual void EndScene() = 0;
    /// Lets the device drop its copies of Managed resources; they return on first use.
    virtual void EvictManaged() = 0;

    // Resources. Any thread; a failure gives null and, where asked, the reason.
    virtual std::unique_ptr<cTexture> CreateTexture(const sTextureDesc& desc, std::string* reason = nullptr) = 0;
    virtual std::unique_ptr<cVertexBuffer> CreateVertexBuffer(uint32_t bytes, uint32_t usage, ePool pool) = 0;
    virtual std::unique_ptr<cIndexBuffer> CreateIndexBuffer(uint32_t bytes, uint32_t usage, ePool pool) = 0;
    virtual std::unique_ptr<cVertexLayout> CreateVertexLayout(std::span<const sVertexElement> elements) = 0;
    /// On the render thread the source is compiled at once and a compile error gives null with the log;
    /// elsewhere compiling waits for first use, and a program that fails then draws nothing.
    virtual std::unique_ptr<cVertexProgram> CreateVertexProgram(std::string_view source, std::string* log) = 0;
    virtual std::unique_ptr<cPixelProgram> CreatePixelProgram(std::string_view source, std::string* log) = 0;
    /// Null when the device cannot answer this type of query.
    virtual std::unique_ptr<cQuery> CreateQuery(eQueryType type) = 0;
    /// Resources of this device that still exist, of every kind.
    virtual size_t LiveResources() const = 0;

    // Targets
    /// The device's own back buffer and its depth surface; they live as long as the device.
    virtual cTexture* BackBuffer() = 0;
    virtual cTexture* BackDepth() = 0;
    /// Null binds the back buffer. Also sets viewport and scissor to the whole target.
    virtual void SetColourTarget(cTexture* target, eCubeFace face = eCubeFace::PositiveX) = 0;
    /// One mip level of a flat colour target (level 0 is what SetColourTarget binds); viewport and scissor
    /// cover that level. A level the target lacks binds nothing.
    virtual void SetColourTargetLevel(cTexture* target, uint32_t level) = 0;
    virtual cTexture* ColourTarget() const = 0;
    virtual uint32_t ColourLevel() const = 0;
    /// Null binds none.
    virtual void SetDepthTarget(cTexture* target) = 0;
    virtual cTexture* DepthTarget() const = 0;
    virtual void SetViewport(const sViewport& viewport) = 0;
    virtual const sViewport& Viewport() const = 0;
    virtual void SetScissor(const sRect& rect) = 0;
    virtual const sRect& Scissor() const = 0;
    /// colour is 0xAARRGGBB. Flags for targets that are not bound are dropped.
    virtual void Clear(uint32_t clearFlags, uint32_t colour, float depth, uint32_t stencil) = 0;
    /// Copies and scales a rectangle between colour targets or textures (level 0); null rectangles mean the
    /// whole surface, a null target the back buffer. Depth surfaces copy only whole and at the same size.
    virtual bool Copy(cTexture* source, const sRect* sourceRect, cTexture* dest, const sRect* destRect,
                      eFilter filter) = 0;
    /// Reads a rectangle of a colour target (null = back buffer) as rows from the top, 4 bytes a pixel in the
    /// order B, G, R, A; from the given mip level of a flat target, the rectangle in that level's pixels.
    virtual bool ReadPixels(cTexture* target, const sRect& rect, std::vector<uint8_t>& bgra, uint32_t level = 0) = 0;

    // States
    virtual void SetRenderState(eRenderState state, uint32_t value) = 0;
    virtual uint32_t RenderState(eRenderState state) const = 0;
    virtual void SetSamplerState(uint32_t sampler, eSamplerState state, uint32_t value) = 0;
    virtual uint32_t SamplerState(uint32_t sampler, eSamplerState state) const = 0;
    virtual void SetStageState(uint32_t stage, eStageState state, uint32_t value) = 0;
    virtual uint32_t StageState(uint32_t stage, eStageState state) const = 0;
    virtual void SetTexture(uint32_t sampler, cTexture* texture) = 0;
    virtual cTexture* Texture(uint32_t sampler) const = 0;

    // Fixed-pipeline calls, kept so that they can be read back; they draw nothing
    virtual void SetTransform(eTransform slot, const sMatrix& matrix) = 0;
    virtual const sMatrix& Transform(eTransform slot) const = 0;
    virtual void SetLight(uint32_t index, const sLight& light) = 0;
    virtual void EnableLight(uint32_t index, bool on) = 0;
    virtual void SetMaterial(const sMaterial& material) = 0;

    // Geometry and programs
    virtual void SetVertexLayout(cVertexLayout* layout) = 0;
    virtual cVertexLayout* VertexLayout() const = 0;
    virtual void SetStream(uint32_t stream, cVertexBuffer* buffer, uint32_t offset, uint32_t stride) = 0;
    struct sStream
    {
        cVertexBuffer* mBuffer = nullptr;
        uint32_t mOffset = 0; ///< Bytes
        uint32_t mStride = 0; ///< Bytes
    };
    virtual sStream Stream(uint32_t stream) const = 0;
    virtual void SetIndices(cIndexBuffer* indices) = 0;
    virtual cIndexBuffer* Indices() const = 0;
    /// Null uses the device's own: positions pass through as clip coordinates (vertex), or the built-in
    /// texture stages (pixel).
    virtual void SetVertexProgram(cVertexProgram* program) = 0;
    virtual cVertexProgram* VertexProgram() const = 0;
    virtual void SetPixelProgram(cPixelProgram* program) = 0;
    virtual cPixelProgram* PixelProgram() const = 0;

    // Register arrays: four values a register. Writes past the end are cut off.
    virtual void SetVertexFloats(uint32_t first, const float* values, uint32_t registers) = 0;
    virtual void SetVertexInts(uint32_t first, const int32_t* values, uint32_t registers) = 0;
    virtual void SetVertexBools(uint32_t first, const int32_t* values, uint32_t count) = 0; ///< One value each
    virtual void SetPixelFloats(uint32_t first, const float* values, uint32_t registers) = 0;
    virtual void SetPixelInts(uint32_t first, const int32_t* values, uint32_t registers) = 0;
    virtual void SetPixelBools(uint32_t first, const int32_t* values, uint32_t count) = 0;
    virtual void VertexFloats(uint32_t first, float* values, uint32_t registers) const = 0;
    virtual void PixelFloats(uint32_t first, float* values, uint32_t registers) const = 0;

    // Queries. Begin starts counting (occlusion, disjoint); End marks the point whose result is wanted and, for
    // the others, is all there is. Issuing a query again drops the result it had not yet given.
    virtual void IssueQuery(cQuery& query, eQueryIssue issue) = 0;
    /// Copies the result of the last End into data; flush sends the queued work to the GPU first, so that
    /// waiting for the result ends.
    virtual eQueryResult QueryData(cQuery& query, void* data, uint32_t bytes, bool flush) = 0;

    // Drawing. Index 0xFFFF restarts a strip or fan.
    virtual void Draw(ePrimitive primitive, uint32_t firstVertex, uint32_t primitives) = 0;
    virtual void DrawIndexed(ePrimitive primitive, int32_t baseVertex, uint32_t vertices, uint32_t firstIndex,
                             uint32_t primitives) = 0;
    /// Vertices from the caller's memory, read through stream 0's place in the layout.
    virtual void DrawFromMemory(ePrimitive primitive, uint32_t primitives, const void* vertices, uint32_t stride) = 0;
};

/// Vertices a draw of this many primitives takes.
uint32_t VerticesForPrimitives(ePrimitive primitive, uint32_t primitives);

} // namespace Gfx
