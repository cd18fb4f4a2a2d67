#pragma once
// The OpenGL device's class, shared by its source files: gl_device.cpp (context, loss, targets, copies),
// gl_objects.cpp (objects made from resources on first use) and gl_draw.cpp (states, programs, drawing).

#include "platform/gfx/device_core.h"
#include "platform/gfx/gl/gl_formats.h"
#include "platform/gfx/gl/gl_programs.h"
#include "platform/gfx/program_interface.h"
#include "platform/gfx/zeroed_bytes.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace Gfx::Gl
{

constexpr uint32_t kUnknown = 0xFFFFFFFFu;
// Texture unit for creating and filling textures, clear of the units that programs sample.
constexpr GLenum kScratchUnit = GL_TEXTURE0 + 31;

/// Where one stage's register arrays live in a linked program, and the version of them it holds.
struct sRegisterUniforms
{
    GLint mFloats = -1, mInts = -1, mBools = -1;
    uint64_t mVersion = 0;
};

struct sLinked
{
    GLuint mProgram = 0; ///< 0 = failed; not tried again
    sRegisterUniforms mVertex, mPixel;
    GLint mScreenFix = -1, mAlphaRef = -1, mStageOps = -1, mStageProjected = -1;
};

struct sPendingDelete
{
    eResourceKind mKind;
    sNative mNative;
    uint64_t mSerial;
};

/// 0xAARRGGBB to red, green, blue and alpha from 0 to 1.
inline void ColourToFloats(uint32_t argb, float out[4])
{
    out[0] = float((argb >> 16) & 0xFF) / 255.0f;
    out[1] = float((argb >> 8) & 0xFF) / 255.0f;
    out[2] = float(argb & 0xFF) / 255.0f;
    out[3] = float(argb >> 24) / 255.0f;
}

class cGlDevice final : public cDeviceCore
{
public:
    cGlDevice(const sDeviceSettings& settings, SDL_Window* window, bool ownsWindow, bool ownsVideo)
        : cDeviceCore(settings), mWindow(window), mOwnsWindow(ownsWindow), mOwnsVideo(ownsVideo),
          mPassThrough(nullptr, 0, kPassThroughVertexBody), mTextureStages(nullptr, 0, kTextureStagesPixelBody)
    {
    }

    ~cGlDevice() override;
    bool Init(std::string* reason);
    bool IsFormatSupported(eFormat format, eFormatUse use) const override;
    eDeviceStatus Status() const override { return mLost ? eDeviceStatus::NeedsReset : eDeviceStatus::Ready; }
    void SimulateLoss() override { mLost = true; }
    bool BeginScene() override { return !mLost; }
    void EndScene() override {}

    bool Present() override;
    bool Reset(const sDeviceSettings& settings, std::string* reason) override;
    void EvictManaged() override;
    void Clear(uint32_t flags, uint32_t colour, float depth, uint32_t stencil) override;
    bool Copy(cTexture* source, const sRect* sourceRect, cTexture* dest, const sRect* destRect,
              eFilter filter) override;
    bool ReadPixels(cTexture* target, const sRect& rect, std::vector<uint8_t>& bgra, uint32_t level) override;
    void Draw(ePrimitive primitive, uint32_t firstVertex, uint32_t primitives) override;
    void DrawIndexed(ePrimitive primitive, int32_t baseVertex, uint32_t, uint32_t firstIndex,
                     uint32_t primitives) override;
    void DrawFromMemory(ePrimitive primitive, uint32_t primitives, const void* vertices, uint32_t stride) override;
    void IssueQuery(cQuery& query, eQueryIssue issue) override;
    eQueryResult QueryData(cQuery& query, void* data, uint32_t bytes, bool flush) override;

protected:
    bool IsQuerySupported(eQueryType type) const override;
    bool CompileNow(cProgram& program, std::string* log) override;
    void ReleaseNative(const cResource& r) override;

private:
    bool CreateContext(std::string* reason);
    void ReadCaps();
    void InitContextObjects();
    void DestroyContextObjects();
    /// Gives the buffers and textures kept only on the device their memory copy again, from the current context.
    void ReadBackDeviceOnlyResources();
    void ReadBackDeviceOnlyTexture(cTexture& t);
    static sRect Whole(const cTexture& t) { return {0, 0, int32_t(t.Width()), int32_t(t.Height())}; }
    static bool Inside(const cTexture& t, const sRect& r, uint32_t level = 0);
    static GLenum DepthAttachment(const cTexture& t);
    bool ReportErrors(const char* where);

    // Objects of resources

    /// Clears the names of an object made in an earlier context, so that it is made again.
    bool Renew(sNative& n);
    GLuint EnsureTexture(cTexture& t);
    void UploadLevel(const cTexture& t, const sGlFormat& f, uint32_t level, uint32_t face);
    GLuint EnsureBuffer(cBuffer& b);
    GLuint EnsureQuery(cQuery& q);
    GLuint EnsureShader(cProgram& p, GLenum stage, uint32_t variant, std::string* log = nullptr);
    void ForgetTextureName(GLuint name);
    void DrainDeletes();
    void DropProgram(const sPendingDelete& d);

    // The window's own buffer as the back buffer

    /// Whether this frame may draw its back buffer straight into the window: a shown window of the back
    /// buffer's size that no recent frame had to take back.
    bool WindowCanHoldBackBuffer() const;
    /// The frame's first use of the back buffer settles where it lives, and the clears held until then land.
    void DecideBackBuffer(bool inWindow);
    void ClearHeld();
    /// The back buffer's texture gets the picture back: from the window's buffer mid-frame, or from what
    /// the window shows when the last frame was presented from it and nothing has been drawn since.
    void NeedBackBufferTexture();
    void CopyWindowIntoBackBuffer(GLenum buffer);
    bool DrawsIntoWindow() const { return mBoundFramebuffer == 0; }

    // Drawing

    bool Prepare(bool fromMemory);
    void BindTargets();
    void BindFramebuffer(bool window);
    void ClearBackBuffer(uint32_t flags, uint32_t colour, float depth, uint32_t stencil);
    void ClearBound(uint32_t flags, uint32_t colour, float depth, uint32_t stencil, bool window);
    void ForgetMasksAndScissor();
    void PrepareBlit();
    uint32_t Want(eRenderState s) const { return mRenderStates[size_t(s)]; }

    void ApplyStates();
    bool BindProgram();
    sLinked Link(cProgram& vs, cProgram& ps, uint32_t variant);
    void BindTextures();
    void ApplySampler(uint32_t i);
    void SetupAttributes(bool fromMemory);
    struct sUnit
    {
        GLuint mName = 0;
        GLenum mTarget = GL_TEXTURE_2D;
    };
    SDL_Window* mWindow;
    bool mOwnsWindow;
    bool mOwnsVideo;
    SDL_GLContext mContext = nullptr;
    std::atomic<uint32_t> mGeneration{0};
    bool mHasS3tc = false;
    bool mHasAnisotropy = false;
    GLint mTimestampBits = 0;
    GLuint mActiveOcclusion = 0; ///< The occlusion query counting now
    GLuint mVao = 0, mDrawFbo = 0, mReadFbo = 0, mWriteFbo = 0, mMemoryBuffer = 0;
    GLuint mSamplers[kMaxSamplers] = {};
    uint32_t mMemoryStride = 0;
    cVertexProgram mPassThrough;
    cPixelProgram mTextureStages;
    std::map<std::tuple<uint64_t, uint64_t, uint32_t>, sLinked> mLinked;
    std::mutex mDeleteMutex;
    std::vector<sPendingDelete> mDeletes;
    std::atomic<bool> mHasDeletes{false};

    // What OpenGL was last given
    std::array<uint32_t, size_t(eRenderState::Count)> mApplied{};
    std::array<uint64_t, kMaxSamplers> mSamplerApplied{};
    std::array<sUnit, kMaxSamplers> mUnits{};
    std::array<bool, kAttributeSlots> mAttribEnabled{};
    std::array<bool, kAttributeSlots> mAttribDefault{};
    sViewport mAppliedViewport;
    sRect mAppliedScissor;
    uint32_t mAttachedColour = kUnknown, mAttachedDepth = kUnknown, mAttachedFace = kUnknown;
    uint32_t mBoundFramebuffer = kUnknown;
    GLuint mCurrentProgram = 0;
    bool mAppliedWindow = false; ///< The front face is set for drawing into the window

    enum class eBackBufferHome
    {
        Undecided, ///< Nothing has been drawn into it since the last present
        Texture,
        Window,
    };
    /// The colour of a clear of the back buffer made before the frame's first draw decided where it lives.
    struct sHeldClear
    {
        uint32_t mColour; ///< 0xAARRGGBB
        sViewport mViewport;
    };
    eBackBufferHome mBackBufferHome = eBackBufferHome::Undecided;
    std::vector<sHeldClear> mHeldClears;
    bool mPresentedFromWindow = false; ///< What the window shows is newer than the back buffer's texture
    uint32_t mTextureFrames = 0;       ///< Frames left that keep the texture after a frame had to take it back
    std::vector<uint8_t> mScratch;
    /// The texels the software renderer decodes from a compressed level, megabytes for a track's: mapped on
    /// its own, so that its pages go back to the system with it rather than staying with the heap.
    cZeroedBytes mDecoded;
    uint32_t mFramesSinceScratch = 0; ///< Presents since the last upload through mScratch or mDecoded
};

} // namespace Gfx::Gl
