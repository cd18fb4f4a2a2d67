#include "art/art_rules.h"

#include "frame/build_context.h"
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
    {"speedo_dial", 256}, {"speedo_needle", 256}, {"light_off", 64}, {"light_red", 64}, {"light_green", 64},
};

void Put(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

} // namespace

std::vector<uint8_t> RenderSvgTexture(const std::string& svg, uint32_t width, uint32_t height, std::string& reason)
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
    std::vector<uint8_t> out;
    if (!drawn)
        reason = "the SVG does not draw";
    else
    {
        // The legacy texture stream: flags, type, one level, width, height, then 0xAARRGGBB texels.
        Put(out, 0, 2);
        Put(out, uint32_t(eTextureType::RGBA32), 1);
        Put(out, 1, 1);
        Put(out, width, 2);
        Put(out, height, 2);
        const uint8_t* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
            {
                // Cairo keeps colour premultiplied by alpha; the game's textures are not.
                const uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * uint32_t(stride) + x * 4);
                const uint32_t a = p >> 24;
                auto un = [a](uint32_t c) { return a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0; };
                Put(out, a << 24 | un((p >> 16) & 255) << 16 | un((p >> 8) & 255) << 8 | un(p & 255), 4);
            }
    }
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return out;
}

void AddArtRules(cArchivePlan& archives)
{
    for (const sArtPicture& picture : kPictures)
    {
        const std::string source = std::string("art/overlays/") + picture.name + ".svg";
        sArchiveMember member;
        member.mName = std::string(picture.name) + ".tex";
        member.mInputs = {source};
        const uint32_t size = picture.size;
        member.mMake = [source, size](cBuildContext& context, std::vector<uint8_t>& bytes) {
            const std::string* svg = context.Read(source);
            if (!svg)
                return false;
            std::string reason;
            bytes = RenderSvgTexture(*svg, size, size, reason);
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
