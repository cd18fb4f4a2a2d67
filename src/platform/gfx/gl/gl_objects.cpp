#include "platform/gfx/format_info.h"
#include "platform/gfx/gl/gl_device_impl.h"
#include "platform/gfx/gl/gl_programs.h"

#include <cstdio>

namespace Gfx::Gl
{

bool cGlDevice::CompileNow(cProgram& program, std::string* log)
{
    const GLenum stage = program.Kind() == eResourceKind::VertexProgram ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER;
    return EnsureShader(program, stage, 0, log) != 0;
}

void cGlDevice::ReleaseNative(const cResource& r)
{
    const sNative& n = r.Native();
    const bool program = r.Kind() == eResourceKind::VertexProgram || r.Kind() == eResourceKind::PixelProgram;
    if (!program && (n.mGeneration != mGeneration.load() || !n.mNames[0]))
        return;
    std::lock_guard lock(mDeleteMutex);
    mDeletes.push_back({r.Kind(), n, r.Serial()});
    mHasDeletes.store(true);
}

bool cGlDevice::Renew(sNative& n)
{
    if (n.mGeneration == mGeneration.load())
        return false;
    n.mNames.fill(0);
    n.mGeneration = mGeneration.load();
    n.mFailed = false;
    return true;
}

GLuint cGlDevice::EnsureTexture(cTexture& t)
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
                                 GLint(f.mInternal), GLsizei(t.Width(level)), GLsizei(t.Height(level)), 0, f.mFormat,
                                 f.mType, nullptr);
    }
    else
        glBindTexture(target, n.mNames[0]);
    if (!t.IsTarget())
    {
        for (const cTexture::sPendingLevel& p : t.TakeDirtyLevels())
            UploadLevel(t, f, p.mLevel, p.mFace);
        if (t.OnlyOnDevice())
            t.DropSentCopy();
    }
    return n.mNames[0];
}

void cGlDevice::UploadLevel(const cTexture& t, const sGlFormat& f, uint32_t level, uint32_t face)
{
    const GLenum target =
        t.Desc().mShape == eTextureShape::Cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
    const GLsizei w = GLsizei(t.Width(level)), h = GLsizei(t.Height(level));
    const size_t bytes = FormatLevelBytes(t.Format(), t.Width(level), t.Height(level));
    const uint8_t* bits = t.LevelBits(level, face);
    // A texture whose copy has gone has nothing to send: its object was made anew without a read-back.
    if (!bits)
        return;
    mFramesSinceScratch = 0;
    if (t.HoldsReadBack())
        glTexImage2D(target, GLint(level), GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, bits);
    else if (f.mCompressed)
    {
        glCompressedTexImage2D(target, GLint(level), f.mInternal, w, h, 0, GLsizei(bytes), bits);
        // A software renderer decodes blocks for every texel it filters, on a slow path. Decoded once
        // here by the driver itself, the level holds the very texels it would decode, in the 8-bit layout
        // that its fast filtering path reads, at four or eight times the memory.
        if (mCaps.mSoftwareRenderer)
        {
            const size_t decoded = size_t(w) * size_t(h) * 4;
            if (mDecoded.size() < decoded)
                mDecoded = cZeroedBytes(decoded);
            if (!mDecoded.data())
                return; // no room: the level stays compressed
            glGetTexImage(target, GLint(level), GL_RGBA, GL_UNSIGNED_BYTE, mDecoded.data());
            glTexImage2D(target, GLint(level), GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, mDecoded.data());
        }
    }
    else if (f.mConverted)
    {
        ConvertLevel(t.Format(), bits, bytes, mScratch);
        glTexImage2D(target, GLint(level), GLint(f.mInternal), w, h, 0, f.mFormat, f.mType, mScratch.data());
    }
    else
        glTexImage2D(target, GLint(level), GLint(f.mInternal), w, h, 0, f.mFormat, f.mType, bits);
}

GLuint cGlDevice::EnsureBuffer(cBuffer& b)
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
    // A buffer whose copy has gone has nothing to send: its object was made anew without a read-back.
    if (range.mEnd > range.mBegin && b.Bits())
    {
        glBindBuffer(GL_COPY_WRITE_BUFFER, n.mNames[0]);
        if (range.mOrphan)
            glBufferData(GL_COPY_WRITE_BUFFER, b.Bytes(), nullptr, usage);
        glBufferSubData(GL_COPY_WRITE_BUFFER, range.mBegin, range.mEnd - range.mBegin, b.Bits() + range.mBegin);
    }
    if (b.OnlyOnDevice())
        b.DropSentCopy();
    return n.mNames[0];
}

void cGlDevice::ReadBackDeviceOnlyTexture(cTexture& t)
{
    const sNative& n = t.Native();
    if (!t.OnlyOnDevice() || n.mGeneration != mGeneration.load() || !n.mNames[0] || !t.MakeReadBackLevels())
        return;
    const bool cube = t.Desc().mShape == eTextureShape::Cube;
    glActiveTexture(kScratchUnit);
    glBindTexture(cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, n.mNames[0]);
    for (uint32_t face = 0; face < t.Faces(); ++face)
        for (uint32_t level = 0; level < t.Levels(); ++level)
            if (uint8_t* bits = t.ReadBackBits(level, face))
                glGetTexImage(cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D, GLint(level), GL_RGBA,
                              GL_UNSIGNED_BYTE, bits);
    t.MarkAllDirty();
}

void cGlDevice::ReadBackDeviceOnlyResources()
{
    ForEachResource([this](cResource& r) {
        if (r.Kind() == eResourceKind::Texture)
            ReadBackDeviceOnlyTexture(static_cast<cTexture&>(r));
        if (r.Kind() != eResourceKind::VertexBuffer && r.Kind() != eResourceKind::IndexBuffer)
            return;
        auto& b = static_cast<cBuffer&>(r);
        const sNative& n = b.Native();
        if (!b.OnlyOnDevice() || n.mGeneration != mGeneration.load() || !n.mNames[0])
            return;
        if (uint8_t* bits = b.CopyToRestore())
        {
            glBindBuffer(GL_COPY_READ_BUFFER, n.mNames[0]);
            glGetBufferSubData(GL_COPY_READ_BUFFER, 0, b.Bytes(), bits);
            b.MarkAllDirty();
        }
    });
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
}

GLuint cGlDevice::EnsureShader(cProgram& p, GLenum stage, uint32_t variant, std::string* log)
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

void cGlDevice::ForgetTextureName(GLuint name)
{
    if (mAttachedColour == name)
        mAttachedColour = kUnknown;
    if (mAttachedDepth == name)
        mAttachedDepth = kUnknown;
    for (sUnit& u : mUnits)
        if (u.mName == name)
            u = {};
}

void cGlDevice::DrainDeletes()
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
        case eResourceKind::Query:
            if (current)
            {
                if (mActiveOcclusion == d.mNative.mNames[0])
                {
                    glEndQuery(GL_SAMPLES_PASSED);
                    mActiveOcclusion = 0;
                }
                glDeleteQueries(1, &d.mNative.mNames[0]);
            }
            break;
        case eResourceKind::VertexLayout: break;
        }
    }
}

void cGlDevice::DropProgram(const sPendingDelete& d)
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

} // namespace Gfx::Gl
