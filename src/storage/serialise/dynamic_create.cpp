#include "storage/serialise/dynamic_create.h"

#include "storage/serialise/dynamic_state.h"

namespace Pemm
{
namespace
{
constexpr const char* kClassTableNode = "DO_NOT_CHANGE";
constexpr const char* kHierarchyNode = "_DYN_HIERARCHY_";
constexpr const char* kCreateValue = "_DYN_CREATE_";
constexpr const char* kNotRegistered = "CLASS_NOT_REGISTERED";
constexpr int32_t kMaxDepth = 60;         ///< Below the back ends' own nesting limit
constexpr int32_t kMaxAncestorSteps = 64; ///< Bounds a walk up a hierarchy read from a file

std::unordered_map<const ISerialisable*, uint32_t>& Remap()
{
    static std::unordered_map<const ISerialisable*, uint32_t> table;
    return table;
}
} // namespace

void ClearPointerRemap()
{
    Remap().clear();
}

DynamicCreateManager::DynamicCreateManager() : mNodes(tEntries::kNodeSize), mEntries(kBuckets, mNodes) {}

DynamicCreateManager& DynamicCreateManager::Get()
{
    static DynamicCreateManager manager;
    return manager;
}

bool DynamicCreateManager::Register(const char* className, const char* secondName, tCreateFunction create, bool alias)
{
    const std::string name = className ? className : "";
    sEntry made;
    made.mClassName = name;
    made.mSecondName = secondName ? secondName : "";
    made.mAlias = alias;
    made.mCreate = create;
    auto [inserted, added] = mEntries.InsertEntry(name, made);
    if (!added || !inserted.IsValid())
        return false;
    // Entries stay where they are in the table, so the links between them hold.
    sEntry& entry = inserted.GetValue();
    auto base = mEntries.FindEntry(entry.mSecondName);
    if (base.IsValid() && &base.GetValue() != &entry)
        entry.mBase = &base.GetValue();
    for (auto other = mEntries.FirstEntry(); other.IsValid(); ++other)
        if (!other.GetValue().mBase && &other.GetValue() != &entry && other.GetValue().mSecondName == name)
            other.GetValue().mBase = &entry;
    return true;
}

const DynamicCreateManager::sEntry* DynamicCreateManager::Find(const char* className) const
{
    auto found = mEntries.FindEntry(className ? className : "");
    return found.IsValid() ? &found.GetValue() : nullptr;
}

bool DynamicCreateManager::IsAlias(const char* className) const
{
    const sEntry* entry = Find(className);
    return entry && entry->mAlias;
}

bool DynamicCreateManager::IsKindOf(const char* className, const char* baseName) const
{
    const std::string base = baseName ? baseName : "";
    if (base == (className ? className : ""))
        return true;
    int32_t steps = 0;
    for (const sEntry* entry = Find(className); entry && steps < static_cast<int32_t>(mEntries.Count());
         entry = entry->mBase, ++steps)
        if (entry->mSecondName == base)
            return true;
    return false;
}

IDynamicObject* DynamicCreateManager::Call(const sEntry& entry, const char* name)
{
    mCreating = name ? name : "";
    IDynamicObject* object = entry.mCreate();
    mCreating.clear();
    mAliasName.clear();
    return object;
}

IDynamicObject* DynamicCreateManager::Create(const char* className, bool allowFallback, const char* requestedName)
{
    const sEntry* entry = Find(className);
    if (!entry)
        return nullptr;
    if (entry->mAlias)
    {
        mAliasName = requestedName ? requestedName : "";
        entry = Find(entry->mSecondName.c_str());
        if (!entry)
        {
            mAliasName.clear();
            return nullptr;
        }
    }
    for (uint32_t steps = 0; entry && steps <= mEntries.Count(); ++steps)
    {
        if (entry->mCreate)
            return Call(*entry, entry->mClassName.c_str());
        if (!allowFallback)
            break;
        entry = Find(entry->mSecondName.c_str());
        if (entry && entry->mAlias)
            entry = Find(entry->mSecondName.c_str());
    }
    mAliasName.clear();
    return nullptr;
}

uint32_t cSerialise::SerialOf(const ISerialisable* object)
{
    if (!object)
        return 0;
    if (!mDynamic)
        mDynamic = std::make_unique<sDynamicState>();
    auto known = mDynamic->mSerials.find(object);
    if (known != mDynamic->mSerials.end())
        return known->second;
    uint32_t serial = 0;
    if (HasFlag(SerialiseFlag::kRemapPointers))
    {
        auto remapped = Remap().find(object);
        if (remapped != Remap().end() && !mDynamic->mUsedSerials.count(remapped->second))
            serial = remapped->second;
    }
    if (!serial)
    {
        // Fresh serials keep clear of the identifiers that remapped objects bring with them.
        auto taken = [this](uint32_t id) {
            if (mDynamic->mUsedSerials.count(id))
                return true;
            if (!HasFlag(SerialiseFlag::kRemapPointers))
                return false;
            for (const auto& entry : Remap())
                if (entry.second == id)
                    return true;
            return false;
        };
        while (taken(mDynamic->mNextSerial))
            ++mDynamic->mNextSerial;
        serial = mDynamic->mNextSerial++;
    }
    mDynamic->mUsedSerials.insert(serial);
    mDynamic->mSerials[object] = serial;
    return serial;
}

void cSerialise::PushPointerMap()
{
    if (!mDynamic)
        mDynamic = std::make_unique<sDynamicState>();
    mDynamic->mPointerMaps.push_back(std::make_unique<tPointerMap>(kObjectTableBuckets, 15));
}

void cSerialise::PopPointerMap()
{
    if (mDynamic && !mDynamic->mPointerMaps.empty())
        mDynamic->mPointerMaps.pop_back();
}

ISerialisable* cSerialise::CreateObject(const char* className, uint32_t identifier)
{
    if (!mDynamic)
        mDynamic = std::make_unique<sDynamicState>();
    DynamicCreateManager& manager = DynamicCreateManager::Get();
    const bool hierarchy = HasFlag(SerialiseFlag::kClassHierarchy);
    IDynamicObject* object = manager.Create(className, hierarchy, className);
    if (hierarchy && !object)
    {
        // The class is not known here: make its nearest known ancestor from the file's hierarchy.
        std::string base = className ? className : "";
        for (int32_t step = 0; !object && step < kMaxAncestorSteps; ++step)
        {
            const std::string* link = mDynamic->FindBase(base);
            if (!link || link->empty())
                break;
            base = *link;
            object = manager.Create(base.c_str(), true, className);
        }
        if (object)
            object->mCreatedName = className;
    }
    else if (hierarchy && object && !manager.IsAlias(className) && object->mCreatedName != className)
        object->mCreatedName = className;
    if (!object)
    {
        Message(SerialiseMessage::kMissing, "Class '%s' not registered in DynamicCreateManager - use DECLARE_DYNCREATE",
                className);
        return nullptr;
    }
    if (HasFlag(SerialiseFlag::kRemapPointers))
        Remap()[object] = identifier;
    SetEntry(mDynamic->TopMap(), identifier, static_cast<ISerialisable*>(object));
    return object;
}

bool cSerialise::SerialiseDynamicObject(ISerialisable*& object)
{
    if (!mDynamic)
        mDynamic = std::make_unique<sDynamicState>();
    if (!IsLoading())
    {
        const uint32_t identifier = SerialOf(object);
        IDynamicObject* dynamic = dynamic_cast<IDynamicObject*>(object);
        if (dynamic)
        {
            const std::string className =
                dynamic->mCreatedName.empty() ? std::string(dynamic->ClassName()) : dynamic->mCreatedName;
            if (mDynamic->mClassTable)
                SetEntry(**mDynamic->mClassTable, identifier, className);
            if (mDynamic->mHierarchy)
            {
                std::string name = className;
                DynamicCreateManager& manager = DynamicCreateManager::Get();
                for (int32_t step = 0; step < kMaxAncestorSteps && !name.empty(); ++step)
                {
                    const DynamicCreateManager::sEntry* entry = manager.Find(name.c_str());
                    const std::string base = entry && !entry->mAlias && manager.Find(entry->mSecondName.c_str())
                                                 ? entry->mSecondName
                                                 : std::string();
                    SetEntry(**mDynamic->mHierarchy, name, base);
                    name = base;
                }
            }
        }
        uint32_t id = identifier;
        if (!SerialiseUInt(kCreateValue, id, 0, kUIntMax))
            return false;
        if (object)
            object->Serialise(*this);
        return true;
    }
    uint32_t identifier = 0;
    if (!SerialiseUInt(kCreateValue, identifier, 0, kUIntMax))
        return false;
    if (identifier == 0)
        return true;
    auto& map = mDynamic->TopMap();
    if (HasFlag(SerialiseFlag::kCreateOnDemand))
    {
        auto present = map.FindEntry(identifier);
        if (present.IsValid())
        {
            object = present.GetValue();
            return true;
        }
        const sCreationInfo* info = mDynamic->FindInfo(identifier);
        if (!info)
            return false;
        object = CreateObject(info->mClassName.c_str(), identifier);
    }
    else
    {
        auto present = map.FindEntry(identifier);
        object = present.IsValid() ? present.GetValue() : nullptr;
        if (!object)
            Message(SerialiseMessage::kMissing, "Pointer value '0x%x' (%d) not found in dynamic create map.",
                    identifier, static_cast<int32_t>(identifier));
    }
    if (!object)
        return false;
    object->Serialise(*this);
    return true;
}

bool cSerialise::SerialiseObjectRef(const char* name, ISerialisable*& object)
{
    if (!IsLoading())
    {
        uint32_t identifier = SerialOf(object);
        return SerialiseUInt(name, identifier, 0, kUIntMax);
    }
    uint32_t identifier = 0;
    if (!SerialiseUInt(name, identifier, 0, kUIntMax))
        return false;
    if (identifier == 0)
    {
        object = nullptr;
        return true;
    }
    if (!mDynamic)
        mDynamic = std::make_unique<sDynamicState>();
    auto present = mDynamic->TopMap().FindEntry(identifier);
    if (present.IsValid())
    {
        object = present.GetValue();
        return true;
    }
    Message(SerialiseMessage::kMissing, "Pointer value '0x%x' (%d) not found in dynamic create map.", identifier,
            static_cast<int32_t>(identifier));
    object = nullptr;
    if (!HasFlag(SerialiseFlag::kCreateOnDemand))
        return false;
    const sCreationInfo* info = mDynamic->FindInfo(identifier);
    if (!info)
    {
        Message(SerialiseMessage::kMissing, "Pointer value '0x%x' (%d) not found in dynamic create INFO map.",
                identifier, static_cast<int32_t>(identifier));
        return false;
    }
    if (info->mClassName.empty() || !info->mHasBookmark)
        return false;
    const tBookmark bookmark = info->mBookmark;
    object = CreateObject(info->mClassName.c_str(), identifier);
    if (!object)
        return false;
    VisitBookmark(bookmark, *object);
    return true;
}

namespace
{
/// Visits every node below the current one, remembering where each dynamic object's fields lie.
void PreScan(cSerialise& s, sDynamicState& state, int32_t depth)
{
    if (depth >= kMaxDepth || !s.BeginNode(nullptr))
        return;
    do
    {
        uint32_t identifier = 0;
        if (s.SerialiseUInt(kCreateValue, identifier, 0, kUIntMax) && identifier)
        {
            if (sCreationInfo* info = state.FindInfo(identifier))
            {
                info->mBookmark = s.GetBookmark();
                info->mHasBookmark = true;
            }
        }
        PreScan(s, state, depth + 1);
    } while (s.NextNode(nullptr));
    s.EndNode();
}

void ReadHierarchy(cSerialise& s, sDynamicState& state, const std::string& base, int32_t depth)
{
    if (depth >= kMaxDepth || !s.BeginNode(nullptr, eNodeKind::NamedObject))
        return;
    do
    {
        const char* name = s.NodeName();
        const std::string className = name ? name : "";
        if (!className.empty() && state.mHierarchy && !state.FindBase(className))
            (*state.mHierarchy)->InsertEntry(className, base);
        ReadHierarchy(s, state, className, depth + 1);
    } while (s.NextNode(nullptr));
    s.EndNode();
}

void WriteHierarchy(cSerialise& s, const sDynamicState& state, const std::string& name, int32_t depth)
{
    if (depth >= kMaxDepth || !s.BeginNode(name.c_str(), eNodeKind::NamedObject))
        return;
    if (state.mHierarchy)
        for (auto entry = (*state.mHierarchy)->FirstEntry(); entry.IsValid(); ++entry)
            if (entry.GetValue() == name && entry.GetKey() != name)
                WriteHierarchy(s, state, entry.GetKey(), depth + 1);
    s.EndNode();
}
} // namespace

void cSerialise::StartDynamicCreation()
{
    if (!HasFlag(SerialiseFlag::kClassTable))
        return;
    if (!mDynamic)
        mDynamic = std::make_unique<sDynamicState>();
    sDynamicState& state = *mDynamic;
    if (HasFlag(SerialiseFlag::kClassHierarchy))
    {
        state.mHierarchy = std::make_unique<tHierarchy>(kClassNameBuckets);
        (*state.mHierarchy)->InsertEntry(std::string(), std::string());
    }
    if (!IsLoading())
    {
        state.mClassTable = std::make_unique<tClassTable>(kObjectTableBuckets);
        return;
    }
    if (!BeginNode(kClassTableNode))
        return;
    const int32_t count = CountNodes(nullptr);
    EndNode();
    PushPointerMap();
    if (state.mHierarchy && BeginNode(kHierarchyNode))
    {
        ReadHierarchy(*this, state, std::string(), 0);
        EndNode();
    }
    state.TopMap().ClearEntries();
    const bool onDemand = HasFlag(SerialiseFlag::kCreateOnDemand);
    if (onDemand)
    {
        state.mCreationInfo = std::make_unique<tCreationInfoMap>(kObjectTableBuckets, 10);
        state.mCreationInfo->Reserve(count > 0 ? static_cast<uint32_t>(count) : 0u);
    }
    int32_t created = 0;
    if (count > 0 && BeginNode(kClassTableNode))
    {
        if (BeginNode(nullptr, eNodeKind::NamedObject))
        {
            int32_t seen = 0;
            do
            {
                const char* nodeName = NodeName();
                const std::string className = nodeName ? nodeName : "";
                uint32_t identifier = 0;
                SerialiseUInt("ID", identifier, 0, kUIntMax);
                if (!onDemand)
                {
                    if (CreateObject(className.c_str(), identifier))
                        ++created;
                }
                else
                {
                    const DynamicCreateManager::sEntry* entry = DynamicCreateManager::Get().Find(className.c_str());
                    sCreationInfo info;
                    info.mClassName = entry ? entry->mClassName : kNotRegistered;
                    SetEntry(**state.mCreationInfo, identifier, info);
                }
            } while (++seen < count && NextNode(nullptr));
            EndNode();
        }
        EndNode();
    }
    if (onDemand)
    {
        const uint32_t suppressed = mSuppressed;
        mSuppressed |= SerialiseMessage::kWarning | SerialiseMessage::kMissing;
        // The pre-scan starts from Root: step out to the document and back in.
        PreScanFromCurrent();
        mSuppressed = suppressed;
    }
    if (created == 1)
        Message(SerialiseMessage::kProgress, "1 Object dynamically created");
    else if (created > 1)
        Message(SerialiseMessage::kProgress, "%d Objects dynamically created", created);
}

void cSerialise::PreScanFromCurrent()
{
    uint32_t identifier = 0;
    if (SerialiseUInt(kCreateValue, identifier, 0, kUIntMax) && identifier)
    {
        if (sCreationInfo* info = mDynamic->FindInfo(identifier))
        {
            info->mBookmark = GetBookmark();
            info->mHasBookmark = true;
        }
    }
    PreScan(*this, *mDynamic, 0);
}

void cSerialise::FinishDynamicCreation()
{
    if (!mDynamic)
        return;
    sDynamicState& state = *mDynamic;
    if (HasFlag(SerialiseFlag::kCreateOnDemand))
    {
        state.mCreationInfo.reset();
    }
    if (HasFlag(SerialiseFlag::kClassTable) && IsSaving() && state.mClassTable)
    {
        if (BeginNode(kClassTableNode))
        {
            for (auto entry = (*state.mClassTable)->FirstEntry(); entry.IsValid(); ++entry)
            {
                const uint32_t identifier = entry.GetKey();
                const std::string& className = entry.GetValue();
                if (!BeginNode(className.c_str(), eNodeKind::NamedObject))
                    continue;
                uint32_t id = identifier;
                SerialiseUInt("ID", id, 0, kUIntMax);
                EndNode();
            }
            EndNode();
        }
        state.mClassTable.reset();
        if (state.mHierarchy && BeginNode(kHierarchyNode))
        {
            WriteHierarchy(*this, state, std::string(), 0);
            EndNode();
        }
    }
    if (HasFlag(SerialiseFlag::kClassHierarchy))
    {
        state.mHierarchy.reset();
    }
}
} // namespace Pemm
