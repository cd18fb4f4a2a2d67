#include "render/image/colour_tree.h"

#include <cstdlib>
#include <cstring>

bool cColourTree::sNode::Holds(const uint8_t* c) const
{
    for (int k = 0; k < 4; ++k)
        if (c[k] < mMin[k] || c[k] > mMax[k])
            return false;
    return true;
}

void cColourTree::Add(const uint8_t* rgba)
{
    sNode* node = mRoot.get();
    for (;;)
    {
        ++node->mCount;
        if (!node->IsLeaf())
        {
            node = node->mChild[0]->Holds(rgba) ? node->mChild[0].get() : node->mChild[1].get();
            continue;
        }
        if (!node->mHasColour)
        {
            std::memcpy(node->mColour, rgba, 4);
            node->mHasColour = true;
            return;
        }
        if (std::memcmp(node->mColour, rgba, 4) == 0)
            return;
        // Split on the channel where the two colours differ most, ties going to alpha, blue, green, red.
        int channel = 3, widest = -1;
        for (int k = 3; k >= 0; --k)
        {
            const int d = std::abs(int(node->mColour[k]) - int(rgba[k]));
            if (d > widest)
            {
                widest = d;
                channel = k;
            }
        }
        const int split = (int(node->mColour[channel]) + int(rgba[channel])) / 2;
        for (int i = 0; i < 2; ++i)
        {
            node->mChild[i] = std::make_unique<sNode>();
            std::memcpy(node->mChild[i]->mMin, node->mMin, 4);
            std::memcpy(node->mChild[i]->mMax, node->mMax, 4);
        }
        node->mChild[0]->mMax[channel] = uint8_t(split);
        node->mChild[1]->mMin[channel] = uint8_t(split + 1);
        const int oldSide = node->mChild[0]->Holds(node->mColour) ? 0 : 1;
        sNode& old = *node->mChild[oldSide];
        sNode& added = *node->mChild[1 - oldSide];
        std::memcpy(old.mColour, node->mColour, 4);
        old.mHasColour = true;
        old.mCount = node->mCount - 1;
        std::memcpy(added.mColour, rgba, 4);
        added.mHasColour = true;
        added.mCount = 1;
        node->mHasColour = false;
        return;
    }
}

std::vector<const cColourTree::sNode*> cColourTree::Leaves() const
{
    std::vector<const sNode*> leaves, stack{mRoot.get()};
    while (!stack.empty())
    {
        const sNode* node = stack.back();
        stack.pop_back();
        if (node->IsLeaf())
        {
            if (node->mHasColour)
                leaves.push_back(node);
            continue;
        }
        stack.push_back(node->mChild[1].get());
        stack.push_back(node->mChild[0].get());
    }
    return leaves;
}
