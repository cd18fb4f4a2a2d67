#include "platform/gfx/gl/gl_device.h"

#include "platform/gfx/device_core.h"
#include "platform/gfx/format_info.h"
#include "platform/gfx/gl/gl_formats.h"
#include "platform/gfx/gl/gl_programs.h"
#include "platform/gfx/program_interface.h"
#include "platform/window_native.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

namespace Gfx
{
namespace
{

using namespace Gl;

// Texture unit for creating and filling textures, clear of the units that programs sample.
constexpr GLenum kScratchUnit = GL_TEXTURE0 + 31;
constexpr uint32_t kUnknown = 0xFFFFFFFFu;

GLenum CompareFunc(uint32_t v)
{
    static const GLenum k[] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return v < 8 ? k[v] : GL_ALWAYS;
}

GLenum BlendFactor(uint32_t v)
{
    static const GLenum k[] = {GL_ZERO,
                               GL_ONE,
                               GL_SRC_COLOR,
                               GL_ONE_MINUS_SRC_COLOR,
                               GL_SRC_ALPHA,
                               GL_ONE_MINUS_SRC_ALPHA,
                               GL_DST_ALPHA,
                               GL_ONE_MINUS_DST_ALPHA,
                               GL_DST_COLOR,
                               GL_ONE_MINUS_DST_COLOR,
                               GL_SRC_ALPHA_SATURATE,
                               GL_CONSTANT_COLOR,
                               GL_ONE_MINUS_CONSTANT_COLOR};
    return v < std::size(k) ? k[v] : GL_ONE;
}

GLenum BlendEquation(uint32_t v)
{
    static const GLenum k[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};
    return v < std::size(k) ? k[v] : GL_FUNC_ADD;
}

GLenum StencilOp(uint32_t v)
{
    static const GLenum k[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return v < std::size(k) ? k[v] : GL_KEEP;
}

GLenum AddressMode(uint32_t v)
{
    switch (eAddress(v))
    {
    case eAddress::Wrap: return GL_REPEAT;
    case eAddress::Mirror: return GL_MIRRORED_REPEAT;
    case eAddress::Clamp: return GL_CLAMP_TO_EDGE;
    case eAddress::Border: return GL_CLAMP_TO_BORDER;
    case eAddress::MirrorOnce: return GL_MIRRORED_REPEAT;
    }
    return GL_REPEAT;
}

GLenum PrimitiveMode(ePrimitive p)
{
    switch (p)
    {
    case ePrimitive::Points: return GL_POINTS;
    case ePrimitive::Lines: return GL_LINES;
    case ePrimitive::LineStrip: return GL_LINE_STRIP;
    case ePrimitive::Triangles: return GL_TRIANGLES;
    case ePrimitive::TriangleStrip: return GL_TRIANGLE_STRIP;
    case ePrimitive::TriangleFan: return GL_TRIANGLE_FAN;
    }
    return GL_TRIANGLES;
}

void ColourToFloats(uint32_t argb, float out[4])
{
    out[0] = float((argb >> 16) & 0xFF) / 255.0f;
    out[1] = float((argb >> 8) & 0xFF) / 255.0f;
    out[2] = float(argb & 0xFF) / 255.0f;
    out[3] = float(argb >> 24) / 255.0f;
}

struct sAttribFormat
{
    GLint mSize;
    GLenum mType;
    GLboolean mNormalised;
};

sAttribFormat AttribFormat(eElementType t)
{
    switch (t)
    {
    case eElementType::Float1: return {1, GL_FLOAT, GL_FALSE};
    case eElementType::Float2: return {2, GL_FLOAT, GL_FALSE};
    case eElementType::Float3: return {3, GL_FLOAT, GL_FALSE};
    case eElementType::Float4: return {4, GL_FLOAT, GL_FALSE};
    case eElementType::Colour: return {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE};
    case eElementType::UByte4: return {4, GL_UNSIGNED_BYTE, GL_FALSE};
    case eElementType::Short2: return {2, GL_SHORT, GL_FALSE};
    case eElementType::Short4: return {4, GL_SHORT, GL_FALSE};
    case eElementType::UByte4N: return {4, GL_UNSIGNED_BYTE, GL_TRUE};
    case eElementType::Short2N: return {2, GL_SHORT, GL_TRUE};
    case eElementType::Short4N: return {4, GL_SHORT, GL_TRUE};
    case eElementType::UShort2N: return {2, GL_UNSIGNED_SHORT, GL_TRUE};
    case eElementType::UShort4N: return {4, GL_UNSIGNED_SHORT, GL_TRUE};
    case eElementType::UDec3: return {4, GL_UNSIGNED_INT_2_10_10_10_REV, GL_FALSE};
    case eElementType::Dec3N: return {4, GL_INT_2_10_10_10_REV, GL_TRUE};
    case eElementType::Half2: return {2, GL_HALF_FLOAT, GL_FALSE};
    case eElementType::Half4: return {4, GL_HALF_FLOAT, GL_FALSE};
    case eElementType::Unused: break;
    }
    return {0, 0, GL_FALSE};
}

struct sLinked
{
    GLuint mProgram = 0; ///< 0 = failed; not tried again
    GLint mVC = -1, mVI = -1, mVB = -1, mPC = -1, mPI = -1, mPB = -1;
    GLint mScreenFix = -1, mAlphaRef = -1, mStageOps = -1, mStageProjected = -1;
    uint64_t mVertexVersion = 0, mPixelVersion = 0;
};

struct sPendingDelete
{
    eResourceKind mKind;
    sNative mNative;
    uint64_t mSerial;
};

class cGlDevice final : public cDeviceCore
{
public:
    cGlDevice(const sDeviceSettings& settings, SDL_Window* window, bool ownsWindow, bool ownsVideo)
        : cDeviceCore(settings), mWindow(window), mOwnsWindow(ownsWindow), mOwnsVideo(ownsVideo),
          mPassThrough(nullptr, 0, kPassThroughVertexBody), mTextureStages(nullptr, 0, kTextureStagesPixelBody)
    {
    }

    ~cGlDevice() override
    {
        if (mContext)
        {
            SDL_GL_MakeCurrent(mWindow, mContext);
            DestroyContextObjects();
            SDL_GL_DeleteContext(mContext);
        }
        if (mOwnsWindow && mWindow)
            SDL_DestroyWindow(mWindow);
        if (mOwnsVideo)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Init(std::string* reason)
    {
        if (!CreateContext(reason))
            return false;
        ReadCaps();
        MakeBackBuffer();
        return true;
    }

    bool IsFormatSupported(eFormat format, eFormatUse use) const override
    {
        if (FormatInfo(format).mCompressed && !mHasS3tc)
            return false;
        return cDeviceCore::IsFormatSupported(format, use) && GlFormat(format).mInternal != 0;
    }

    eDeviceStatus Status() const override { return mLost ? eDeviceStatus::NeedsReset : eDeviceStatus::Ready; }
    void SimulateLoss() override { mLost = true; }
    bool BeginScene() override { return !mLost; }
    void EndScene() override {}

    bool Present() override
    {
        DrainDeletes();
        if (mLost)
            return false;
        const GLuint back = EnsureTexture(*mBackBuffer);
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(mWindow, &width, &height);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, mReadFbo);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, back, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        PrepareBlit();
        const int w = int(mBackBuffer->Width()), h = int(mBackBuffer->Height());
        // The one flip: row 0 of the back buffer is the top of the window.
        glBlitFramebuffer(0, 0, w, h, 0, height, width, 0, GL_COLOR_BUFFER_BIT,
                          w == width && h == height ? GL_NEAREST : GL_LINEAR);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        mBoundFramebuffer = kUnknown;
        SDL_GL_SwapWindow(mWindow);
        ReportErrors("present");
        return true;
    }

    bool Reset(const sDeviceSettings& settings, std::string* reason) override
    {
        if (!PrepareReset(settings, reason))
            return false;
        // A lost context takes every object with it; making a new one proves that everything comes back.
        DestroyContextObjects();
        SDL_GL_MakeCurrent(mWindow, nullptr);
        SDL_GL_DeleteContext(mContext);
        mContext = nullptr;
        if (!CreateContext(reason))
        {
            mLost = true;
            return false;
        }
        MakeBackBuffer();
        SetDefaultStates();
        mLost = false;
        return true;
    }

    void EvictManaged() override
    {
        DrainDeletes();
        ForEachResource([this](cResource& r) {
            sNative& n = r.Native();
            if (r.Pool() != ePool::Managed || n.mGeneration != mGeneration || !n.mNames[0])
                return;
            if (r.Kind() == eResourceKind::Texture)
            {
                ForgetTextureName(n.mNames[0]);
                glDeleteTextures(1, &n.mNames[0]);
            }
            else if (r.Kind() == eResourceKind::VertexBuffer || r.Kind() == eResourceKind::IndexBuffer)
                glDeleteBuffers(1, &n.mNames[0]);
            else
                return;
            n.mNames.fill(0);
            n.mGeneration = 0;
        });
    }

    void Clear(uint32_t flags, uint32_t colour, float depth, uint32_t stencil) override
    {
        if (mLost)
            return;
        DrainDeletes();
        BindTargets();
        if (!mDepthTarget)
            flags &= ~uint32_t(kClearDepth | kClearStencil);
        else if (!FormatInfo(mDepthTarget->Format()).mStencil)
            flags &= ~uint32_t(kClearStencil);
        GLbitfield bits = 0;
        if (flags & kClearColour)
            bits |= GL_COLOR_BUFFER_BIT;
        if (flags & kClearDepth)
            bits |= GL_DEPTH_BUFFER_BIT;
        if (flags & kClearStencil)
            bits |= GL_STENCIL_BUFFER_BIT;
        if (!bits)
            return;
        // Only the viewport, and regardless of the write masks.
        glEnable(GL_SCISSOR_TEST);
        glScissor(GLint(mViewport.mX), GLint(mViewport.mY), GLsizei(mViewport.mWidth), GLsizei(mViewport.mHeight));
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        float c[4];
        ColourToFloats(colour, c);
        glClearColor(c[0], c[1], c[2], c[3]);
        glClearDepth(depth);
        glClearStencil(GLint(stencil & 0xFF));
        glClear(bits);
        ForgetMasksAndScissor();
    }

    bool Copy(cTexture* source, const sRect* sourceRect, cTexture* dest, const sRect* destRect, eFilter filter) override
    {
        if (mLost)
            return false;
        DrainDeletes();
        cTexture* s = source ? source : mBackBuffer.get();
        cTexture* d = dest ? dest : mBackBuffer.get();
        const sRect sr = sourceRect ? *sourceRect : Whole(*s);
        const sRect dr = destRect ? *destRect : Whole(*d);
        if (!Inside(*s, sr) || !Inside(*d, dr) || s->IsDepth() != d->IsDepth() || s->Faces() != 1 || d->Faces() != 1)
            return false;
        if (GlFormat(s->Format()).mCompressed || GlFormat(d->Format()).mCompressed || !d->IsTarget())
            return false;
        const bool depth = s->IsDepth();
        if (depth && (sr != Whole(*s) || dr != Whole(*d) || sr != dr))
            return false;
        const GLuint sn = EnsureTexture(*s), dn = EnsureTexture(*d);
        if (!sn || !dn)
            return false;
        const GLenum attach = depth ? DepthAttachment(*s) : GL_COLOR_ATTACHMENT0;
        const GLenum dattach = depth ? DepthAttachment(*d) : GL_COLOR_ATTACHMENT0;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, mReadFbo);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, attach, GL_TEXTURE_2D, sn, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mWriteFbo);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, dattach, GL_TEXTURE_2D, dn, 0);
        PrepareBlit();
        const bool point = filter == eFilter::Point || filter == eFilter::None || depth;
        glBlitFramebuffer(sr.mLeft, sr.mTop, sr.mRight, sr.mBottom, dr.mLeft, dr.mTop, dr.mRight, dr.mBottom,
                          depth ? GLbitfield(GL_DEPTH_BUFFER_BIT |
                                             (FormatInfo(s->Format()).mStencil && FormatInfo(d->Format()).mStencil
                                                  ? GL_STENCIL_BUFFER_BIT
                                                  : 0))
                                : GLbitfield(GL_COLOR_BUFFER_BIT),
                          point ? GL_NEAREST : GL_LINEAR);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, attach, GL_TEXTURE_2D, 0, 0);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, dattach, GL_TEXTURE_2D, 0, 0);
        mBoundFramebuffer = kUnknown;
        return true;
    }

    bool ReadPixels(cTexture* target, const sRect& rect, std::vector<uint8_t>& bgra) override
    {
        if (mLost)
            return false;
        DrainDeletes();
        cTexture* t = target ? target : mBackBuffer.get();
        if (!t->IsTarget() || t->IsDepth() || t->Faces() != 1 || rect.Width() <= 0 || rect.Height() <= 0 ||
            !Inside(*t, rect))
            return false;
        const GLuint name = EnsureTexture(*t);
        if (!name)
            return false;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, mReadFbo);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        bgra.resize(size_t(rect.Width()) * rect.Height() * 4);
        glReadPixels(rect.mLeft, rect.mTop, rect.Width(), rect.Height(), GL_BGRA, GL_UNSIGNED_BYTE, bgra.data());
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        mBoundFramebuffer = kUnknown;
        return ReportErrors("read pixels");
    }

    void Draw(ePrimitive primitive, uint32_t firstVertex, uint32_t primitives) override
    {
        const uint32_t vertices = VerticesForPrimitives(primitive, primitives);
        if (mLost || !vertices || !Prepare(false))
            return;
        glDrawArrays(PrimitiveMode(primitive), GLint(firstVertex), GLsizei(vertices));
    }

    void DrawIndexed(ePrimitive primitive, int32_t baseVertex, uint32_t, uint32_t firstIndex,
                     uint32_t primitives) override
    {
        const uint32_t count = VerticesForPrimitives(primitive, primitives);
        if (mLost || !count || !mIndices || uint64_t(firstIndex) + count > mIndices->Count())
            return;
        if (!Prepare(false))
            return;
        const GLuint indices = EnsureBuffer(*mIndices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
        glDrawElementsBaseVertex(PrimitiveMode(primitive), GLsizei(count), GL_UNSIGNED_SHORT,
                                 reinterpret_cast<const void*>(uintptr_t(firstIndex) * 2), baseVertex);
    }

    void DrawFromMemory(ePrimitive primitive, uint32_t primitives, const void* vertices, uint32_t stride) override
    {
        const uint32_t count = VerticesForPrimitives(primitive, primitives);
        if (mLost || !count || !vertices || !stride)
            return;
        glBindBuffer(GL_ARRAY_BUFFER, mMemoryBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count) * stride, vertices, GL_STREAM_DRAW);
        mMemoryStride = stride;
        if (Prepare(true))
            glDrawArrays(PrimitiveMode(primitive), 0, GLsizei(count));
        // As after a draw from memory anywhere: stream 0 is left unset.
        mStreams[0] = {};
    }

protected:
    bool CompileNow(cProgram& program, std::string* log) override
    {
        const GLenum stage = program.Kind() == eResourceKind::VertexProgram ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER;
        return EnsureShader(program, stage, 0, log) != 0;
    }

    void ReleaseNative(const cResource& r) override
    {
        const sNative& n = r.Native();
        const bool program = r.Kind() == eResourceKind::VertexProgram || r.Kind() == eResourceKind::PixelProgram;
        if (!program && (n.mGeneration != mGeneration.load() || !n.mNames[0]))
            return;
        std::lock_guard lock(mDeleteMutex);
        mDeletes.push_back({r.Kind(), n, r.Serial()});
        mHasDeletes.store(true);
    }

private:
    bool CreateContext(std::string* reason)
    {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        mContext = SDL_GL_CreateContext(mWindow);
        if (!mContext)
        {
            if (reason)
                *reason = std::string("OpenGL 3.3 is not available: ") + SDL_GetError();
            return false;
        }
        SDL_GL_MakeCurrent(mWindow, mContext);
        if (epoxy_gl_version() < 33)
        {
            if (reason)
                *reason = "OpenGL 3.3 is not available";
            return false;
        }
        mGeneration.fetch_add(1);
        SDL_GL_SetSwapInterval(mSettings.mVerticalSync ? 1 : 0);
        InitContextObjects();
        return true;
    }

    void ReadCaps()
    {
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        mAdapter.mDescription = renderer ? renderer : "OpenGL";
        mAdapter.mDriver = version ? version : "";
        GLint size = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
        mCaps.mMaxTextureWidth = mCaps.mMaxTextureHeight = std::min<uint32_t>(uint32_t(size), 4096);
        mHasS3tc = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
        mHasAnisotropy = epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                         epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic");
        const std::string& d = mAdapter.mDescription;
        mCaps.mSoftwareRenderer = d.find("llvmpipe") != std::string::npos || d.find("softpipe") != std::string::npos ||
                                  d.find("Software") != std::string::npos;
        mCaps.mMaxAnisotropy = mHasAnisotropy ? 16 : 1;
    }

    void InitContextObjects()
    {
        glGenVertexArrays(1, &mVao);
        glBindVertexArray(mVao);
        glGenFramebuffers(1, &mDrawFbo);
        glGenFramebuffers(1, &mReadFbo);
        glGenFramebuffers(1, &mWriteFbo);
        glGenBuffers(1, &mMemoryBuffer);
        glGenSamplers(GLsizei(kMaxSamplers), mSamplers);
        for (uint32_t i = 0; i < kMaxSamplers; ++i)
            glBindSampler(i, mSamplers[i]);
        glEnable(GL_PRIMITIVE_RESTART);
        glPrimitiveRestartIndex(0xFFFF);
        glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Clockwise on the screen is counter-clockwise in the upside-down targets.
        glFrontFace(GL_CCW);
        mApplied.fill(kUnknown);
        mSamplerApplied.fill(0);
        mUnits.fill({});
        mAttribEnabled.fill(false);
        mAttribDefault.fill(false);
        mAppliedViewport = {kUnknown, kUnknown, kUnknown, kUnknown, -1.0f, -1.0f};
        mAppliedScissor = {-1, -1, -1, -1};
        mAttachedColour = mAttachedDepth = kUnknown;
        mAttachedFace = kUnknown;
        mBoundFramebuffer = kUnknown;
        mCurrentProgram = 0;
    }

    void DestroyContextObjects()
    {
        DrainDeletes();
        for (auto& [key, linked] : mLinked)
            if (linked.mProgram)
                glDeleteProgram(linked.mProgram);
        mLinked.clear();
        glDeleteSamplers(GLsizei(kMaxSamplers), mSamplers);
        glDeleteBuffers(1, &mMemoryBuffer);
        glDeleteFramebuffers(1, &mDrawFbo);
        glDeleteFramebuffers(1, &mReadFbo);
        glDeleteFramebuffers(1, &mWriteFbo);
        glDeleteVertexArrays(1, &mVao);
    }

    static sRect Whole(const cTexture& t) { return {0, 0, int32_t(t.Width()), int32_t(t.Height())}; }
    static bool Inside(const cTexture& t, const sRect& r)
    {
        return r.mLeft >= 0 && r.mTop >= 0 && r.mLeft < r.mRight && r.mTop < r.mBottom &&
               uint32_t(r.mRight) <= t.Width() && uint32_t(r.mBottom) <= t.Height();
    }
    static GLenum DepthAttachment(const cTexture& t)
    {
        return FormatInfo(t.Format()).mStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
    }

    bool ReportErrors(const char* where)
    {
        bool clean = true;
        for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
        {
            clean = false;
#ifdef KORVAN_DEBUG
            std::fprintf(stderr, "OpenGL error 0x%04x at %s\n", e, where);
#else
            (void)where;
#endif
        }
        return clean;
    }

    // Objects of resources

    /// Clears the names of an object made in an earlier context, so that it is made again.
    bool Renew(sNative& n)
    {
        if (n.mGeneration == mGeneration.load())
            return false;
        n.mNames.fill(0);
        n.mGeneration = mGeneration.load();
        n.mFailed = false;
        return true;
    }

    GLuint EnsureTexture(cTexture& t)
    {
        sNative& n = t.Native();
        if (Renew(n))
            t.MarkAllDirty();
        if (n.mFailed)
            return 0;
        const sGlFormat& f = GlFormat(t.Format());
        const bool cube = t.Desc().mShape == eTextureShape::Cube;
        const GLenum target = cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
        if (n.mNames[0] && (t.IsTarget() || !t.HasDirtyLevels()))
            return n.mNames[0];
        glActiveTexture(kScratchUnit);
        if (!n.mNames[0])
        {
            if (!f.mInternal)
            {
                n.mFailed = true;
                return 0;
            }
            glGenTextures(1, &n.mNames[0]);
            glBindTexture(target, n.mNames[0]);
            glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, 0);
            // Without this a one-level texture sampled with a mip filter is incomplete and reads black.
            glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, GLint(t.Levels() - 1));
            if (!t.IsDepth())
                glTexParameteriv(target, GL_TEXTURE_SWIZZLE_RGBA, f.mSwizzle);
            if (t.IsTarget())
                for (uint32_t face = 0; face < t.Faces(); ++face)
                    for (uint32_t level = 0; level < t.Levels(); ++level)
                        glTexImage2D(cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D, GLint(level),
                                     GLint(f.mInternal), GLsizei(t.Width(level)), GLsizei(t.Height(level)), 0,
                                     f.mFormat, f.mType, nullptr);
        }
        else
            glBindTexture(target, n.mNames[0]);
        if (!t.IsTarget())
            for (const cTexture::sPendingLevel& p : t.TakeDirtyLevels())
                UploadLevel(t, f, p.mLevel, p.mFace);
        return n.mNames[0];
    }

    void UploadLevel(const cTexture& t, const sGlFormat& f, uint32_t level, uint32_t face)
    {
        const GLenum target =
            t.Desc().mShape == eTextureShape::Cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
        const GLsizei w = GLsizei(t.Width(level)), h = GLsizei(t.Height(level));
        const size_t bytes = FormatLevelBytes(t.Format(), t.Width(level), t.Height(level));
        const uint8_t* bits = t.LevelBits(level, face);
        if (f.mCompressed)
            glCompressedTexImage2D(target, GLint(level), f.mInternal, w, h, 0, GLsizei(bytes), bits);
        else if (f.mConverted)
        {
            ConvertLevel(t.Format(), bits, bytes, mScratch);
            glTexImage2D(target, GLint(level), GLint(f.mInternal), w, h, 0, f.mFormat, f.mType, mScratch.data());
        }
        else
            glTexImage2D(target, GLint(level), GLint(f.mInternal), w, h, 0, f.mFormat, f.mType, bits);
    }

    GLuint EnsureBuffer(cBuffer& b)
    {
        sNative& n = b.Native();
        if (Renew(n))
            b.MarkAllDirty();
        const GLenum usage = (b.Usage() & kUsageDynamic) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
        if (!n.mNames[0])
        {
            glGenBuffers(1, &n.mNames[0]);
            glBindBuffer(GL_COPY_WRITE_BUFFER, n.mNames[0]);
            glBufferData(GL_COPY_WRITE_BUFFER, b.Bytes(), nullptr, usage);
        }
        if (!b.HasDirtyRange())
            return n.mNames[0];
        const cBuffer::sPendingRange range = b.TakeDirtyRange();
        if (range.mEnd > range.mBegin)
        {
            glBindBuffer(GL_COPY_WRITE_BUFFER, n.mNames[0]);
            if (range.mOrphan)
                glBufferData(GL_COPY_WRITE_BUFFER, b.Bytes(), nullptr, usage);
            glBufferSubData(GL_COPY_WRITE_BUFFER, range.mBegin, range.mEnd - range.mBegin, b.Bits() + range.mBegin);
        }
        return n.mNames[0];
    }

    GLuint EnsureShader(cProgram& p, GLenum stage, uint32_t variant, std::string* log = nullptr)
    {
        sNative& n = p.Native();
        Renew(n);
        if (n.mNames[variant])
            return n.mNames[variant];
        if (n.mFailed)
            return 0;
        const std::string source =
            stage == GL_VERTEX_SHADER ? ComposeVertexSource(p.Source()) : ComposePixelSource(p.Source(), variant);
        std::string own;
        n.mNames[variant] = CompileShader(stage, source, log ? log : &own);
        if (!n.mNames[variant])
        {
            n.mFailed = true;
#ifdef KORVAN_DEBUG
            if (!log)
                std::fprintf(stderr, "program failed to compile:\n%s\n", own.c_str());
#endif
        }
        return n.mNames[variant];
    }

    void ForgetTextureName(GLuint name)
    {
        if (mAttachedColour == name)
            mAttachedColour = kUnknown;
        if (mAttachedDepth == name)
            mAttachedDepth = kUnknown;
        for (sUnit& u : mUnits)
            if (u.mName == name)
                u = {};
    }

    void DrainDeletes()
    {
        if (!mHasDeletes.load())
            return;
        std::vector<sPendingDelete> deletes;
        {
            std::lock_guard lock(mDeleteMutex);
            deletes.swap(mDeletes);
            mHasDeletes.store(false);
        }
        for (sPendingDelete& d : deletes)
        {
            const bool current = d.mNative.mGeneration == mGeneration.load();
            switch (d.mKind)
            {
            case eResourceKind::Texture:
                if (current)
                {
                    ForgetTextureName(d.mNative.mNames[0]);
                    glDeleteTextures(1, &d.mNative.mNames[0]);
                }
                break;
            case eResourceKind::VertexBuffer:
            case eResourceKind::IndexBuffer:
                if (current)
                    glDeleteBuffers(1, &d.mNative.mNames[0]);
                break;
            case eResourceKind::VertexProgram:
            case eResourceKind::PixelProgram: DropProgram(d); break;
            case eResourceKind::VertexLayout: break;
            }
        }
    }

    void DropProgram(const sPendingDelete& d)
    {
        const bool vertex = d.mKind == eResourceKind::VertexProgram;
        for (auto it = mLinked.begin(); it != mLinked.end();)
        {
            const uint64_t serial = vertex ? std::get<0>(it->first) : std::get<1>(it->first);
            if (serial == d.mSerial)
            {
                if (it->second.mProgram)
                    glDeleteProgram(it->second.mProgram);
                if (mCurrentProgram == it->second.mProgram)
                    mCurrentProgram = 0;
                it = mLinked.erase(it);
            }
            else
                ++it;
        }
        if (d.mNative.mGeneration == mGeneration.load())
            for (GLuint name : d.mNative.mNames)
                if (name)
                    glDeleteShader(name);
    }

    // Drawing

    bool Prepare(bool fromMemory)
    {
        DrainDeletes();
        BindTargets();
        ApplyStates();
        if (!BindProgram())
            return false;
        BindTextures();
        SetupAttributes(fromMemory);
        return true;
    }

    void BindTargets()
    {
        cTexture* colour = BoundColour();
        const GLuint cn = EnsureTexture(*colour);
        const GLuint dn = mDepthTarget ? EnsureTexture(*mDepthTarget) : 0;
        if (mBoundFramebuffer != mDrawFbo)
        {
            glBindFramebuffer(GL_FRAMEBUFFER, mDrawFbo);
            mBoundFramebuffer = mDrawFbo;
        }
        const uint32_t face = colour->Faces() == 6 ? uint32_t(mColourFace) : kUnknown - 1;
        if (cn != mAttachedColour || face != mAttachedFace)
        {
            const GLenum target =
                colour->Faces() == 6 ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + uint32_t(mColourFace) : GL_TEXTURE_2D;
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, cn, 0);
            glDrawBuffer(GL_COLOR_ATTACHMENT0);
            mAttachedColour = cn;
            mAttachedFace = face;
        }
        if (dn != mAttachedDepth)
        {
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
            if (dn)
                glFramebufferTexture2D(GL_FRAMEBUFFER, DepthAttachment(*mDepthTarget), GL_TEXTURE_2D, dn, 0);
            mAttachedDepth = dn;
        }
        if (!(mViewport == mAppliedViewport))
        {
            glViewport(GLint(mViewport.mX), GLint(mViewport.mY), GLsizei(mViewport.mWidth), GLsizei(mViewport.mHeight));
            glDepthRange(mViewport.mMinZ, mViewport.mMaxZ);
            mAppliedViewport = mViewport;
        }
    }

    void ForgetMasksAndScissor()
    {
        for (eRenderState s : {eRenderState::ScissorTest, eRenderState::ColourWrite, eRenderState::DepthWrite,
                               eRenderState::StencilWriteMask})
            mApplied[size_t(s)] = kUnknown;
        mAppliedScissor = {-1, -1, -1, -1};
    }

    void PrepareBlit()
    {
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        ForgetMasksAndScissor();
    }

    uint32_t Want(eRenderState s) const
    {
        return mRenderStates[size_t(s)];
    }

    void ApplyStates()
    {
        std::array<bool, size_t(eRenderState::Count)> changed;
        for (size_t i = 0; i < changed.size(); ++i)
            changed[i] = mRenderStates[i] != mApplied[i];
        auto any = [&changed](std::initializer_list<eRenderState> states) {
            for (eRenderState s : states)
                if (changed[size_t(s)])
                    return true;
            return false;
        };
        auto toggle = [](GLenum cap, bool on) { on ? glEnable(cap) : glDisable(cap); };
        using R = eRenderState;
        if (any({R::DepthTest}))
            toggle(GL_DEPTH_TEST, Want(R::DepthTest) != 0);
        if (any({R::DepthWrite}))
            glDepthMask(Want(R::DepthWrite) ? GL_TRUE : GL_FALSE);
        if (any({R::DepthFunc}))
            glDepthFunc(CompareFunc(Want(R::DepthFunc)));
        if (any({R::Blend}))
            toggle(GL_BLEND, Want(R::Blend) != 0);
        if (any({R::SrcBlend, R::DstBlend, R::SeparateAlphaBlend, R::SrcBlendAlpha, R::DstBlendAlpha}))
        {
            const bool separate = Want(R::SeparateAlphaBlend) != 0;
            glBlendFuncSeparate(BlendFactor(Want(R::SrcBlend)), BlendFactor(Want(R::DstBlend)),
                                BlendFactor(Want(separate ? R::SrcBlendAlpha : R::SrcBlend)),
                                BlendFactor(Want(separate ? R::DstBlendAlpha : R::DstBlend)));
        }
        if (any({R::BlendOp, R::SeparateAlphaBlend, R::BlendOpAlpha}))
        {
            const bool separate = Want(R::SeparateAlphaBlend) != 0;
            glBlendEquationSeparate(BlendEquation(Want(R::BlendOp)),
                                    BlendEquation(Want(separate ? R::BlendOpAlpha : R::BlendOp)));
        }
        if (any({R::BlendFactor}))
        {
            float c[4];
            ColourToFloats(Want(R::BlendFactor), c);
            glBlendColor(c[0], c[1], c[2], c[3]);
        }
        if (any({R::Cull}))
        {
            const eCull cull = eCull(Want(R::Cull));
            toggle(GL_CULL_FACE, cull != eCull::None);
            // Front faces (counter-clockwise in the target) are the clockwise ones on the screen.
            if (cull != eCull::None)
                glCullFace(cull == eCull::Clockwise ? GL_FRONT : GL_BACK);
        }
        if (any({R::Fill}))
        {
            const eFill fill = eFill(Want(R::Fill));
            glPolygonMode(GL_FRONT_AND_BACK, fill == eFill::Points      ? GL_POINT
                                             : fill == eFill::Wireframe ? GL_LINE
                                                                        : GL_FILL);
        }
        if (any({R::ScissorTest}))
            toggle(GL_SCISSOR_TEST, Want(R::ScissorTest) != 0);
        if (any({R::ColourWrite}))
        {
            const uint32_t m = Want(R::ColourWrite);
            glColorMask((m & kWriteRed) != 0, (m & kWriteGreen) != 0, (m & kWriteBlue) != 0, (m & kWriteAlpha) != 0);
        }
        if (any({R::StencilTest}))
            toggle(GL_STENCIL_TEST, Want(R::StencilTest) != 0);
        if (any({R::StencilFunc, R::StencilRef, R::StencilReadMask}))
            glStencilFunc(CompareFunc(Want(R::StencilFunc)), GLint(Want(R::StencilRef) & 0xFF),
                          Want(R::StencilReadMask) & 0xFF);
        if (any({R::StencilFail, R::StencilDepthFail, R::StencilPass}))
            glStencilOp(StencilOp(Want(R::StencilFail)), StencilOp(Want(R::StencilDepthFail)),
                        StencilOp(Want(R::StencilPass)));
        if (any({R::StencilWriteMask}))
            glStencilMask(Want(R::StencilWriteMask) & 0xFF);
        if (any({R::DepthBias, R::SlopeScaleDepthBias}))
        {
            const float bias = std::bit_cast<float>(Want(R::DepthBias));
            const float slope = std::bit_cast<float>(Want(R::SlopeScaleDepthBias));
            toggle(GL_POLYGON_OFFSET_FILL, bias != 0.0f || slope != 0.0f);
            // The bias is in depth units; OpenGL counts steps of a 24-bit buffer.
            glPolygonOffset(slope, bias * 16777216.0f);
        }
        mApplied = mRenderStates;
        if (Want(R::ScissorTest) && !(mScissor == mAppliedScissor))
        {
            glScissor(mScissor.mLeft, mScissor.mTop, std::max(mScissor.Width(), 0), std::max(mScissor.Height(), 0));
            mAppliedScissor = mScissor;
        }
    }

    bool BindProgram()
    {
        cProgram* vs = mVertexProgram ? static_cast<cProgram*>(mVertexProgram) : &mPassThrough;
        cProgram* ps = mPixelProgram ? static_cast<cProgram*>(mPixelProgram) : &mTextureStages;
        const uint32_t variant =
            AlphaVariant(Want(eRenderState::AlphaTest) != 0, eCompare(Want(eRenderState::AlphaFunc)));
        const auto key = std::make_tuple(vs->Serial(), ps->Serial(), variant);
        auto it = mLinked.find(key);
        if (it == mLinked.end())
            it = mLinked.emplace(key, Link(*vs, *ps, variant)).first;
        sLinked& l = it->second;
        if (!l.mProgram)
            return false;
        if (mCurrentProgram != l.mProgram)
        {
            glUseProgram(l.mProgram);
            mCurrentProgram = l.mProgram;
        }
        if (l.mVertexVersion != mVertexRegisters.mVersion)
        {
            const auto& r = mVertexRegisters;
            if (l.mVC >= 0 && r.mFloatsUsed)
                glUniform4fv(l.mVC, GLsizei(r.mFloatsUsed), r.mFloats.data());
            if (l.mVI >= 0)
                glUniform4iv(l.mVI, GLsizei(kIntRegisters), r.mInts.data());
            if (l.mVB >= 0)
                glUniform1iv(l.mVB, GLsizei(kBoolRegisters), r.mBools.data());
            l.mVertexVersion = r.mVersion;
        }
        if (l.mPixelVersion != mPixelRegisters.mVersion)
        {
            const auto& r = mPixelRegisters;
            if (l.mPC >= 0 && r.mFloatsUsed)
                glUniform4fv(l.mPC, GLsizei(r.mFloatsUsed), r.mFloats.data());
            if (l.mPI >= 0)
                glUniform4iv(l.mPI, GLsizei(kIntRegisters), r.mInts.data());
            if (l.mPB >= 0)
                glUniform1iv(l.mPB, GLsizei(kBoolRegisters), r.mBools.data());
            l.mPixelVersion = r.mVersion;
        }
        if (l.mScreenFix >= 0)
            glUniform4f(l.mScreenFix, 1.0f / float(std::max(mViewport.mWidth, 1u)),
                        1.0f / float(std::max(mViewport.mHeight, 1u)), 0.0f, 0.0f);
        if (l.mAlphaRef >= 0)
            glUniform1f(l.mAlphaRef, float(Want(eRenderState::AlphaRef) & 0xFF));
        if (l.mStageOps >= 0)
            glUniform4i(l.mStageOps, GLint(mStageStates[0][0]), GLint(mStageStates[0][1]), GLint(mStageStates[1][0]),
                        GLint(mStageStates[1][1]));
        if (l.mStageProjected >= 0)
            glUniform2i(l.mStageProjected, GLint(mStageStates[0][size_t(eStageState::Projected)]),
                        GLint(mStageStates[1][size_t(eStageState::Projected)]));
        return true;
    }

    sLinked Link(cProgram& vs, cProgram& ps, uint32_t variant)
    {
        sLinked l;
        const GLuint v = EnsureShader(vs, GL_VERTEX_SHADER, 0);
        const GLuint p = EnsureShader(ps, GL_FRAGMENT_SHADER, variant);
        if (!v || !p)
            return l;
        std::string log;
        l.mProgram = LinkProgram(v, p, &log);
        if (!l.mProgram)
        {
#ifdef KORVAN_DEBUG
            std::fprintf(stderr, "programs failed to link:\n%s\n", log.c_str());
#endif
            return l;
        }
        auto at = [&l](const char* name) { return glGetUniformLocation(l.mProgram, name); };
        l.mVC = at("kvVC");
        l.mVI = at("kvVI");
        l.mVB = at("kvVB");
        l.mPC = at("kvPC");
        l.mPI = at("kvPI");
        l.mPB = at("kvPB");
        l.mScreenFix = at("kvScreenFix");
        l.mAlphaRef = at("kvAlphaRef");
        l.mStageOps = at("kvStageOps");
        l.mStageProjected = at("kvStageProjected");
        glUseProgram(l.mProgram);
        mCurrentProgram = l.mProgram;
        for (uint32_t i = 0; i < kMaxSamplers; ++i)
        {
            const std::string name = "kvSampler" + std::to_string(i);
            const GLint loc = at(name.c_str());
            if (loc >= 0)
                glUniform1i(loc, GLint(i));
        }
        return l;
    }

    void BindTextures()
    {
        for (uint32_t i = 0; i < kMaxSamplers; ++i)
        {
            cTexture* t = mTextures[i];
            const GLuint name = t ? EnsureTexture(*t) : 0;
            const GLenum target = t && t->Faces() == 6 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
            sUnit& u = mUnits[i];
            if (u.mName != name || u.mTarget != target)
            {
                glActiveTexture(GL_TEXTURE0 + i);
                if (u.mName && u.mTarget != target)
                    glBindTexture(u.mTarget, 0);
                glBindTexture(target, name);
                u = {name, target};
            }
            if (mSamplerApplied[i] != mSamplerVersion[i])
            {
                ApplySampler(i);
                mSamplerApplied[i] = mSamplerVersion[i];
            }
        }
    }

    void ApplySampler(uint32_t i)
    {
        const auto& s = mSamplerStates[i];
        auto get = [&s](eSamplerState st) { return s[size_t(st)]; };
        const GLuint sampler = mSamplers[i];
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GLint(AddressMode(get(eSamplerState::AddressU))));
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GLint(AddressMode(get(eSamplerState::AddressV))));
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, GLint(AddressMode(get(eSamplerState::AddressW))));
        float border[4];
        ColourToFloats(get(eSamplerState::BorderColour), border);
        glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
        const eFilter mag = eFilter(get(eSamplerState::MagFilter));
        const eFilter min = eFilter(get(eSamplerState::MinFilter));
        const eFilter mip = eFilter(get(eSamplerState::MipFilter));
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, mag == eFilter::Point ? GL_NEAREST : GL_LINEAR);
        const bool linear = min != eFilter::Point && min != eFilter::None;
        GLenum minFilter = linear ? GL_LINEAR : GL_NEAREST;
        if (mip == eFilter::Point)
            minFilter = linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        else if (mip == eFilter::Linear || mip == eFilter::Anisotropic)
            minFilter = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GLint(minFilter));
        glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, std::bit_cast<float>(get(eSamplerState::MipLodBias)));
        glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, float(get(eSamplerState::MaxMipLevel)));
        if (mHasAnisotropy)
        {
            // Anisotropic filtering costs a software renderer more than ten times trilinear: left out there.
            const bool wanted =
                (min == eFilter::Anisotropic || mag == eFilter::Anisotropic) && !mCaps.mSoftwareRenderer;
            const float amount =
                wanted ? float(std::clamp<uint32_t>(get(eSamplerState::MaxAnisotropy), 1, mCaps.mMaxAnisotropy)) : 1.0f;
            glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, amount);
        }
    }

    void SetupAttributes(bool fromMemory)
    {
        std::array<bool, kAttributeSlots> provided{};
        if (mLayout)
            for (const sVertexElement& e : mLayout->Elements())
            {
                const int slot = AttributeSlot(e.mUsage, e.mUsageIndex);
                const sAttribFormat f = AttribFormat(e.mType);
                if (slot < 0 || f.mSize == 0 || provided[size_t(slot)])
                    continue;
                GLuint buffer = 0;
                uint32_t offset = 0, stride = 0;
                if (fromMemory && e.mStream == 0)
                {
                    buffer = mMemoryBuffer;
                    stride = mMemoryStride;
                }
                else
                {
                    const sStream& s = mStreams[e.mStream];
                    if (!s.mBuffer)
                        continue;
                    buffer = EnsureBuffer(*s.mBuffer);
                    offset = s.mOffset;
                    stride = s.mStride;
                }
                glBindBuffer(GL_ARRAY_BUFFER, buffer);
                glVertexAttribPointer(GLuint(slot), f.mSize, f.mType, f.mNormalised, GLsizei(stride),
                                      reinterpret_cast<const void*>(uintptr_t(offset) + e.mOffset));
                if (!mAttribEnabled[size_t(slot)])
                {
                    glEnableVertexAttribArray(GLuint(slot));
                    mAttribEnabled[size_t(slot)] = true;
                }
                mAttribDefault[size_t(slot)] = false;
                provided[size_t(slot)] = true;
            }
        for (int slot = 0; slot < kAttributeSlots; ++slot)
        {
            if (provided[size_t(slot)])
                continue;
            if (mAttribEnabled[size_t(slot)])
            {
                glDisableVertexAttribArray(GLuint(slot));
                mAttribEnabled[size_t(slot)] = false;
            }
            if (!mAttribDefault[size_t(slot)])
            {
                const bool colour = slot == 4 || slot == 5;
                glVertexAttrib4f(GLuint(slot), colour ? 1.0f : 0.0f, colour ? 1.0f : 0.0f, colour ? 1.0f : 0.0f, 1.0f);
                mAttribDefault[size_t(slot)] = true;
            }
        }
    }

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
    std::vector<uint8_t> mScratch;
};

} // namespace

std::unique_ptr<IDevice> CreateGlDevice(const sDeviceSettings& settings, SDL_Window* window, std::string* reason)
{
    bool ownsVideo = false;
    bool ownsWindow = false;
    if (!window)
    {
        if (!SDL_WasInit(SDL_INIT_VIDEO))
        {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            {
                if (reason)
                    *reason = std::string("no video output: ") + SDL_GetError();
                return nullptr;
            }
            ownsVideo = true;
        }
        window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 64, 64,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window)
        {
            if (reason)
                *reason = std::string("no window for OpenGL: ") + SDL_GetError();
            if (ownsVideo)
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return nullptr;
        }
        ownsWindow = true;
    }
    auto device = std::make_unique<cGlDevice>(settings, window, ownsWindow, ownsVideo);
    if (!device->Init(reason))
        return nullptr;
    return device;
}

std::unique_ptr<IDevice> CreateGlDeviceForWindow(const sDeviceSettings& settings, const Platform::cWindow& window,
                                                 std::string* reason)
{
    SDL_Window* native = Platform::GetSdlWindow(window);
    if (!native || !(SDL_GetWindowFlags(native) & SDL_WINDOW_OPENGL))
    {
        if (reason)
            *reason = "the window is not open for OpenGL";
        return nullptr;
    }
    return CreateGlDevice(settings, native, reason);
}

} // namespace Gfx
