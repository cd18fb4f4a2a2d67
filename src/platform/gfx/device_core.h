#pragma once
// What both back ends share: the states as set, the register arrays, the bound objects and the list of live
// resources. A back end adds what touches its hardware.

#include "platform/gfx/device.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <thread>
#include <unordered_set>

namespace Gfx
{

class cDeviceCore : public IDevice, public IResourceOwner
{
public:
    ~cDeviceCore() override;

    const sCaps& Caps() const final { return mCaps; }
    const sAdapterInfo& Adapter() const final { return mAdapter; }
    const sDeviceSettings& Settings() const final { return mSettings; }
    bool IsFormatSupported(eFormat format, eFormatUse use) const override;

    std::unique_ptr<cTexture> CreateTexture(const sTextureDesc& desc, std::string* reason) final;
    std::unique_ptr<cVertexBuffer> CreateVertexBuffer(uint32_t bytes, uint32_t usage, ePool pool) final;
    std::unique_ptr<cIndexBuffer> CreateIndexBuffer(uint32_t bytes, uint32_t usage, ePool pool) final;
    std::unique_ptr<cVertexLayout> CreateVertexLayout(std::span<const sVertexElement> elements) final;
    std::unique_ptr<cVertexProgram> CreateVertexProgram(std::string_view source, std::string* log) final;
    std::unique_ptr<cPixelProgram> CreatePixelProgram(std::string_view source, std::string* log) final;
    std::unique_ptr<cQuery> CreateQuery(eQueryType type) final;
    size_t LiveResources() const final;

    cTexture* BackBuffer() final { return mBackBuffer.get(); }
    cTexture* BackDepth() final { return mBackDepth.get(); }
    void SetColourTarget(cTexture* target, eCubeFace face) final;
    void SetColourTargetLevel(cTexture* target, uint32_t level) final;
    cTexture* ColourTarget() const final { return mColourTarget; }
    uint32_t ColourLevel() const final { return mColourLevel; }
    void SetDepthTarget(cTexture* target) final;
    cTexture* DepthTarget() const final { return mDepthTarget; }
    void SetViewport(const sViewport& viewport) final { mViewport = viewport; }
    const sViewport& Viewport() const final { return mViewport; }
    void SetScissor(const sRect& rect) final { mScissor = rect; }
    const sRect& Scissor() const final { return mScissor; }

    void SetRenderState(eRenderState state, uint32_t value) final;
    uint32_t RenderState(eRenderState state) const final;
    void SetSamplerState(uint32_t sampler, eSamplerState state, uint32_t value) final;
    uint32_t SamplerState(uint32_t sampler, eSamplerState state) const final;
    void SetStageState(uint32_t stage, eStageState state, uint32_t value) final;
    uint32_t StageState(uint32_t stage, eStageState state) const final;
    void SetTexture(uint32_t sampler, cTexture* texture) final;
    cTexture* Texture(uint32_t sampler) const final;

    void SetTransform(eTransform slot, const sMatrix& matrix) final;
    const sMatrix& Transform(eTransform slot) const final;
    void SetLight(uint32_t index, const sLight& light) final;
    void EnableLight(uint32_t index, bool on) final;
    void SetMaterial(const sMaterial& material) final { mMaterial = material; }

    void SetVertexLayout(cVertexLayout* layout) final { mLayout = layout; }
    cVertexLayout* VertexLayout() const final { return mLayout; }
    void SetStream(uint32_t stream, cVertexBuffer* buffer, uint32_t offset, uint32_t stride) final;
    sStream Stream(uint32_t stream) const final;
    void SetIndices(cIndexBuffer* indices) final { mIndices = indices; }
    cIndexBuffer* Indices() const final { return mIndices; }
    void SetVertexProgram(cVertexProgram* program) final { mVertexProgram = program; }
    cVertexProgram* VertexProgram() const final { return mVertexProgram; }
    void SetPixelProgram(cPixelProgram* program) final { mPixelProgram = program; }
    cPixelProgram* PixelProgram() const final { return mPixelProgram; }

    void SetVertexFloats(uint32_t first, const float* values, uint32_t registers) final;
    void SetVertexInts(uint32_t first, const int32_t* values, uint32_t registers) final;
    void SetVertexBools(uint32_t first, const int32_t* values, uint32_t count) final;
    void SetPixelFloats(uint32_t first, const float* values, uint32_t registers) final;
    void SetPixelInts(uint32_t first, const int32_t* values, uint32_t registers) final;
    void SetPixelBools(uint32_t first, const int32_t* values, uint32_t count) final;
    void VertexFloats(uint32_t first, float* values, uint32_t registers) const final;
    void PixelFloats(uint32_t first, float* values, uint32_t registers) const final;

protected:
    /// One stage's register arrays; mVersion moves on with every write, so a back end can tell what it sent.
    template <uint32_t kFloats>
    struct sRegisterFile
    {
        std::array<float, kFloats * 4> mFloats{};
        std::array<int32_t, kIntRegisters * 4> mInts{};
        std::array<int32_t, kBoolRegisters> mBools{};
        uint32_t mFloatsUsed = 0; ///< Registers up to the highest written
        uint64_t mVersion = 1;

        void WriteFloats(uint32_t first, const float* values, uint32_t registers)
        {
            if (Write(mFloats, first, values, registers, 4))
                mFloatsUsed = std::max(mFloatsUsed, std::min(first + registers, kFloats));
        }
        void WriteInts(uint32_t first, const int32_t* values, uint32_t registers)
        {
            Write(mInts, first, values, registers, 4);
        }
        void WriteBools(uint32_t first, const int32_t* values, uint32_t count)
        {
            Write(mBools, first, values, count, 1);
        }
        /// Registers outside the file read as zero.
        void ReadFloats(uint32_t first, float* values, uint32_t registers) const
        {
            for (uint32_t i = 0; i < registers * 4; ++i)
                values[i] = first + i / 4 < kFloats ? mFloats[size_t(first) * 4 + i] : 0.0f;
        }

    private:
        /// Writes what fits and cuts off the rest; false when nothing fits.
        template <typename T, size_t N>
        bool Write(std::array<T, N>& dest, uint32_t first, const T* values, uint32_t count, uint32_t width)
        {
            ++mVersion;
            const size_t slots = N / width;
            if (!values || first >= slots)
                return false;
            const size_t n = std::min<size_t>(count, slots - first);
            std::copy(values, values + n * width, dest.begin() + size_t(first) * width);
            return true;
        }
    };

    cDeviceCore(const sDeviceSettings& settings);

    virtual bool IsQuerySupported(eQueryType type) const = 0;
    /// Back ends report here how they compile; the source is kept either way.
    virtual bool CompileNow(cProgram& program, std::string* log) = 0;
    /// The back end's objects of a resource that is going (only its cResource part is left); any thread.
    virtual void ReleaseNative(const cResource& resource) = 0;

    void ForgetResource(cResource& resource) override;
    bool OnRenderThread() const { return std::this_thread::get_id() == mRenderThread; }
    /// Checks that no resource of the Lost pool remains, then puts every state back to its default.
    bool PrepareReset(const sDeviceSettings& settings, std::string* reason);
    void SetDefaultStates();
    void MakeBackBuffer();
    /// Every resource that still exists, under the registry's lock.
    template <typename F>
    void ForEachResource(F&& f)
    {
        std::lock_guard lock(mRegistryMutex);
        for (cResource* r : mResources)
            f(*r);
    }
    cTexture* BoundColour() const { return mColourTarget ? mColourTarget : mBackBuffer.get(); }

    sCaps mCaps;
    sAdapterInfo mAdapter;
    sDeviceSettings mSettings;

    std::unique_ptr<cTexture> mBackBuffer;
    std::unique_ptr<cTexture> mBackDepth;
    cTexture* mColourTarget = nullptr; ///< Null = the back buffer
    eCubeFace mColourFace = eCubeFace::PositiveX;
    uint32_t mColourLevel = 0; ///< Mip level of a flat colour target
    cTexture* mDepthTarget = nullptr;
    sViewport mViewport;
    sRect mScissor;

    std::array<uint32_t, size_t(eRenderState::Count)> mRenderStates{};
    std::array<std::array<uint32_t, size_t(eSamplerState::Count)>, kMaxSamplers> mSamplerStates{};
    std::array<uint64_t, kMaxSamplers> mSamplerVersion{}; ///< Moves on with every sampler-state change
    std::array<std::array<uint32_t, size_t(eStageState::Count)>, kMaxTextureStages> mStageStates{};
    std::array<cTexture*, kMaxSamplers> mTextures{};

    std::array<sMatrix, size_t(eTransform::Count)> mTransforms;
    std::array<sLight, kMaxLights> mLights;
    std::array<bool, kMaxLights> mLightsOn{};
    sMaterial mMaterial;

    cVertexLayout* mLayout = nullptr;
    std::array<sStream, kMaxStreams> mStreams{};
    cIndexBuffer* mIndices = nullptr;
    cVertexProgram* mVertexProgram = nullptr;
    cPixelProgram* mPixelProgram = nullptr;
    sRegisterFile<kVertexFloatRegisters> mVertexRegisters;
    sRegisterFile<kPixelFloatRegisters> mPixelRegisters;

    bool mLost = false;

private:
    uint64_t NextSerial() { return mNextSerial.fetch_add(1, std::memory_order_relaxed); }
    void Register(cResource& resource);
    template <typename tProgram>
    std::unique_ptr<tProgram> MakeProgram(std::string_view source, std::string* log);
    void UnbindEverywhere(const cResource& resource);

    std::thread::id mRenderThread;
    std::atomic<uint64_t> mNextSerial{1};
    mutable std::mutex mRegistryMutex;
    std::unordered_set<cResource*> mResources;
};

} // namespace Gfx
