#include "platform/gfx/gl/gl_device.h"

#include "platform/gfx/format_info.h"
#include "platform/gfx/gl/gl_device_impl.h"
#include "platform/gfx/gl/gl_programs.h"
#include "platform/window_native.h"
#include "platform/x_error_guard.h"

#include <algorithm>
#include <cstdio>

namespace Gfx::Gl
{

cGlDevice::~cGlDevice()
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

bool cGlDevice::Init(std::string* reason)
{
    if (!CreateContext(reason))
        return false;
    ReadCaps();
    MakeBackBuffer();
    return true;
}

bool cGlDevice::IsFormatSupported(eFormat format, eFormatUse use) const
{
    if (FormatInfo(format).mCompressed && !mHasS3tc)
        return false;
    return cDeviceCore::IsFormatSupported(format, use) && GlFormat(format).mInternal != 0;
}

bool cGlDevice::Present()
{
    DrainDeletes();
    // The scratch grows to the largest level uploaded (a loaded track's, megabytes); once the uploads have
    // stopped for a second or so it is given back, and a film's frames, uploaded every few frames, keep it.
    constexpr uint32_t kScratchKeptFrames = 60;
    if ((mScratch.capacity() != 0 || mDecoded.size() != 0) && ++mFramesSinceScratch > kScratchKeptFrames)
    {
        std::vector<uint8_t>().swap(mScratch);
        mDecoded = cZeroedBytes();
    }
    if (mLost)
        return false;
    // A frame that only cleared is shown from wherever its clears land.
    if (mBackBufferHome == eBackBufferHome::Undecided && !mHeldClears.empty())
        DecideBackBuffer(WindowCanHoldBackBuffer());
    else if (mBackBufferHome == eBackBufferHome::Undecided)
        NeedBackBufferTexture();
    if (mBackBufferHome == eBackBufferHome::Window)
        mPresentedFromWindow = true;
    else
    {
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
        mPresentedFromWindow = false;
    }
    mBackBufferHome = eBackBufferHome::Undecided;
    if (mTextureFrames > 0)
        --mTextureFrames;
    SDL_GL_SwapWindow(mWindow);
    ReportErrors("present");
    return true;
}

bool cGlDevice::WindowCanHoldBackBuffer() const
{
    if (mOwnsWindow || mTextureFrames > 0 || !mWindow)
        return false;
    const uint32_t flags = SDL_GetWindowFlags(mWindow);
    if (!(flags & SDL_WINDOW_SHOWN) || (flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)))
        return false;
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(mWindow, &width, &height);
    return uint32_t(width) == mBackBuffer->Width() && uint32_t(height) == mBackBuffer->Height();
}

void cGlDevice::DecideBackBuffer(bool inWindow)
{
    // What the window shows is the picture a texture frame starts from, as it would have been kept there.
    // A software renderer shows the window's back buffer by copying it, and keeps it through the swap: read
    // from there, a window that another covers still gives its own picture.
    if (!inWindow && mPresentedFromWindow)
        CopyWindowIntoBackBuffer(mCaps.mSoftwareRenderer ? GL_BACK : GL_FRONT);
    mPresentedFromWindow = false;
    mBackBufferHome = inWindow ? eBackBufferHome::Window : eBackBufferHome::Texture;
    ClearHeld();
}

void cGlDevice::ClearHeld()
{
    if (mHeldClears.empty())
        return;
    const sViewport viewport = mViewport;
    cTexture* colour = mColourTarget;
    mColourTarget = nullptr;
    for (const sHeldClear& c : mHeldClears)
    {
        mViewport = c.mViewport;
        ClearBound(kClearColour, c.mColour, 1.0f, 0, mBackBufferHome == eBackBufferHome::Window);
    }
    mHeldClears.clear();
    mViewport = viewport;
    mColourTarget = colour;
}

void cGlDevice::NeedBackBufferTexture()
{
    if (mBackBufferHome == eBackBufferHome::Texture)
        return;
    if (mBackBufferHome == eBackBufferHome::Window)
    {
        CopyWindowIntoBackBuffer(GL_BACK);
        mBackBufferHome = eBackBufferHome::Texture;
        // Frames like this one are likely to follow: they keep the texture for a while.
        constexpr uint32_t kTextureFramesAfterTakingBack = 120;
        mTextureFrames = kTextureFramesAfterTakingBack;
        return;
    }
    DecideBackBuffer(false);
}

void cGlDevice::CopyWindowIntoBackBuffer(GLenum buffer)
{
    const GLuint back = EnsureTexture(*mBackBuffer);
    if (!back)
        return;
    const int w = int(mBackBuffer->Width()), h = int(mBackBuffer->Height());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(buffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mWriteFbo);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, back, 0);
    PrepareBlit();
    glBlitFramebuffer(0, h, w, 0, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glReadBuffer(GL_BACK);
    mBoundFramebuffer = kUnknown;
}

bool cGlDevice::Reset(const sDeviceSettings& settings, std::string* reason)
{
    if (!PrepareReset(settings, reason))
        return false;
    // A lost context takes every object with it; making a new one proves that everything comes back. The
    // old context still answers, so what only it holds is read back first.
    if (mContext)
        ReadBackDeviceOnlyResources();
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

void cGlDevice::EvictManaged()
{
    DrainDeletes();
    ForEachResource([this](cResource& r) {
        sNative& n = r.Native();
        if (r.Pool() != ePool::Managed || n.mGeneration != mGeneration || !n.mNames[0])
            return;
        if (r.Kind() == eResourceKind::Texture)
        {
            // Likewise the device's object is the only copy of such a texture.
            if (!static_cast<cTexture&>(r).HoldsCopy())
                return;
            ForgetTextureName(n.mNames[0]);
            glDeleteTextures(1, &n.mNames[0]);
        }
        else if (r.Kind() == eResourceKind::VertexBuffer || r.Kind() == eResourceKind::IndexBuffer)
        {
            // The device's object is the only copy of such a buffer: it stays.
            if (!static_cast<cBuffer&>(r).HoldsCopy())
                return;
            glDeleteBuffers(1, &n.mNames[0]);
        }
        else
            return;
        n.mNames.fill(0);
        n.mGeneration = 0;
    });
}

void cGlDevice::Clear(uint32_t flags, uint32_t colour, float depth, uint32_t stencil)
{
    if (mLost)
        return;
    DrainDeletes();
    if (BoundColour() == mBackBuffer.get())
    {
        // Before the frame's first draw it is not known whether the back buffer will be the window's: the
        // colour is held until then. The window has no depth or stencil, so those are cleared at once.
        constexpr size_t kMostHeldClears = 8;
        if (mBackBufferHome == eBackBufferHome::Undecided && WindowCanHoldBackBuffer() &&
            mHeldClears.size() < kMostHeldClears)
        {
            ClearBound(flags & ~uint32_t(kClearColour), colour, depth, stencil, false);
            if (flags & kClearColour)
                mHeldClears.push_back({colour, mViewport});
            return;
        }
        if (mBackBufferHome == eBackBufferHome::Undecided)
            DecideBackBuffer(false);
        ClearBackBuffer(flags, colour, depth, stencil);
        return;
    }
    ClearBound(flags, colour, depth, stencil, false);
}

void cGlDevice::ClearBackBuffer(uint32_t flags, uint32_t colour, float depth, uint32_t stencil)
{
    if (mBackBufferHome != eBackBufferHome::Window)
    {
        ClearBound(flags, colour, depth, stencil, false);
        return;
    }
    // The window has no depth or stencil: those of the depth target are cleared through the texture's set.
    ClearBound(flags & kClearColour, colour, depth, stencil, true);
    if (mDepthTarget)
        ClearBound(flags & ~uint32_t(kClearColour), colour, depth, stencil, false);
}

void cGlDevice::ClearBound(uint32_t flags, uint32_t colour, float depth, uint32_t stencil, bool window)
{
    BindFramebuffer(window);
    if (!mDepthTarget || window)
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
    const GLint y =
        window ? GLint(mBackBuffer->Height()) - GLint(mViewport.mY + mViewport.mHeight) : GLint(mViewport.mY);
    glEnable(GL_SCISSOR_TEST);
    glScissor(GLint(mViewport.mX), y, GLsizei(mViewport.mWidth), GLsizei(mViewport.mHeight));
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

bool cGlDevice::Copy(cTexture* source, const sRect* sourceRect, cTexture* dest, const sRect* destRect, eFilter filter)
{
    if (mLost)
        return false;
    DrainDeletes();
    cTexture* s = source ? source : mBackBuffer.get();
    cTexture* d = dest ? dest : mBackBuffer.get();
    if (s == mBackBuffer.get() || d == mBackBuffer.get())
        NeedBackBufferTexture();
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
    glBlitFramebuffer(
        sr.mLeft, sr.mTop, sr.mRight, sr.mBottom, dr.mLeft, dr.mTop, dr.mRight, dr.mBottom,
        depth ? GLbitfield(
                    GL_DEPTH_BUFFER_BIT |
                    (FormatInfo(s->Format()).mStencil && FormatInfo(d->Format()).mStencil ? GL_STENCIL_BUFFER_BIT : 0))
              : GLbitfield(GL_COLOR_BUFFER_BIT),
        point ? GL_NEAREST : GL_LINEAR);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, attach, GL_TEXTURE_2D, 0, 0);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, dattach, GL_TEXTURE_2D, 0, 0);
    mBoundFramebuffer = kUnknown;
    return true;
}

bool cGlDevice::ReadPixels(cTexture* target, const sRect& rect, std::vector<uint8_t>& bgra, uint32_t level)
{
    if (mLost)
        return false;
    DrainDeletes();
    cTexture* t = target ? target : mBackBuffer.get();
    if (t == mBackBuffer.get())
        NeedBackBufferTexture();
    if (!t->IsTarget() || t->IsDepth() || t->Faces() != 1 || level >= t->Levels() || rect.Width() <= 0 ||
        rect.Height() <= 0 || !Inside(*t, rect, level))
        return false;
    const GLuint name = EnsureTexture(*t);
    if (!name)
        return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mReadFbo);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, GLint(level));
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    bgra.resize(size_t(rect.Width()) * rect.Height() * 4);
    glReadPixels(rect.mLeft, rect.mTop, rect.Width(), rect.Height(), GL_BGRA, GL_UNSIGNED_BYTE, bgra.data());
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    mBoundFramebuffer = kUnknown;
    return ReportErrors("read pixels");
}

bool cGlDevice::CreateContext(std::string* reason)
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    std::string xError;
    {
        Platform::cXErrorGuard guard;
        mContext = SDL_GL_CreateContext(mWindow);
        if (guard.Failed(mWindow, xError) && mContext)
        {
            SDL_GL_DeleteContext(mContext);
            mContext = nullptr;
        }
    }
    if (!mContext)
    {
        if (reason)
            *reason = std::string("no OpenGL 3.3 driver could make a context: ") +
                      (xError.empty() ? SDL_GetError() : xError.c_str());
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

void cGlDevice::ReadCaps()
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
    glGetQueryiv(GL_TIMESTAMP, GL_QUERY_COUNTER_BITS, &mTimestampBits);
}

void cGlDevice::InitContextObjects()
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
    mAppliedWindow = false;
    // A new context starts its frame in the texture, which a reset keeps.
    mBackBufferHome = eBackBufferHome::Undecided;
    mHeldClears.clear();
    mPresentedFromWindow = false;
}

void cGlDevice::DestroyContextObjects()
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
    mActiveOcclusion = 0;
}

bool cGlDevice::Inside(const cTexture& t, const sRect& r, uint32_t level)
{
    return r.mLeft >= 0 && r.mTop >= 0 && r.mLeft < r.mRight && r.mTop < r.mBottom &&
           uint32_t(r.mRight) <= t.Width(level) && uint32_t(r.mBottom) <= t.Height(level);
}

GLenum cGlDevice::DepthAttachment(const cTexture& t)
{
    return FormatInfo(t.Format()).mStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
}

bool cGlDevice::ReportErrors(const char* where)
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

void cGlDevice::ForgetMasksAndScissor()
{
    for (eRenderState s : {eRenderState::ScissorTest, eRenderState::ColourWrite, eRenderState::DepthWrite,
                           eRenderState::StencilWriteMask})
        mApplied[size_t(s)] = kUnknown;
    mAppliedScissor = {-1, -1, -1, -1};
}

void cGlDevice::PrepareBlit()
{
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    ForgetMasksAndScissor();
}

} // namespace Gfx::Gl

namespace Gfx
{

using Gl::cGlDevice;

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
