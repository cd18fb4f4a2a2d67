#include "art/svg_handle.h"

RsvgHandle* LoadSvgHandle(const std::string& svg, std::string& reason)
{
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle)
    {
        reason = std::string("the SVG does not load: ") + (error ? error->message : "unknown fault");
        if (error)
            g_error_free(error);
    }
    return handle;
}

RsvgHandle* LoadSizedSvgHandle(const std::string& svg, double& width, double& height, std::string& reason)
{
    RsvgHandle* handle = LoadSvgHandle(svg, reason);
    if (!handle)
        return nullptr;
    gdouble w = 0.0;
    gdouble h = 0.0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0.0 || h <= 0.0)
    {
        reason = "the SVG needs a width and a height";
        g_object_unref(handle);
        return nullptr;
    }
    width = w;
    height = h;
    return handle;
}
