#pragma once
// Far people as imposters: small quads that take their picture from the imposter atlas, a render target
// holding one tile per outfit (an imposter slot) and facing angle. Each tile is a rendering of the slot's
// exemplar, a skinned person wearing that outfit; a ring of a few exemplars a frame is animated by the
// worker and drawn into its tiles by the main thread, so the pictures move. The atlas's mip levels whose
// tiles are larger than 8 texels are reduced from the level above after every refresh; the smaller ones
// hold flat blobs of colour, drawn once per tile table.
//
// The worker writes the frame's quads into processor memory, one of three sets; at the flip the main
// thread uploads the set just written and draws it during the next frame, all quads in one draw.
#include "anim/crowd/animated_character.h"

#include "core/maths/matrix43.h"
#include "core/maths/matrix44.h"
#include "core/maths/vector4.h"
#include "render/bucket/view.h"
#include "render/device/render_device.h"
#include "render/resources/device_resource.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Gfx
{
class cVertexBuffer;
}
namespace Pigmo2
{
class cRenderTargetTexture;
class cDepthBufferTexture;
class cShaderRegisterDataFloat;
class cShaderRegisterDataSampler;
class cLocalRenderEnv;
class cRenderEnv;
} // namespace Pigmo2
class cRenderStateStack;
class cShaderInstance;
class cRenderItem;
class cVertexDeclaration;

namespace SkinnedModel
{

/// A rectangle in atlas texels.
struct sTexelRect
{
    float mX = 0.0f, mY = 0.0f, mWidth = 0.0f, mHeight = 0.0f;
    bool operator==(const sTexelRect&) const = default;
};

/// The vertex the imposter quad program reads (36 bytes).
struct sImposterVertex
{
    float mPosition[3];
    float mUv[2];
    float mCorner[2]; ///< Metres from the standing point, turned to the camera by the vertex program
    float mW;         ///< Scale of the corner offsets
    float mAlpha;     ///< 1 opaque
};
static_assert(sizeof(sImposterVertex) == 36);

struct sImposterSetup
{
    int32_t mAtlasWidth = 1024, mAtlasHeight = 1024;
    int32_t mTileWidth = 128, mTileHeight = 128;
    int32_t mRefreshCount = 32;
    int32_t mFacingAngleCount = 1;
    std::array<float, 4> mFacingAngles{};
    int32_t mSlotCount = 0;
    int32_t mQuadCapacity = 6000; ///< Per buffer set; at most kMaxQuads
    /// The crowd model's item that the batcher draws through; each exemplar is drawn with it into its tiles.
    cRenderItem* mTileItem = nullptr;
    std::unique_ptr<Pigmo2::cLocalRenderEnv> mQuadEnv; ///< Places the quads, given in world space
};

class cCharacterImposterManager : public IImposterSink, public Pigmo::cDeviceResourceManager
{
public:
    static constexpr int32_t kMaxAngles = 4;
    static constexpr int32_t kMaxTiles = 256;
    static constexpr int32_t kMaxMips = 15;
    static constexpr int32_t kMaxQuads = 10922; ///< What 16-bit indices reach, six a quad
    /// Corner offsets of a quad turned by the vertex program: half its width and its height, in metres.
    static constexpr float kHalfWidth = 1.4f, kQuadHeight = 2.8f;

    static cCharacterImposterManager& Get();

    /// Crowd load, main thread: the atlas, its mip chain, the tile table and the three quad sets. False (and
    /// nothing made) for sizes or counts the atlas cannot hold.
    bool Init(const sImposterSetup& setup);
    /// Crowd unload: releases everything and forgets the exemplars (their owner deletes them).
    void Shutdown();
    bool IsReady() const { return mReady; }

    // Tuning, main thread with the worker parked.
    void SetTileSize(int32_t width, int32_t height);
    void SetClearColour(float r, float g, float b);
    /// angles may be null; a new count rebuilds the tile table at once.
    void SetFacingAngles(int32_t refreshCount, int32_t count, const float* angles);
    bool mEnabled = false;
    bool mDebug = false;
    bool mGpuFaceMe = true;
    float mMipLodBias = 0.0f;
    /// The camera the quads turn to (the only view's); null: no turning on the processor, facing 0.
    const cCameraView* mFacingCamera = nullptr;
    /// The exemplars' level of detail in their tiles.
    int32_t mExemplarLod = 1;

    // Exemplars: one character per slot, owned by the game.
    void RegisterExemplar(cAnimatedCharacter* character);
    void UnregisterExemplar(cAnimatedCharacter* character);
    cAnimatedCharacter* GetExemplar(int32_t slot) const;
    bool IsExemplar(const cAnimatedCharacter* character) const override;
    /// From the exemplars' model: the tile camera frames this sphere (model space) with this field of view.
    void SetupCamera(float fieldOfView, const Vector4& sphere);
    const cCameraView& TileCamera() const { return mImposterView.mCamera; }

    /// Worker: a quad at the frame's standing point showing slot's tiles. Dropped when the set is full.
    void AddQuad(const Matrix43& frame, int32_t slot, float alpha, float w);
    void AddImposter(const Matrix43& frame, int32_t slot, float alpha, bool rowBehind = false) override;
    /// Worker, after the members and before the batcher's build: animates and queues the refresh window.
    void UpdateExemplars(float dt);

    /// Main thread, end of frame with the worker parked: uploads the set just written for the next frame's
    /// draw, moves to the next set and the ring to its next window.
    void Rotate();
    /// Main thread, inside a view: the quads written the frame before, in one draw.
    void DrawImposters();
    /// Before a device reset: the quad buffer is given up (the atlas and its depth give up their own).
    void Release() override;
    /// After it: the quad buffer is made again with the quads the draw reads, and the new atlas is cleared
    /// whole at its next refresh.
    void Restore(Gfx::IDevice& device) override;
    /// The atlas's layout or tile table changed: the next refresh clears it whole.
    void ClearAtlasNextRefresh() { mClearWholeAtlas = true; }
    /// Main thread, once a frame after the scene: the exemplars of the window into their tiles, then the
    /// mip chain.
    void RefreshAtlas();
    /// With mDebug: the atlas over the left of the screen.
    void DebugDraw();

    // The layout of the atlas.
    int32_t Columns() const { return mTileWidth > 0 ? mAtlasWidth / mTileWidth : 0; }
    int32_t Rows() const { return mTileHeight > 0 ? mAtlasHeight / mTileHeight : 0; }
    sTexelRect TileRect(int32_t tile) const;
    /// Corners (u, v) in order top-left, top-right, bottom-right, bottom-left, inset from the sides and top.
    std::array<float, 8> TileUv(int32_t slot, int32_t angle) const;
    /// The tile table's entry as the quads read it: 8 halves.
    const std::array<uint16_t, 8>& UvEntry(int32_t slot, int32_t angle) const;
    /// Appended to a view-projection, maps the whole view into the tile.
    Matrix44 TileProjection(int32_t tile) const;
    /// The facing angle that best shows the frame's person to the facing camera; turns the frame to it.
    int32_t ChooseFacingAngle(Matrix43& frame) const;
    /// Level (1 ..) of the mip chain: the blob of a tile at that level, (x, y, w, h) within the tile, for
    /// levels whose tiles are 8 texels or smaller.
    std::array<int32_t, 4> BlobAt(int32_t level) const;
    static std::array<float, 4> BlobColour(int32_t slot);

    /// Adjacent rectangles of one row joined into one.
    static int32_t MergeRects(std::span<sTexelRect> out, std::span<const sTexelRect> in);
    /// The pixels a clear of that rectangle covers.
    static Gfx::sRect ClearPixels(const sTexelRect& r);

    int32_t SlotCount() const { return mSlotCount; }
    int32_t TileWidth() const { return mTileWidth; }
    int32_t FacingAngleCount() const { return mFacingAngleCount; }
    int32_t RefreshCount() const { return mRefreshCount; }
    int32_t RingStart() const { return mRingStart; }
    int32_t MipCount() const { return mMipCount; }
    int32_t MipsToGenerate() const { return mMipsToGenerate; }
    bool UvTableDirty() const { return mUvTableDirty; }
    int32_t CurrentBuffer() const { return mCurrentBuffer; }
    int32_t QuadCount(int32_t set) const { return mSets[size_t(set)].mQuadCount; }
    int32_t DrawnQuadCount() const { return mUploadedQuads; }
    std::span<const sImposterVertex> Vertices(int32_t set) const
    {
        const sQuadSet& s = mSets[size_t(set)];
        return {s.mVertices.data(), size_t(s.mQuadCount) * 4};
    }
    Pigmo2::cRenderTargetTexture* Atlas() const { return mAtlas.get(); }

private:
    struct sQuadSet
    {
        std::vector<sImposterVertex> mVertices; ///< Grows with the quads added, up to capacity × 4
        int32_t mQuadCount = 0;
    };

    /// Cull none, depth tested and written, alpha blended and tested; null without a state stack.
    static cRenderStateStack* PushBlendedStates(bool writeAlpha);
    /// Writes the placement registers of a model at the origin drawn with that clip matrix, and applies them.
    static void PlaceAtOrigin(Pigmo2::cRenderEnv& env, const Matrix44& clip);
    void BuildUvTable();
    bool CreateRenderTargets();
    void CreateMipChain();
    /// The levels whose tiles are larger than 8 texels: those are reduced from the level above.
    void CountReducedLevels();
    void ReleaseRenderTargets();
    /// A written set into the quad buffer, which is made on first use; the draw reads it from then on.
    void UploadQuads(Gfx::IDevice& device, const sQuadSet& set);
    /// Clears the rectangles of the target bound now, in that target's texels.
    void ClearRect(const sTexelRect& r, const float colour[4], uint32_t flags) const;
    int32_t CollectRefreshList(std::span<cAnimatedCharacter*> list) const;
    void ClearRefreshedTiles(std::span<cAnimatedCharacter* const> list);
    void DrawTiles(std::span<cAnimatedCharacter* const> list);
    void RebuildMips();
    void GenerateMips();

    bool mReady = false;
    int32_t mCurrentBuffer = 0;
    std::array<sQuadSet, 3> mSets;
    int32_t mCapacity = 0;
    int32_t mUploadedQuads = 0; ///< Quads of the set the draw reads
    std::unique_ptr<Gfx::cVertexBuffer> mQuadBuffer;
    cVertexDeclaration* mQuadDeclaration = nullptr;

    int32_t mAtlasWidth = 0, mAtlasHeight = 0;
    int32_t mTileWidth = 0, mTileHeight = 0;
    bool mClearWholeAtlas = true;
    sClearParams mClearParams;
    Pigmo2::cView mImposterView;
    sRenderTargetSetup mAtlasSetup;
    std::unique_ptr<Pigmo2::cDepthBufferTexture> mDepthTarget;
    std::unique_ptr<Pigmo2::cRenderTargetTexture> mAtlas;
    Pigmo2::cShaderRegisterDataSampler* mAtlasRegister = nullptr;
    cShaderInstance* mQuadShader = nullptr;
    cShaderInstance* mSpriteShader = nullptr;
    cShaderInstance* mDownSampleShader = nullptr;
    cRenderItem* mTileItem = nullptr;
    std::unique_ptr<Pigmo2::cLocalRenderEnv> mQuadEnv; ///< Places the quads, given in world space

    int32_t mRefreshCount = 0;
    int32_t mFacingAngleCount = 0;
    std::array<float, kMaxAngles> mFacingAngles{};
    std::array<std::array<uint16_t, 8>, kMaxTiles> mUvTable{};
    bool mUvTableDirty = false;
    std::vector<cAnimatedCharacter*> mCharacters;
    int32_t mRingStart = 0;
    int32_t mSlotCount = 0;
    int32_t mMipCount = 0;
    int32_t mMipsToGenerate = 0;
    std::array<sTexelRect, kMaxTiles> mRefreshed{}; ///< This frame's cleared and redrawn tiles, merged
    int32_t mRefreshedCount = 0;
};

} // namespace SkinnedModel
