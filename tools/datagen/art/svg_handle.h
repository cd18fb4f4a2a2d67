#pragma once
// SVG pictures as librsvg handles, for the builder's drawn art and films.

#include <string>

#include <librsvg/rsvg.h>

/// The SVG as a handle, or null with a reason.
RsvgHandle* LoadSvgHandle(const std::string& svg, std::string& reason);
/// The same, for an SVG that must give its own size in pixels (width and height receive it).
RsvgHandle* LoadSizedSvgHandle(const std::string& svg, double& width, double& height, std::string& reason);
