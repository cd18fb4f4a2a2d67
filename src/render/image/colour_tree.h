#pragma once
// A four-channel k-d tree of distinct colours with how often each was added: the palette builder's count
// of an image's colours. One leaf per distinct colour, so its size follows the colours, not the pixels.

#include <cstdint>
#include <memory>
#include <vector>

class cColourTree
{
public:
    struct sNode
    {
        uint8_t mMin[4] = {0, 0, 0, 0}; ///< Box, red, green, blue, alpha
        uint8_t mMax[4] = {255, 255, 255, 255};
        std::unique_ptr<sNode> mChild[2];
        uint8_t mColour[4] = {0, 0, 0, 0};
        int32_t mCount = 0; ///< Leaf: adds of its colour; inner node: adds through it
        bool mHasColour = false;

        bool IsLeaf() const { return mChild[0] == nullptr; }
        bool Holds(const uint8_t* c) const;
    };

    cColourTree() : mRoot(std::make_unique<sNode>()) {}

    void Add(const uint8_t* rgba);
    /// The leaves that hold a colour, depth first, first child before second.
    std::vector<const sNode*> Leaves() const;
    const sNode& Root() const { return *mRoot; }

private:
    std::unique_ptr<sNode> mRoot;
};
