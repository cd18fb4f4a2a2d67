#pragma once
// The steps every drawn film shares: its time line and the cairo canvas a frame is drawn
// on before it becomes the encoder's picture.

#include "art/svg_handle.h"
#include "video/film_encoder.h"
#include "video/logo_film.h"

#include <string>

#include <cairo.h>
#include <librsvg/rsvg.h>

/// 0 below edge0, 1 above edge1, an S-curve between.
double FilmSmooth(double edge0, double edge1, double x);
/// The film's time at the frame, from 0 at its first frame to 1 at its last.
double FilmTime(const sLogoFilm& film, int frame);

/// A frame's canvas, filled with the film's background colour.
struct sFilmCanvas
{
    explicit sFilmCanvas(const sLogoFilm& film);
    ~sFilmCanvas();
    sFilmCanvas(const sFilmCanvas&) = delete;
    sFilmCanvas& operator=(const sFilmCanvas&) = delete;

    /// Paints the SVG into the box at the alpha, over what the canvas holds.
    void PaintSvg(RsvgHandle* svg, const RsvgRectangle& box, double alpha);
    /// Ends the drawing and copies the canvas, which is opaque, into the picture.
    void CopyTo(sPicture& picture);

    cairo_surface_t* mSurface;
    cairo_t* mCairo;
    int mWidth;
    int mHeight;
};
