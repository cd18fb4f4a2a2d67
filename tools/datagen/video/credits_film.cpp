#include "video/credits_film.h"

#include "video/film_canvas.h"

#include <algorithm>
#include <cmath>
#include <sstream>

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

} // namespace

std::string CreditsRollSvg(const std::vector<sCreditLine>& lines, double& height)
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
    mState->mLogo = LoadSizedSvgHandle(logoSvg, mState->mLogoWidth, mState->mLogoHeight, reason);
    if (!mState->mLogo)
    {
        reason = "the logo: " + reason;
        return false;
    }
    mState->mRoll = LoadSvgHandle(CreditsRollSvg(film.mLines, mState->mRollHeight), reason);
    return mState->mRoll != nullptr;
}

void cCreditsFrames::Draw(const sCreditsFilm& credits, int frame, sPicture& picture) const
{
    const sLogoFilm& film = credits.mFilm;
    const int w = film.mWidth;
    const int h = film.mHeight;
    sFilmCanvas canvas(film);

    const double t = FilmTime(film, frame);
    const double fade = FilmSmooth(0.0, 0.1, t) * (1.0 - FilmSmooth(0.92, 1.0, t));

    // The logo across most of the picture's width, centred, behind the roll.
    const double fit = std::min(w * 0.85 / mState->mLogoWidth, h * 0.6 / mState->mLogoHeight);
    const double lw = mState->mLogoWidth * fit;
    const double lh = mState->mLogoHeight * fit;
    canvas.PaintSvg(mState->mLogo, {(w - lw) / 2.0, (h - lh) / 2.0, lw, lh}, kLogoAlpha * fade);

    // The roll, scaled to the picture's width, rises from below the picture until it has left at the top.
    const double scale = w / kRollWidth;
    const double rollHeight = mState->mRollHeight * scale;
    const double top = h - t * (h + rollHeight);
    canvas.PaintSvg(mState->mRoll, {0.0, top, static_cast<double>(w), rollHeight}, fade);
    canvas.CopyTo(picture);
}
