#include "platform/gfx/gl/display_probe.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace Platform
{

namespace
{

sDisplayMode ModeOf(const SDL_DisplayMode& mode)
{
    sDisplayMode out;
    out.mWidth = mode.w;
    out.mHeight = mode.h;
    out.mRefreshRate = mode.refresh_rate;
    const int bits = int(SDL_BITSPERPIXEL(mode.format));
    out.mColourBits = bits >= 24 ? 24 : bits;
    out.mAlphaBits = SDL_ISPIXELFORMAT_ALPHA(mode.format) ? (bits == 16 ? 1 : 8) : 0;
    if (bits == 16 && out.mAlphaBits)
        out.mColourBits = 15;
    return out;
}

} // namespace

std::vector<sDisplayDesc> ListDisplays()
{
    std::vector<sDisplayDesc> displays;
    const int count = SDL_GetNumVideoDisplays();
    for (int d = 0; d < count; ++d)
    {
        sDisplayDesc desc;
        const char* name = SDL_GetDisplayName(d);
        desc.mName = name ? name : "";
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(d, &mode) == 0)
            desc.mDesktop = ModeOf(mode);
        const int modes = SDL_GetNumDisplayModes(d);
        for (int m = 0; m < modes; ++m)
            if (SDL_GetDisplayMode(d, m, &mode) == 0)
                desc.mModes.push_back(ModeOf(mode));
        displays.push_back(desc);
    }
    return displays;
}

bool ProbeGl(int display, sGlCaps& caps)
{
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* window =
        SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED_DISPLAY(display), SDL_WINDOWPOS_UNDEFINED_DISPLAY(display), 16, 16,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window)
        return false;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
    {
        SDL_DestroyWindow(window);
        return false;
    }
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    caps.mRenderer = renderer ? renderer : "";
    glGetIntegerv(GL_MAX_SAMPLES, &caps.mMaxSamples);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &caps.mMaxTextureSize);
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &caps.mTextureUnits);
    caps.mMaxAnisotropy = 1.0f;
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
        epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &caps.mMaxAnisotropy);
    caps.mSwapOnRetrace = SDL_GL_SetSwapInterval(1) == 0;
    caps.mSwapImmediate = SDL_GL_SetSwapInterval(0) == 0;
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    return true;
}

} // namespace Platform
