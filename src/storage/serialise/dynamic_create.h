#pragma once
// Creation of objects by class name while loading. A program registers a create function per class;
// files that hold shared or polymorphic objects store each one once with its class name, and
// references to it by its serial number.

#include "storage/serialise/serialise.h"

#include "core/heap/alloc_policy.h"
#include "storage/tables/hash_table.h"
#include "storage/tables/node_pool.h"

#include <string>

namespace Pemm
{
/// An object that can be made by class name.
class IDynamicObject : public ISerialisable
{
public:
    virtual const char* ClassName() const = 0;

    /// The class name the object was created as, when that differs from its own (a class the program
    /// does not know, made as its nearest known ancestor).
    std::string mCreatedName;
};

using tCreateFunction = IDynamicObject* (*)();

class DynamicCreateManager
{
public:
    struct sEntry
    {
        std::string mClassName;
        std::string mSecondName; ///< The base class, or for an alias the class it stands for
        bool mAlias = false;
        tCreateFunction mCreate = nullptr; ///< None for a class that cannot be made by itself
        sEntry* mBase = nullptr;
    };

    static constexpr uint32_t kBuckets = 97;
    using tNodes = Core::cPolicyNodes<Core::cAllocGlobalHeap<1>>;
    using tEntries = Core::cHashTable<std::string, sEntry, tNodes>;

    DynamicCreateManager();
    static DynamicCreateManager& Get();

    /// False when the class is registered already.
    bool Register(const char* className, const char* secondName, tCreateFunction create, bool alias);
    IDynamicObject* Create(const char* className, bool allowFallback, const char* requestedName);
    bool IsAlias(const char* className) const;
    const sEntry* Find(const char* className) const;
    /// True when the names are equal or base is reached from the class through its base links.
    bool IsKindOf(const char* className, const char* baseName) const;

    /// While a create function runs: the name the object is made under, and the alias it was reached by.
    const char* NameUnderCreation() const { return mCreating.c_str(); }
    const char* AliasName() const { return mAliasName.c_str(); }

private:
    IDynamicObject* Call(const sEntry& entry, const char* name);

    tNodes mNodes;
    tEntries mEntries;
    std::string mCreating;
    std::string mAliasName;
};

/// Objects that were loaded keep the identifiers they were loaded with when saved again with
/// SerialiseFlag::kRemapPointers. Cleared by the program when the objects go.
void ClearPointerRemap();
} // namespace Pemm
