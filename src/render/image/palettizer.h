#pragma once
// Reduces the colours of one or more images to a palette of a chosen size: the distinct colours are split
// into clusters by largest error in a perceptual colour space, and the cluster means become the entries.

#include "render/image/colour_tree.h"

#include <cstdint>
#include <memory>
#include <vector>

class Image;
class Palette;

class Palettizer
{
public:
    Palettizer();
    virtual ~Palettizer();
    Palettizer(const Palettizer&) = delete;
    Palettizer& operator=(const Palettizer&) = delete;

    /// Forgets every colour and releases the palette last built.
    virtual void Reset();
    /// Counts every pixel's colour; ignored after a build until Reset.
    virtual void AddImage(Image& image);
    /// A new palette of exactly maxColours entries (the palettizer holds one reference; AddRef to keep it
    /// longer), sorted by Palette::Sort. The flags are the palette's and steer the distance measure.
    virtual Palette* BuildPalette(int32_t maxColours, int32_t flags);

    Palette* GetPalette() const { return mPalette; }

private:
    Palette* mPalette = nullptr;
    std::unique_ptr<cColourTree> mTree;
    std::vector<const cColourTree::sNode*> mLeaves;
    bool mBuilt = false;
};

/// The flags of the last BuildPalette (7 at first).
int32_t PalettizerFlags();
/// The distance between a cluster mean and a leaf colour under the given palette flags.
float PalettizerDistance(const uint8_t* mean, const uint8_t* leaf, int32_t flags);
