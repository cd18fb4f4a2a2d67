#include "art/art_rules.h"

#include "art/svg_handle.h"
#include "frame/build_context.h"
#include "frontend/text/font_writer.h"
#include "render/image/texture_type.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

namespace
{

// The HUD's own pictures; the replay panel's and the button icons have tables of their own.
constexpr sSvgPicture kPictures[] = {
    {"speedo_dial", "speedo_dial.tex", 256, 256},
    {"light_off", "light_off.tex", 64, 64},
    {"light_red", "light_red.tex", 64, 64},
    {"light_green", "light_green.tex", 64, 64},
    {"overlay_alpha_helmet", "overlay_alpha_helmet.tex", 64, 64},
    {"track_achievement", "track_achievement.tex", 64, 64},
    {"HUD_Menu_GreyBkg_Left_01", "HUD_Menu_GreyBkg_Left_01.tex", 32, 32},
    {"HUD_Menu_GreyBkg_Spacer_01", "HUD_Menu_GreyBkg_Spacer_01.tex", 32, 32},
    {"HUD_Menu_GreyBkg_Center_01", "HUD_Menu_GreyBkg_Center_01.tex", 32, 32},
    {"HUD_Menu_GreyBkg_Spacer_02", "HUD_Menu_GreyBkg_Spacer_02.tex", 32, 32},
    {"HUD_Menu_GreyBkg_Right_01", "HUD_Menu_GreyBkg_Right_01.tex", 32, 32},
    {"HUD_Menu_BlackBkg_Left_01", "HUD_Menu_BlackBkg_Left_01.tex", 32, 32},
    {"HUD_Menu_BlackBkg_Spacer_01", "HUD_Menu_BlackBkg_Spacer_01.tex", 32, 32},
    {"HUD_Menu_BlackBkg_Center_01", "HUD_Menu_BlackBkg_Center_01.tex", 32, 32},
    {"HUD_Menu_BlackBkg_Spacer_02", "HUD_Menu_BlackBkg_Spacer_02.tex", 32, 32},
    {"HUD_Menu_BlackBkg_Right_01", "HUD_Menu_BlackBkg_Right_01.tex", 32, 32},
    // The large speedometer: digits, gears, rev lights, units and the rev plate.
    {"speedo_speed_0", "speedo_speed_0.tex", 128, 128},
    {"speedo_speed_1", "speedo_speed_1.tex", 128, 128},
    {"speedo_speed_2", "speedo_speed_2.tex", 128, 128},
    {"speedo_speed_3", "speedo_speed_3.tex", 128, 128},
    {"speedo_speed_4", "speedo_speed_4.tex", 128, 128},
    {"speedo_speed_5", "speedo_speed_5.tex", 128, 128},
    {"speedo_speed_6", "speedo_speed_6.tex", 128, 128},
    {"speedo_speed_7", "speedo_speed_7.tex", 128, 128},
    {"speedo_speed_8", "speedo_speed_8.tex", 128, 128},
    {"speedo_speed_9", "speedo_speed_9.tex", 128, 128},
    {"speedo_gears_neutral", "speedo_gears_neutral.tex", 128, 128},
    {"speedo_gears_1st", "speedo_gears_1st.tex", 128, 128},
    {"speedo_gears_2nd", "speedo_gears_2nd.tex", 128, 128},
    {"speedo_gears_3rd", "speedo_gears_3rd.tex", 128, 128},
    {"speedo_gears_4th", "speedo_gears_4th.tex", 128, 128},
    {"speedo_gears_5th", "speedo_gears_5th.tex", 128, 128},
    {"speedo_gears_6th", "speedo_gears_6th.tex", 128, 128},
    {"speedo_revs_1", "speedo_revs_1.tex", 256, 64},
    {"speedo_revs_2", "speedo_revs_2.tex", 256, 64},
    {"speedo_revs_3", "speedo_revs_3.tex", 256, 64},
    {"speedo_revs_4", "speedo_revs_4.tex", 256, 64},
    {"speedo_revs_5", "speedo_revs_5.tex", 256, 64},
    {"speedo_revs_6", "speedo_revs_6.tex", 256, 64},
    {"speedo_revs_7", "speedo_revs_7.tex", 256, 64},
    {"speedo_revs_8", "speedo_revs_8.tex", 256, 64},
    {"speedo_revs_9", "speedo_revs_9.tex", 256, 64},
    {"speedo_kmh", "speedo_kmh.tex", 128, 64},
    {"speedo_mph", "speedo_mph.tex", 128, 64},
    {"speedo_speed_bar", "speedo_speed_bar.tex", 256, 128},
    {"speedo_background", "speedo_background.tex", 256, 128},
    {"speedo_backplate", "speedo_backplate.tex", 256, 128},
    {"speedo_edge", "speedo_edge.tex", 64, 64},
    {"countdown_01", "countdown_01.tex", 256, 256},
    {"countdown_02", "countdown_02.tex", 256, 256},
    // Countdown digits, the last-lap banner, the penalty and rider-gap panels, the map's rider dot, the
    // start lamps' halo, the telemetry key and the label bubble.
    {"countdown_03", "countdown_03.tex", 256, 256},
    {"countdown_04", "countdown_04.tex", 256, 256},
    {"countdown_05", "countdown_05.tex", 256, 256},
    {"countdown_06", "countdown_06.tex", 256, 256},
    {"countdown_07", "countdown_07.tex", 256, 256},
    {"countdown_08", "countdown_08.tex", 256, 256},
    {"countdown_09", "countdown_09.tex", 256, 256},
    {"countdown_10", "countdown_10.tex", 256, 256},
    {"hud_last_lap_left", "HUD_LastLap_Bkg_Left_01.tex", 64, 64},
    {"hud_last_lap_centre", "HUD_LastLap_Bkg_Center_01.tex", 64, 64},
    {"hud_last_lap_spacer", "HUD_LastLap_SpacerBkg_02.tex", 32, 64},
    {"hud_last_lap_centre_light", "HUD_LastLap_CenterBkg_02.tex", 64, 64},
    {"hud_last_lap_flag", "HUD_LastLap_Bkg_Flag_01.tex", 64, 64},
    {"hud_last_lap_right", "HUD_LastLap_Bkg_Right_01.tex", 64, 64},
    {"overlay_chequer", "overlay_chequer.tex", 128, 128},
    {"hud_penalty_left", "HUD_PenaltyTime_Bkg_Left_01.tex", 64, 64},
    {"hud_penalty_spacer", "HUD_PenaltyTime_Bkg_Spacer_02.tex", 32, 64},
    {"hud_penalty_right", "HUD_PenaltyTime_Bkg_Right_01.tex", 64, 64},
    {"hud_bottom_left_panel", "HUD_BottomLeft_Bkg_01.tex", 256, 64},
    {"hud_bottom_left_name", "HUD_BottomLeft_TxtBkg_01.tex", 256, 32},
    {"map_bike", "map_bike.tex", 32, 32},
    {"halo", "halo.tex", 64, 64},
    {"telemetry_key_inner", "telemetry_key_inner.tex", 32, 32},
    {"telemetry_key_outer", "telemetry_key_outer.tex", 32, 32},
    {"overlay_ellipse", "overlay_ellipse.tex", 128, 64},
};

constexpr sSvgPage kPages[] = {
    {"arrows", "arrows.tpage", 512, 512, 64, 41},
    {"speedo", "speedo.tpage", 256, 256, 128, 4},
};

void Put(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

} // namespace

std::vector<uint32_t> RenderSvgPixels(const std::string& svg, uint32_t width, uint32_t height, std::string& reason)
{
    RsvgHandle* handle = LoadSvgHandle(svg, reason);
    if (!handle)
        return {};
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

std::vector<uint8_t> RenderSvgPage(const std::string& svg, uint32_t width, uint32_t height, uint32_t cell,
                                   uint32_t cells, std::string& reason)
{
    sFontPage page;
    page.width = width;
    page.height = height;
    page.argb = RenderSvgPixels(svg, width, height, reason);
    if (page.argb.empty() || cell == 0 || cell > width || cell > height)
    {
        if (reason.empty())
            reason = "the cells do not fit the sheet";
        return {};
    }
    const uint32_t perRow = width / cell;
    if (cells > perRow * (height / cell))
    {
        reason = "more cells than the sheet holds";
        return {};
    }
    const float w = float(width), h = float(height);
    for (uint32_t i = 0; i < cells; ++i)
    {
        FontGlyph g;
        g.uLeft = float((i % perRow) * cell) / w;
        g.vTop = float((i / perRow) * cell) / h;
        g.uRight = g.uLeft + float(cell) / w;
        g.vBottom = g.vTop + float(cell) / h;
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

void AddSvgPictures(cArchivePlan& archives, const std::string& archive, const std::string& folder,
                    std::span<const sSvgPicture> pictures)
{
    for (const sSvgPicture& picture : pictures)
        archives.Add(archive, SvgTextureMember(folder + "/" + picture.source + ".svg", picture.entry, picture.width,
                                               picture.height));
}

void AddSvgPages(cArchivePlan& archives, const std::string& archive, const std::string& folder,
                 std::span<const sSvgPage> pages)
{
    for (const sSvgPage& page : pages)
    {
        const std::string source = folder + "/" + page.source + ".svg";
        sArchiveMember member;
        member.mName = page.entry;
        member.mInputs = {source};
        const sSvgPage p = page;
        member.mMake = [source, p](cBuildContext& context, std::vector<uint8_t>& bytes) {
            const std::string* svg = context.Read(source);
            if (!svg)
                return false;
            std::string reason;
            bytes = RenderSvgPage(*svg, p.width, p.height, p.cell, p.cells, reason);
            if (bytes.empty())
            {
                context.Fault(source, 0, reason);
                return false;
            }
            return true;
        };
        archives.Add(archive, member);
    }
}

void AddArtRules(cArchivePlan& archives)
{
    AddSvgPictures(archives, "overlays.ark", "art/overlays", kPictures);
    AddSvgPages(archives, "overlays.ark", "art/overlays", kPages);
}
