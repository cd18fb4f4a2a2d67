#pragma once
// The live model instances that are updated and flipped once a frame. The list holds no ownership and does
// not grow.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Model
{
class cModelInstanceBase;
}

class cModelInstanceList
{
public:
    static constexpr uint32_t kDefaultCapacity = 512;

    /// Becomes the global list.
    explicit cModelInstanceList(uint32_t capacity = kDefaultCapacity);
    ~cModelInstanceList();
    cModelInstanceList(const cModelInstanceList&) = delete;
    cModelInstanceList& operator=(const cModelInstanceList&) = delete;

    static cModelInstanceList* Get();

    /// False, with a debug line, when the list is full.
    bool Add(Model::cModelInstanceBase* instance);
    /// Removes the first occurrence, keeping the order of the rest.
    void Remove(Model::cModelInstanceBase* instance);
    void Clear() { mInstances.clear(); }
    void ForEachUpdate(float timeStep);
    void ForEachFlip();
    /// Empties the list, releases its storage and stops being the global list.
    void Free();

    size_t Count() const { return mInstances.size(); }

private:
    uint32_t mCapacity;
    std::vector<Model::cModelInstanceBase*> mInstances;
};
