#include "video/lesson_film.h"

#include "video/film_canvas.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace
{

constexpr double kTextShare = 0.34; ///< Of the picture's height, the lines at the top
constexpr double kMargin = 0.06;    ///< Of the picture's height, around the diagram
constexpr double kBoxSide = 0.045;  ///< Of the picture's height
constexpr double kWidthShare = 0.8; ///< Of the picture's width, the diagram's
constexpr double kRideStart = 0.08; ///< Of the film, when the bike sets off
constexpr double kRideEnd = 0.9;    ///< and when it is home

bool ReadCourse(std::istringstream& words, sLessonFilm& film)
{
    for (double x = 0.0, y = 0.0; words >> x;)
    {
        if (!(words >> y) || x < 0.0 || x > 1.0 || y < 0.0 || y > 1.0)
            return false;
        film.mCourse.emplace_back(x, y);
    }
    return film.mCourse.size() >= 2;
}

/// Where along the course a share of its length lies.
std::pair<double, double> AlongCourse(const std::vector<std::pair<double, double>>& course, double share)
{
    double total = 0.0;
    for (size_t i = 1; i < course.size(); ++i)
        total += std::hypot(course[i].first - course[i - 1].first, course[i].second - course[i - 1].second);
    double left = std::clamp(share, 0.0, 1.0) * total;
    for (size_t i = 1; i < course.size(); ++i)
    {
        const double length =
            std::hypot(course[i].first - course[i - 1].first, course[i].second - course[i - 1].second);
        if (left <= length && length > 0.0)
        {
            const double f = left / length;
            return {course[i - 1].first + (course[i].first - course[i - 1].first) * f,
                    course[i - 1].second + (course[i].second - course[i - 1].second) * f};
        }
        left -= length;
    }
    return course.back();
}

/// The share of the course's length at which its point lies.
double ShareAt(const std::vector<std::pair<double, double>>& course, size_t point)
{
    double total = 0.0, upTo = 0.0;
    for (size_t i = 1; i < course.size(); ++i)
    {
        total += std::hypot(course[i].first - course[i - 1].first, course[i].second - course[i - 1].second);
        if (i == point)
            upTo = total;
    }
    return total > 0.0 ? upTo / total : 0.0;
}

} // namespace

bool ParseLessonFilm(const std::string& source, sLessonFilm& film, sFilmError& error)
{
    film = sLessonFilm{};
    // The course's lines are taken out, each left as a comment so that the rest keeps its line numbers.
    std::istringstream in(source);
    std::ostringstream rest;
    int number = 0;
    for (std::string line; std::getline(in, line);)
    {
        ++number;
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "course")
        {
            if (!ReadCourse(words, film))
            {
                error = {number, "a course is two or more points between 0 and 1"};
                return false;
            }
        }
        else if (key == "box")
        {
            sLessonBox box;
            if (!(words >> box.mPoint >> box.mLabel))
            {
                error = {number, "a box is a point of the course and a kind"};
                return false;
            }
            film.mBoxes.push_back(box);
        }
        else
        {
            rest << line << '\n';
            continue;
        }
        rest << "#\n";
    }
    if (!ParseCreditsFilm(rest.str(), film.mCredits, error))
        return false;
    if (film.mCourse.empty())
    {
        error = {0, "the lesson film has no course"};
        return false;
    }
    for (const sLessonBox& box : film.mBoxes)
        if (box.mPoint >= film.mCourse.size())
        {
            error = {0, "a box lies beyond the course's last point"};
            return false;
        }
    return true;
}

struct cLessonFrames::sState
{
    RsvgHandle* mLines = nullptr;
    double mLinesHeight = 0.0;
};

cLessonFrames::cLessonFrames() : mState(std::make_unique<sState>()) {}

cLessonFrames::~cLessonFrames()
{
    if (mState->mLines)
        g_object_unref(mState->mLines);
}

bool cLessonFrames::Load(const sLessonFilm& film, std::string& reason)
{
    mState->mLines = LoadSvgHandle(CreditsRollSvg(film.mCredits.mLines, mState->mLinesHeight), reason);
    return mState->mLines != nullptr;
}

void cLessonFrames::Draw(const sLessonFilm& lesson, int frame, sPicture& picture) const
{
    const sLogoFilm& film = lesson.mCredits.mFilm;
    const double w = film.mWidth, h = film.mHeight;
    sFilmCanvas canvas(film);
    cairo_t* cr = canvas.mCairo;
    const double t = FilmTime(film, frame);
    const double fade = FilmSmooth(0.0, 0.06, t) * (1.0 - FilmSmooth(0.95, 1.0, t));

    // The lines across the top, scaled to fit their share of the height.
    const double textHeight = h * kTextShare;
    const double scale = std::min(w / 640.0, textHeight / std::max(mState->mLinesHeight, 1.0));
    const double textWidth = 640.0 * scale;
    canvas.PaintSvg(mState->mLines, {(w - textWidth) / 2.0, h * 0.02, textWidth, mState->mLinesHeight * scale}, fade);

    // The diagram: the course's square stretched across the picture below the lines.
    const double across = w * kWidthShare, down = h - textHeight - 2.0 * h * kMargin;
    const double left = (w - across) / 2.0, top = textHeight + h * kMargin;
    auto at = [&](const std::pair<double, double>& p) {
        return std::pair{left + p.first * across, top + p.second * down};
    };
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const auto& [width, grey] : {std::pair{h * 0.05, 0.35}, std::pair{h * 0.005, 0.9}})
    {
        for (size_t i = 0; i < lesson.mCourse.size(); ++i)
        {
            const auto [x, y] = at(lesson.mCourse[i]);
            i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
        }
        cairo_set_source_rgba(cr, grey, grey, grey, fade);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    }

    const double ride = FilmSmooth(kRideStart, kRideEnd, t);
    const double box = h * kBoxSide;
    cairo_select_font_face(cr, "Roboto Condensed", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, box * 1.1);
    for (const sLessonBox& b : lesson.mBoxes)
    {
        const auto [x, y] = at(lesson.mCourse[b.mPoint]);
        // A box the bike has reached turns from amber to green.
        const bool reached = ride >= ShareAt(lesson.mCourse, b.mPoint);
        cairo_set_source_rgba(cr, reached ? 0.3 : 1.0, reached ? 0.85 : 0.72, reached ? 0.35 : 0.2, fade);
        cairo_set_line_width(cr, box * 0.18);
        cairo_rectangle(cr, x - box / 2.0, y - box / 2.0, box, box);
        cairo_stroke(cr);
        cairo_move_to(cr, x + box * 0.8, y - box * 0.6);
        cairo_show_text(cr, b.mLabel.c_str());
    }

    const auto [bx, by] = at(AlongCourse(lesson.mCourse, ride));
    cairo_set_source_rgba(cr, 1.0, 0.82, 0.24, fade);
    cairo_arc(cr, bx, by, box * 0.45, 0.0, 2.0 * M_PI);
    cairo_fill(cr);
    canvas.CopyTo(picture);
}
