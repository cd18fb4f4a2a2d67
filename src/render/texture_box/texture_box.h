#pragma once
// Named regions of a texture, read from ".bed" files: rectangles, polygons and single points in texture
// coordinates, each with its size on a 640 x 480 screen and an optional anchor taken from another box.
// Groups are shared by name through a reference-counted manager.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Pigmo
{

enum class eTextureBoxKind : int32_t
{
    Rectangle = 0, ///< Four points forming an axis-aligned rectangle
    Polygon = 1,
    Point = 2,
};

struct sTextureBoxPoint
{
    float x = 0.0f, y = 0.0f; ///< Texture coordinates, 0 to 1
};

struct TextureBox
{
    std::string mName;
    eTextureBoxKind mKind = eTextureBoxKind::Point;
    std::vector<sTextureBoxPoint> mPoints;
    float mWidth = 0.0f;   ///< Texture pixels / 320: twice its share of a 640-wide screen
    float mHeight = 0.0f;  ///< Texture pixels / 240
    float mAnchorX = 0.0f; ///< The anchor box's first point in this box's own -1..1 coordinates, y up
    float mAnchorY = 0.0f;
    int32_t mAnchorIndex = -1;
};

class cTextureBoxGroup
{
public:
    /// Reads "<name>.bed"; false when the file is missing, damaged or holds no boxes.
    bool Load(std::string_view name);
    /// The file's bytes; false (with a debug line naming source) when they are damaged or hold no boxes.
    bool Parse(std::span<const uint8_t> bytes, const char* source);

    uint32_t Count() const { return uint32_t(mBoxes.size()); }
    const TextureBox& Box(uint32_t i) const { return mBoxes[i]; }
    /// The first box of that name, or null.
    const TextureBox* Find(std::string_view name) const;
    uint32_t TextureWidth() const { return mTextureWidth; }
    uint32_t TextureHeight() const { return mTextureHeight; }

private:
    std::vector<TextureBox> mBoxes;
    uint32_t mTextureWidth = 0;
    uint32_t mTextureHeight = 0;
};

/// Groups by the file name without its folders; each held while it has references.
class cTextureBoxResourceManager
{
public:
    /// Becomes the manager that Instance answers.
    cTextureBoxResourceManager();
    ~cTextureBoxResourceManager();
    cTextureBoxResourceManager(const cTextureBoxResourceManager&) = delete;
    cTextureBoxResourceManager& operator=(const cTextureBoxResourceManager&) = delete;
    static cTextureBoxResourceManager* Instance();

    /// A new reference to the group of that name, loaded on first use; null when its file is missing or
    /// holds no boxes.
    cTextureBoxGroup* Get(std::string_view name);
    /// Drops one reference; the last one deletes the group. -1 for a group the manager does not hold.
    int32_t Release(const cTextureBoxGroup* group);
    /// References held on a group, 0 for one the manager does not hold.
    int32_t References(const cTextureBoxGroup* group) const;

private:
    struct sEntry
    {
        std::unique_ptr<cTextureBoxGroup> mGroup;
        int32_t mReferences = 0;
        std::string mId;
    };
    std::vector<sEntry> mEntries;
};

} // namespace Pigmo
