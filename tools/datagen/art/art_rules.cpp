#include "art/art_rules.h"

#include "frame/build_context.h"
#include "frontend/text/font_writer.h"
#include "render/image/texture_type.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

namespace
{

struct sArtPicture
{
    const char* name;
    uint32_t size; ///< Square, a power of two
};

constexpr sArtPicture kPictures[] = {
    {"speedo_dial", 256},
    {"speedo_needle", 256},
    {"light_off", 64},
    {"light_red", 64},
    {"light_green", 64},
    {"overlay_alpha_helmet", 64},
    {"track_achievement", 64},
    {"HUD_Menu_GreyBkg_Left_01", 32},
    {"HUD_Menu_GreyBkg_Spacer_01", 32},
    {"HUD_Menu_GreyBkg_Center_01", 32},
    {"HUD_Menu_GreyBkg_Spacer_02", 32},
    {"HUD_Menu_GreyBkg_Right_01", 32},
    {"HUD_Menu_BlackBkg_Left_01", 32},
    {"HUD_Menu_BlackBkg_Spacer_01", 32},
    {"HUD_Menu_BlackBkg_Center_01", 32},
    {"HUD_Menu_BlackBkg_Spacer_02", 32},
    {"HUD_Menu_BlackBkg_Right_01", 32},
};

/// A sheet of equal square cells, row by row from the top left, written as a texture page.
struct sArtPage
{
    const char* name;
    uint32_t size;  ///< The sheet is square, a power of two
    uint32_t cell;  ///< Texels
    uint32_t cells; ///< How many cells the page holds
};

constexpr sArtPage kPages[] = {
    {"arrows", 512, 64, 41},
    {"replay_rider", 64, 64, 1},
};

void Put(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

} // namespace

std::vector<uint32_t> RenderSvgPixels(const std::string& svg, uint32_t width, uint32_t height, std::string& reason)
{
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle)
    {
        reason = std::string("the SVG does not load: ") + (error ? error->message : "unknown fault");
        if (error)
            g_error_free(error);
        return {};
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height));
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0.0, 0.0, double(width), double(height)};
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, nullptr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    std::vector<uint32_t> out;
    if (!drawn)
        reason = "the SVG does not draw";
    else
    {
        out.reserve(size_t(width) * height);
        const uint8_t* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
            {
                // Cairo keeps colour premultiplied by alpha; the game's textures are not.
                const uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * uint32_t(stride) + x * 4);
                const uint32_t a = p >> 24;
                auto un = [a](uint32_t c) { return a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0; };
                out.push_back(a << 24 | un((p >> 16) & 255) << 16 | un((p >> 8) & 255) << 8 | un(p & 255));
            }
    }
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return out;
}

std::vector<uint8_t> RenderSvgTexture(const std::string& svg, uint32_t width, uint32_t height, std::string& reason)
{
    const std::vector<uint32_t> pixels = RenderSvgPixels(svg, width, height, reason);
    std::vector<uint8_t> out;
    if (pixels.empty())
        return out;
    // The legacy texture stream: flags, type, one level, width, height, then 0xAARRGGBB texels.
    Put(out, 0, 2);
    Put(out, uint32_t(eTextureType::RGBA32), 1);
    Put(out, 1, 1);
    Put(out, width, 2);
    Put(out, height, 2);
    for (uint32_t p : pixels)
        Put(out, p, 4);
    return out;
}

std::vector<uint8_t> RenderSvgPage(const std::string& svg, uint32_t size, uint32_t cell, uint32_t cells,
                                   std::string& reason)
{
    sFontPage page;
    page.width = page.height = size;
    page.argb = RenderSvgPixels(svg, size, size, reason);
    if (page.argb.empty() || cell == 0 || cell > size)
    {
        if (reason.empty())
            reason = "the cells do not fit the sheet";
        return {};
    }
    const uint32_t perRow = size / cell;
    if (cells > perRow * perRow)
    {
        reason = "more cells than the sheet holds";
        return {};
    }
    const float s = float(size);
    for (uint32_t i = 0; i < cells; ++i)
    {
        FontGlyph g;
        g.uLeft = float((i % perRow) * cell) / s;
        g.vTop = float((i / perRow) * cell) / s;
        g.uRight = g.uLeft + float(cell) / s;
        g.vBottom = g.vTop + float(cell) / s;
        page.glyphs.push_back(g);
    }
    return WriteFontFile(page);
}

sArchiveMember SvgTextureMember(const std::string& source, std::string name, uint32_t width, uint32_t height)
{
    sArchiveMember member;
    member.mName = std::move(name);
    member.mInputs = {source};
    member.mMake = [source, width, height](cBuildContext& context, std::vector<uint8_t>& bytes) {
        const std::string* svg = context.Read(source);
        if (!svg)
            return false;
        std::string reason;
        bytes = RenderSvgTexture(*svg, width, height, reason);
        if (bytes.empty())
        {
            context.Fault(source, 0, reason);
            return false;
        }
        return true;
    };
    return member;
}

void AddArtRules(cArchivePlan& archives)
{
    for (const sArtPicture& picture : kPictures)
    {
        archives.Add("overlays.ark", SvgTextureMember(std::string("art/overlays/") + picture.name + ".svg",
                                                      std::string(picture.name) + ".tex", picture.size, picture.size));
    }
    for (const sArtPage& page : kPages)
    {
        const std::string source = std::string("art/overlays/") + page.name + ".svg";
        sArchiveMember member;
        member.mName = std::string(page.name) + ".tpage";
        member.mInputs = {source};
        const sArtPage p = page;
        member.mMake = [source, p](cBuildContext& context, std::vector<uint8_t>& bytes) {
            const std::string* svg = context.Read(source);
            if (!svg)
                return false;
            std::string reason;
            bytes = RenderSvgPage(*svg, p.size, p.cell, p.cells, reason);
            if (bytes.empty())
            {
                context.Fault(source, 0, reason);
                return false;
            }
            return true;
        };
        archives.Add("overlays.ark", member);
    }
}
