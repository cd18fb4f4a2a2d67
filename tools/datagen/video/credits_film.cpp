#include "video/credits_film.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <cairo.h>
#include <librsvg/rsvg.h>

namespace
{

constexpr double kLineHeight = 34.0; ///< Roll pixels a line takes at the roll's own width
constexpr double kRollWidth = 640.0; ///< The roll is laid out at this width and scaled to the picture
constexpr double kLogoAlpha = 0.45;  ///< How strongly the logo shows behind the roll
constexpr const char* kAccent = "#ffd23c";

std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text)
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    return out;
}

/// The roll as one SVG, a line under the other, centred.
std::string RollSvg(const std::vector<sCreditLine>& lines, double& height)
{
    height = kLineHeight * static_cast<double>(std::max<size_t>(lines.size(), 1));
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kRollWidth << "\" height=\"" << height << "\">";
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const sCreditLine& line = lines[i];
        if (line.mText.empty())
            continue;
        const double baseline = kLineHeight * (static_cast<double>(i) + 0.75);
        svg << "<text x=\"" << kRollWidth / 2 << "\" y=\"" << baseline
            << "\" text-anchor=\"middle\" font-family=\"Roboto Condensed\" font-size=\"" << (line.mHeading ? 26 : 22)
            << "\" fill=\"" << (line.mHeading ? kAccent : "#ffffff") << "\">" << Escaped(line.mText) << "</text>";
    }
    svg << "</svg>";
    return svg.str();
}

RsvgHandle* LoadSvg(const std::string& text, std::string& reason)
{
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &error);
    if (!handle)
    {
        reason = std::string("the SVG does not load: ") + (error ? error->message : "unknown fault");
        if (error)
            g_error_free(error);
    }
    return handle;
}

double Smooth(double edge0, double edge1, double x)
{
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

} // namespace

bool ParseCreditsFilm(const std::string& source, sCreditsFilm& film, sFilmError& error)
{
    film = sCreditsFilm{};
    // The roll's lines are taken out, each left as a comment so that the description's faults keep their
    // line numbers.
    std::istringstream in(source);
    std::ostringstream description;
    for (std::string line; std::getline(in, line);)
    {
        const size_t first = line.find_first_not_of(" \t");
        const std::string rest = first == std::string::npos ? std::string() : line.substr(first);
        auto textAfter = [&rest](size_t length) {
            const size_t start = rest.find_first_not_of(" \t", length);
            return start == std::string::npos ? std::string() : rest.substr(start);
        };
        if (rest == "gap")
            film.mLines.push_back({false, ""});
        else if (rest.rfind("heading ", 0) == 0)
            film.mLines.push_back({true, textAfter(8)});
        else if (rest.rfind("line ", 0) == 0)
            film.mLines.push_back({false, textAfter(5)});
        else
        {
            description << line << '\n';
            continue;
        }
        description << "#\n";
    }
    if (!ParseLogoFilm(description.str(), film.mFilm, error))
        return false;
    if (film.mLines.empty())
    {
        error = {0, "the credits film has no lines"};
        return false;
    }
    return true;
}

struct cCreditsFrames::sState
{
    RsvgHandle* mLogo = nullptr;
    RsvgHandle* mRoll = nullptr;
    double mLogoWidth = 0.0;
    double mLogoHeight = 0.0;
    double mRollHeight = 0.0;
};

cCreditsFrames::cCreditsFrames() : mState(std::make_unique<sState>()) {}

cCreditsFrames::~cCreditsFrames()
{
    if (mState->mLogo)
        g_object_unref(mState->mLogo);
    if (mState->mRoll)
        g_object_unref(mState->mRoll);
}

bool cCreditsFrames::Load(const std::string& logoSvg, const sCreditsFilm& film, std::string& reason)
{
    mState->mLogo = LoadSvg(logoSvg, reason);
    if (!mState->mLogo)
        return false;
    gdouble width = 0.0;
    gdouble height = 0.0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(mState->mLogo, &width, &height) || width <= 0.0 || height <= 0.0)
    {
        reason = "the logo's SVG needs a width and a height";
        return false;
    }
    mState->mLogoWidth = width;
    mState->mLogoHeight = height;
    mState->mRoll = LoadSvg(RollSvg(film.mLines, mState->mRollHeight), reason);
    return mState->mRoll != nullptr;
}

void cCreditsFrames::Draw(const sCreditsFilm& credits, int frame, sPicture& picture) const
{
    const sLogoFilm& film = credits.mFilm;
    const int w = film.mWidth;
    const int h = film.mHeight;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, ((film.mBackground >> 16) & 255) / 255.0, ((film.mBackground >> 8) & 255) / 255.0,
                         (film.mBackground & 255) / 255.0);
    cairo_paint(cr);

    const double t = static_cast<double>(frame) / std::max(1, static_cast<int>(film.mSeconds * film.mFps) - 1);
    const double fade = Smooth(0.0, 0.1, t) * (1.0 - Smooth(0.92, 1.0, t));

    // The logo across most of the picture's width, centred, behind the roll.
    const double fit = std::min(w * 0.85 / mState->mLogoWidth, h * 0.6 / mState->mLogoHeight);
    const double lw = mState->mLogoWidth * fit;
    const double lh = mState->mLogoHeight * fit;
    const RsvgRectangle logoBox{(w - lw) / 2.0, (h - lh) / 2.0, lw, lh};
    cairo_push_group(cr);
    rsvg_handle_render_document(mState->mLogo, cr, &logoBox, nullptr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, kLogoAlpha * fade);

    // The roll, scaled to the picture's width, rises from below the picture until it has left at the top.
    const double scale = w / kRollWidth;
    const double rollHeight = mState->mRollHeight * scale;
    const double top = h - t * (h + rollHeight);
    const RsvgRectangle rollBox{0.0, top, static_cast<double>(w), rollHeight};
    cairo_push_group(cr);
    rsvg_handle_render_document(mState->mRoll, cr, &rollBox, nullptr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, fade);
    cairo_destroy(cr);
    cairo_surface_flush(surface);

    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Opaque, so the premultiplied channels are the colour itself.
            const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride + 4 * x);
            uint8_t* rgb = &picture.mRgb[(static_cast<size_t>(y) * w + x) * 3];
            rgb[0] = static_cast<uint8_t>(pixel >> 16);
            rgb[1] = static_cast<uint8_t>(pixel >> 8);
            rgb[2] = static_cast<uint8_t>(pixel);
        }
    cairo_surface_destroy(surface);
}
