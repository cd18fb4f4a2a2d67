#pragma once
// A training lesson's film: an animated diagram of the lesson's course, with its title and hints above it.
// A bike rides the course from its first point to its last over the film, and each box lights up as the
// bike reaches it. The film NAME.film gives the logo film's description (see logo_film.h), the lines of
// the credits film (see credits_film.h) and the course, in a square from 0,0 (top left) to 1,1:
//
//     course 0.1 0.8  0.5 0.2  0.9 0.8     the points of the course, in riding order
//     box 2 brake                          a box at the course's third point, its kind shown beside it
//
// It plays under the extras' tune.

#include "video/credits_film.h"

#include <string>
#include <vector>

struct sLessonBox
{
    size_t mPoint = 0; ///< Index into the course
    std::string mLabel;
};

struct sLessonFilm
{
    sCreditsFilm mCredits;
    std::vector<std::pair<double, double>> mCourse;
    std::vector<sLessonBox> mBoxes;
};

bool ParseLessonFilm(const std::string& source, sLessonFilm& film, sFilmError& error);

class cLessonFrames
{
public:
    /// False with a reason when the lines do not load.
    bool Load(const sLessonFilm& film, std::string& reason);
    void Draw(const sLessonFilm& film, int frame, sPicture& picture) const;

    cLessonFrames();
    ~cLessonFrames();

private:
    struct sState;
    std::unique_ptr<sState> mState;
};
