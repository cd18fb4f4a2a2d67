#pragma once
// The credits film: the makers' lines rolling up over the game's logo, which glows faintly behind them,
// under a tune of its own. The film NAME.film gives the logo film's description (see logo_film.h) and the
// lines of the roll, in order:
//
//     heading Design            a title line, larger and in the accent colour
//     line The Korvan team      a line of the roll
//     gap                       an empty line
//
// The roll starts below the picture and has left it at the film's end.

#include "video/film_encoder.h"
#include "video/logo_film.h"

#include <memory>
#include <string>
#include <vector>

struct sCreditLine
{
    bool mHeading = false;
    std::string mText; ///< Empty for a gap
};

struct sCreditsFilm
{
    sLogoFilm mFilm;
    std::vector<sCreditLine> mLines;
};

bool ParseCreditsFilm(const std::string& source, sCreditsFilm& film, sFilmError& error);

/// The lines as one SVG 640 pixels wide, a line under the other, centred; height takes its height.
std::string CreditsRollSvg(const std::vector<sCreditLine>& lines, double& height);

class cCreditsFrames
{
public:
    /// False with a reason when the logo's SVG or the roll does not load.
    bool Load(const std::string& logoSvg, const sCreditsFilm& film, std::string& reason);
    void Draw(const sCreditsFilm& film, int frame, sPicture& picture) const;

    cCreditsFrames();
    ~cCreditsFrames();

private:
    struct sState;
    std::unique_ptr<sState> mState;
};
