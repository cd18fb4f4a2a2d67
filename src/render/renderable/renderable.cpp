#include "render/renderable/renderable.h"

#include "render/state/render_state_stack.h"

#include "core/debug_output.h"
#include "storage/files/handles.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace Pigmo2
{
namespace
{
cRenderableFactory* gFactory = nullptr;
std::unique_ptr<cRenderableFactory> gOwnedFactory;

/// Mark, culling off for a double-sided renderable, flush, draw, pop.
template <typename DrawFn>
void DrawWithCulling(uint32_t flags, DrawFn&& draw)
{
    cRenderStateStack* stack = cRenderStateStack::Current();
    if (stack)
    {
        stack->PushMark();
        if (flags & kRenderableDoubleSided)
            stack->SetCullMode(Gfx::eCull::None);
        stack->Flush();
    }
    draw();
    if (stack)
        stack->Pop();
}
} // namespace

bool cRenderableGeom::LoadOld(Loader& loader, cTextureManager*, cMaterialComboManager*,
                              std::span<cVertexData* const> vertexData)
{
    if (loader.Remaining() < 8)
        return false;
    loader.ReadU32();
    mFlags = loader.ReadU32();
    if (!mDrawCall.Load(loader, vertexData) || !ReadRenderableBounds(loader, mBox, mSphere) || loader.Remaining() < 4)
        return false;
    loader.ReadU32();
    return true;
}

void cRenderableGeom::Init(const sRenderableGeomDesc& desc, uint32_t, uint32_t,
                           std::span<cVertexData* const> vertexData)
{
    mFlags = desc.mFlags;
    mDrawCall.SetFromDesc(desc.mDrawCall, vertexData.empty() ? nullptr : vertexData[0]);
    std::copy_n(desc.mBox.mMin, 3, mBox.mMin);
    std::copy_n(desc.mBox.mMax, 3, mBox.mMax);
    mSphere = desc.mSphere;
}

void cRenderableGeom::Draw()
{
    DrawWithCulling(mFlags, [this] { mDrawCall.Draw(); });
}

bool cRenderableGeom2::Load(Loader& loader, cTextureManager*, cMaterialComboManager*,
                            std::span<cGeometry* const> geometry)
{
    if (loader.Remaining() < 8 * 4)
        return false;
    loader.ReadU32();
    const uint32_t index = loader.ReadU32();
    mType = PrimitiveTypeFromFileCode(loader.ReadU32());
    mElements = loader.ReadU32();
    mFirstIndex = loader.ReadU32();
    mExtra = loader.ReadU32();
    const int32_t primitives = PrimitiveCountFromElements(mType, mElements);
    mPrimitives = primitives > 0 ? uint32_t(primitives) : 0;
    mFlags = loader.ReadU32();
    if (index >= geometry.size())
    {
        DebugPrintf("Renderable names geometry %u of %u\n", index, uint32_t(geometry.size()));
        return false;
    }
    mGeometry = geometry[index];
    if (!ReadRenderableBounds(loader, mBox, mSphere) || loader.Remaining() < 4)
        return false;
    loader.ReadU32();
    return true;
}

void cRenderableGeom2::Draw()
{
    if (!mGeometry)
        return;
    DrawWithCulling(mFlags, [this] { mGeometry->Draw(mType, mExtra, mPrimitives, mFirstIndex); });
}

cRenderableFactory::cRenderableFactory()
{
    mEntries.reserve(kCapacity);
    if (!gFactory)
        gFactory = this;
}

cRenderableFactory::~cRenderableFactory()
{
    mEntries.clear();
    if (gFactory == this)
        gFactory = nullptr;
}

cRenderableFactory* cRenderableFactory::Get()
{
    return gFactory;
}

cRenderableFactory& cRenderableFactory::Instance()
{
    if (!gFactory)
        gOwnedFactory = std::make_unique<cRenderableFactory>();
    return *gFactory;
}

std::pair<size_t, bool> cRenderableFactory::Register(const char* name, RenderableCreator creator)
{
    auto it = std::lower_bound(mEntries.begin(), mEntries.end(), name,
                               [](const sEntry& e, const char* key) { return std::strcmp(e.mName, key) < 0; });
    const size_t position = size_t(it - mEntries.begin());
    if (it != mEntries.end() && std::strcmp(it->mName, name) == 0)
        return {position, false};
    if (mEntries.size() >= kCapacity)
    {
        DebugPrintf("Renderable factory full: class '%s' not registered\n", name);
        return {mEntries.size(), false};
    }
    mEntries.insert(it, sEntry{name, creator});
    return {position, true};
}

bool cRenderableFactory::RegisterChecked(const char* name, RenderableCreator creator)
{
    return creator && name && Register(name, creator).second;
}

const cRenderableFactory::sEntry* cRenderableFactory::Find(const char* name) const
{
    auto it = std::lower_bound(mEntries.begin(), mEntries.end(), name,
                               [](const sEntry& e, const char* key) { return std::strcmp(e.mName, key) < 0; });
    return it != mEntries.end() && std::strcmp(it->mName, name) == 0 ? &*it : nullptr;
}

cRenderable* cRenderableFactory::Create(const char* name) const
{
    const sEntry* entry = Find(name);
    return entry && entry->mCreator ? entry->mCreator() : nullptr;
}

} // namespace Pigmo2
