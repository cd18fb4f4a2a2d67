#include "platform/gfx/format_info.h"
#include "platform/gfx/gl/gl_device_impl.h"
#include "platform/gfx/gl/gl_programs.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <string>

namespace Gfx::Gl
{

namespace
{

struct sAttribFormat
{
    GLint mSize;
    GLenum mType;
    GLboolean mNormalised;
};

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

/// Sends a stage's registers to the current program when it holds an older version of them.
template <typename tFile>
void SendRegisters(sRegisterUniforms& u, const tFile& file)
{
    if (u.mVersion == file.mVersion)
        return;
    if (u.mFloats >= 0 && file.mFloatsUsed)
        glUniform4fv(u.mFloats, GLsizei(file.mFloatsUsed), file.mFloats.data());
    if (u.mInts >= 0)
        glUniform4iv(u.mInts, GLsizei(kIntRegisters), file.mInts.data());
    if (u.mBools >= 0)
        glUniform1iv(u.mBools, GLsizei(kBoolRegisters), file.mBools.data());
    u.mVersion = file.mVersion;
}

} // namespace

void cGlDevice::Draw(ePrimitive primitive, uint32_t firstVertex, uint32_t primitives)
{
    const uint32_t vertices = VerticesForPrimitives(primitive, primitives);
    if (mLost || !vertices || !Prepare(false))
        return;
    glDrawArrays(PrimitiveMode(primitive), GLint(firstVertex), GLsizei(vertices));
}

void cGlDevice::DrawIndexed(ePrimitive primitive, int32_t baseVertex, uint32_t, uint32_t firstIndex,
                            uint32_t primitives)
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

void cGlDevice::DrawFromMemory(ePrimitive primitive, uint32_t primitives, const void* vertices, uint32_t stride)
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

bool cGlDevice::Prepare(bool fromMemory)
{
    DrainDeletes();
    for (const cTexture* t : mTextures)
        if (t && t == mBackBuffer.get())
            NeedBackBufferTexture();
    BindTargets();
    ApplyStates();
    if (!BindProgram())
        return false;
    BindTextures();
    SetupAttributes(fromMemory);
    return true;
}

void cGlDevice::BindTargets()
{
    cTexture* colour = BoundColour();
    if (colour == mBackBuffer.get())
    {
        // The window has no depth or stencil: a draw that tests them in the back buffer needs its texture.
        const bool depth = mDepthTarget && (Want(eRenderState::DepthTest) || Want(eRenderState::StencilTest));
        if (mBackBufferHome == eBackBufferHome::Undecided)
            DecideBackBuffer(!depth && WindowCanHoldBackBuffer());
        else if (mBackBufferHome == eBackBufferHome::Window && depth)
            NeedBackBufferTexture();
    }
    BindFramebuffer(colour == mBackBuffer.get() && mBackBufferHome == eBackBufferHome::Window);
}

void cGlDevice::BindFramebuffer(bool window)
{
    if (window)
    {
        if (mBoundFramebuffer != 0)
        {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            mBoundFramebuffer = 0;
        }
    }
    else
    {
        cTexture* colour = BoundColour();
        const GLuint cn = EnsureTexture(*colour);
        const GLuint dn = mDepthTarget ? EnsureTexture(*mDepthTarget) : 0;
        if (mBoundFramebuffer != mDrawFbo)
        {
            glBindFramebuffer(GL_FRAMEBUFFER, mDrawFbo);
            mBoundFramebuffer = mDrawFbo;
        }
        // A cube target attaches a face, a flat one a mip level.
        const uint32_t face = colour->Faces() == 6 ? uint32_t(mColourFace) : kUnknown - 1 - mColourLevel;
        if (cn != mAttachedColour || face != mAttachedFace)
        {
            const GLenum target =
                colour->Faces() == 6 ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + uint32_t(mColourFace) : GL_TEXTURE_2D;
            const GLint level = colour->Faces() == 6 ? 0 : GLint(mColourLevel);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, cn, level);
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
    }
    if (window != mAppliedWindow)
    {
        // The window is drawn the right way up, so its triangles keep the winding they have on the screen;
        // its viewport and scissor count rows from the bottom.
        glFrontFace(window ? GL_CW : GL_CCW);
        mAppliedWindow = window;
        mAppliedViewport = {kUnknown, kUnknown, kUnknown, kUnknown, -1.0f, -1.0f};
        mAppliedScissor = {-1, -1, -1, -1};
    }
    if (!(mViewport == mAppliedViewport))
    {
        const GLint y =
            window ? GLint(mBackBuffer->Height()) - GLint(mViewport.mY + mViewport.mHeight) : GLint(mViewport.mY);
        glViewport(GLint(mViewport.mX), y, GLsizei(mViewport.mWidth), GLsizei(mViewport.mHeight));
        glDepthRange(mViewport.mMinZ, mViewport.mMaxZ);
        mAppliedViewport = mViewport;
    }
}

void cGlDevice::ApplyStates()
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
        const GLint y = DrawsIntoWindow() ? GLint(mBackBuffer->Height()) - mScissor.mBottom : mScissor.mTop;
        glScissor(mScissor.mLeft, y, std::max(mScissor.Width(), 0), std::max(mScissor.Height(), 0));
        mAppliedScissor = mScissor;
    }
}

bool cGlDevice::BindProgram()
{
    cProgram* vs = mVertexProgram ? static_cast<cProgram*>(mVertexProgram) : &mPassThrough;
    cProgram* ps = mPixelProgram ? static_cast<cProgram*>(mPixelProgram) : &mTextureStages;
    const uint32_t variant = AlphaVariant(Want(eRenderState::AlphaTest) != 0, eCompare(Want(eRenderState::AlphaFunc)));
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
    SendRegisters(l.mVertex, mVertexRegisters);
    SendRegisters(l.mPixel, mPixelRegisters);
    if (l.mScreenFix >= 0)
    {
        // The half pixel puts the edges of pixel-aligned shapes on pixel centres, which the rasteriser gives
        // to the side below the edge. The window's rows run the other way: there the picture moves half a
        // pixel less one step of the rasteriser's sub-pixel grid (a 256th), so that those pixels fall to the
        // same side of the picture as in a target.
        constexpr float kWindowHalfPixel = 1.0f - 2.0f / 256.0f;
        const bool window = DrawsIntoWindow();
        glUniform4f(l.mScreenFix, 1.0f / float(std::max(mViewport.mWidth, 1u)),
                    (window ? kWindowHalfPixel : 1.0f) / float(std::max(mViewport.mHeight, 1u)), 0.0f,
                    window ? -1.0f : 1.0f);
    }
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

sLinked cGlDevice::Link(cProgram& vs, cProgram& ps, uint32_t variant)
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
    l.mVertex = {at("kvVC"), at("kvVI"), at("kvVB"), 0};
    l.mPixel = {at("kvPC"), at("kvPI"), at("kvPB"), 0};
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

void cGlDevice::BindTextures()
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

void cGlDevice::ApplySampler(uint32_t i)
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
        const bool wanted = (min == eFilter::Anisotropic || mag == eFilter::Anisotropic) && !mCaps.mSoftwareRenderer;
        const float amount =
            wanted ? float(std::clamp<uint32_t>(get(eSamplerState::MaxAnisotropy), 1, mCaps.mMaxAnisotropy)) : 1.0f;
        glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, amount);
    }
}

void cGlDevice::SetupAttributes(bool fromMemory)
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

} // namespace Gfx::Gl
