#pragma once
// Scene managers keep the objects of one kind of drawing. Once a frame and view they cull them into a visible
// table; the draw adds the visible objects to their buckets, see-through ones last and farthest first. The
// tables are double-buffered: culling writes the update half while the draw reads the half culled before.

#include "render/scene/scene_object.h"

#include "core/intrusive_list.h"
#include "core/maths/box3.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Scene
{

/// Cull flags.
enum eCullFlags : uint32_t
{
    kCullSortFirst = 1,   ///< Sort by distance (the first routine)
    kCullSortSecond = 2,  ///< Sort by distance (the second routine), when the first is off
    kCullDeferApart = 4,  ///< Keep deferred objects apart and add them after the others
    kCullScreenRects = 8, ///< Compute screen rectangles
};

struct cVisibilityFilter
{
    bool mApply = false;                 ///< False: only the area test applies
    int32_t mMinimumArea = -1;           ///< Square pixels; negative means no area test
    std::span<const uint32_t> mSections; ///< Bit n of word n / 32 for section n; empty for no section test
    int32_t mExtra[4] = {};              ///< Kept for the race draw; not read here
};

/// The object's box projected by the view, in back-buffer pixels with y growing downwards.
Box3 ComputeScreenRect(const cSceneObject& object, Pigmo2::cView& view);

class cSceneManager
{
public:
    virtual ~cSceneManager() = default;
    virtual void Add(cSceneObject* object) = 0;
    /// The object that followed it, or null.
    virtual cSceneObject* Remove(cSceneObject* object) = 0;
    virtual void ObjectMoved(cSceneObject* object) = 0;
    virtual const char* GetName() const = 0;
    virtual void Cull(uint32_t viewIndex, Pigmo2::cView& view, uint32_t flags) = 0;
    virtual void AddVisible(uint32_t viewIndex, Pigmo2::cView& view, uint32_t pass,
                            const cVisibilityFilter* filter) = 0;
    virtual void AddUnculled() {}
    virtual void CullAndAddAll(Pigmo2::cView& view, uint32_t pass) = 0;
    virtual void DeleteAllObjects() {}
    virtual void Flip() = 0;
    /// False when index is not one of view 0's visible objects.
    virtual bool GetScreenRect(Pigmo2::cView&, uint32_t, Box3&) { return false; }
    virtual void MarkVisibleSections(uint32_t, std::span<uint32_t>) {}
    virtual uint32_t SubmitCount() const { return 0; }
};

class cSceneManagerBasic : public cSceneManager
{
public:
    static constexpr uint32_t kViews = 4;
    static constexpr uint32_t kVisibleCapacity = 5000;
    static constexpr uint32_t kDeferredCapacity = 3000;

    /// The name text is not copied.
    explicit cSceneManagerBasic(const char* name);
    ~cSceneManagerBasic() override;

    void Add(cSceneObject* object) override;
    cSceneObject* Remove(cSceneObject* object) override;
    void ObjectMoved(cSceneObject*) override {}
    const char* GetName() const override { return mName; }
    void Cull(uint32_t viewIndex, Pigmo2::cView& view, uint32_t flags) override;
    void AddVisible(uint32_t viewIndex, Pigmo2::cView& view, uint32_t pass, const cVisibilityFilter* filter) override;
    void AddUnculled() override;
    void CullAndAddAll(Pigmo2::cView& view, uint32_t pass) override;
    /// Deletes every object; the buffer index stays.
    void DeleteAllObjects() override;
    void Flip() override { mBufferIndex ^= 1; }
    bool GetScreenRect(Pigmo2::cView& view, uint32_t index, Box3& rect) override;
    void MarkVisibleSections(uint32_t viewIndex, std::span<uint32_t> bits) override;
    uint32_t SubmitCount() const override { return mSubmitCount; }

    const Core::cIntrusiveList<cSceneObject>& Objects() const { return mObjects; }
    uint32_t BufferIndex() const { return mBufferIndex; }
    /// The visible objects of a view that the draw reads (draw half) or culling wrote (update half).
    std::span<cSceneObject* const> Visible(uint32_t viewIndex, bool drawHalf) const;

protected:
    void CountSubmission() { ++mSubmitCount; }

private:
    bool CheckView(uint32_t viewIndex) const;
    cSceneObject** Table(uint32_t viewIndex, uint32_t half)
    {
        return &mTables[(viewIndex * 2 + half) * kVisibleCapacity];
    }

    const char* mName;
    uint32_t mSubmitCount = 1;
    uint32_t mBufferIndex = 0;
    Core::cIntrusiveList<cSceneObject> mObjects;
    // The tables are allocated once at their most and left uncleared: only the first mCounts entries of a
    // table are ever read, so the pages past what a scene fills are never touched.
    std::unique_ptr<cSceneObject*[]> mTables; ///< (view, half) tables of kVisibleCapacity
    std::array<uint32_t, kViews * 2> mCounts{};
    std::unique_ptr<cSceneObject*[]> mScratch;  ///< Deferred objects of one cull, mScratchCount of them
    std::unique_ptr<cSceneObject*[]> mDeferred; ///< Deferred objects of one draw, mDeferredCount of them
    uint32_t mScratchCount = 0;
    uint32_t mDeferredCount = 0;
};

class cSceneManagerShadowCaster : public cSceneManagerBasic
{
public:
    using cSceneManagerBasic::cSceneManagerBasic;

    /// AddToBuckets of every object, enabled or not.
    virtual void AddAll(Pigmo2::cView& view, uint32_t pass);
};

} // namespace Scene
