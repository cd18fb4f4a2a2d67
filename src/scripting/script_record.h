#pragma once
// Plain records filled from script tables. A record type declares its fields once, as a list of
// descriptors (script key, field type, member); a constructor opens the record's table, the list walks
// itself against it, and the constructor's destructor closes the table again:
//
//     struct sLap { int mCount = 0; float mLength = 0.0f; bool mWet = false; };
//     static PotentialityList<sLap> gLapFields;
//     gLapFields.Add("count", &sLap::mCount).Add("length", &sLap::mLength).Add("wet", &sLap::mWet);
//
//     Scripting::SelfTweakConstructor<sLap> constructor(state, lap, keyObject, "laps/first");
//     gLapFields.Apply(constructor);   // reads the three fields; makes laps/first/count ... as well
//
// A tweakable constructor (one given a prefix) binds a tweak variable to each field it reads. Fields of
// the game's own types are read by a record-specific constructor that overrides Construct.
#include "scripting/lua_state.h"
#include "scripting/value_readers.h"

#include "core/debug_output.h"
#include "tweak/tweak.h"

#include <cstdint>
#include <memory>
#include <type_traits>

namespace Scripting
{

/// Type ids of the descriptor classes: handed out 1, 2, 3 ... on first request, from one counter.
namespace TypeIds
{
inline constexpr int kMaxSlots = 128;
/// Remembers a slot so that Reset can take its id back; false (reported) when the registry is full.
bool Register(int32_t* slot);
int32_t Next();
/// Counter back to 0 and every registered slot back to -1.
void Reset();
} // namespace TypeIds

/// Keeps the tweak variables that constructors bind to record fields; a variable made again for the
/// same field replaces the old one.
void AdoptRecordTweak(const void* field, std::unique_ptr<TweakVariable> variable);
/// Destroys the variables bound to fields within [record, record + size), for records that go away.
void ReleaseRecordTweaks(const void* record, size_t size);
template <class T>
void ReleaseRecordTweaks(const T& record)
{
    ReleaseRecordTweaks(&record, sizeof(T));
}

} // namespace Scripting

template <class T>
class Potentiality
{
public:
    explicit Potentiality(const char* name) : mName(name) {}
    virtual ~Potentiality() = default;
    virtual int32_t TypeId() const = 0;
    const char* mName; ///< The field's script key; a literal, not owned
};

template <class T, class F>
class Concept : public Potentiality<T>
{
public:
    Concept(const char* name, F T::*member) : Potentiality<T>(name), mMember(member) {}
    int32_t TypeId() const override { return StaticTypeId(); }
    static int32_t StaticTypeId()
    {
        if (sTypeId == -1 && Scripting::TypeIds::Register(&sTypeId))
            sTypeId = Scripting::TypeIds::Next();
        return sTypeId;
    }
    F T::*mMember;

private:
    static inline int32_t sTypeId = -1;
};

namespace Scripting
{

/// Fills one record of type T from one script table, reading only.
template <class T>
class SelfConstructor
{
public:
    /// Enters the table under the key object (a key handed to a table walk).
    SelfConstructor(LuaState& state, T& record, LuaObject& key) : mState(state), mRecord(record)
    {
        state.EnterTable(key);
    }
    /// Enters the table under the key in the current table.
    SelfConstructor(LuaState& state, T& record, const ScriptKey& key) : mState(state), mRecord(record)
    {
        state.EnterField(key);
    }
    virtual ~SelfConstructor() { mState.Leave(); }
    SelfConstructor(const SelfConstructor&) = delete;
    SelfConstructor& operator=(const SelfConstructor&) = delete;

    /// The hook for the game's own field types; false: not handled.
    virtual bool Construct(const Potentiality<T>&) { return false; }

    LuaState& GetState() const { return mState; }
    T& Record() const { return mRecord; }

    void Read(const char* name, int T::*member)
    {
        Take(name, [&](LuaObject* o) { mRecord.*member = ReadInt(o); });
    }
    void Read(const char* name, float T::*member)
    {
        Take(name, [&](LuaObject* o) { mRecord.*member = ReadFloat(o); });
    }
    void Read(const char* name, bool T::*member)
    {
        Take(name, [&](LuaObject* o) { mRecord.*member = ReadBool(o); });
    }
    void Read(const char* name, char T::*member)
    {
        Take(name, [&](LuaObject* o) { mRecord.*member = ReadChar(o); });
    }
    void Read(const char* name, unsigned char T::*member)
    {
        Take(name, [&](LuaObject* o) { mRecord.*member = ReadUChar(o); });
    }
    template <size_t N>
    void Read(const char* name, char (T::*member)[N])
    {
        Take(name, [&](LuaObject* o) { TweakText::CopyBounded(mRecord.*member, N, ReadString(o)); });
    }

protected:
    /// Reads the value under name, hands it to store (null for none) and releases it.
    template <class Store>
    void Take(const char* name, Store store)
    {
        LuaObject* object = mState.NewObject(ScriptKey(name));
        store(object);
        ReleaseObject(object);
    }

    LuaState& mState;
    T& mRecord;
};

/// Fills one record and, when given a prefix, binds a tweak variable named prefix + "/" + key to each
/// field it reads.
template <class T>
class SelfTweakConstructor : public SelfConstructor<T>
{
public:
    SelfTweakConstructor(LuaState& state, T& record, LuaObject& key, const char* prefix)
        : SelfConstructor<T>(state, record, key), mTweakable(prefix != nullptr), mPrefix(prefix)
    {
    }
    SelfTweakConstructor(LuaState& state, T& record, const ScriptKey& key, const char* prefix)
        : SelfConstructor<T>(state, record, key), mTweakable(prefix != nullptr), mPrefix(prefix)
    {
    }

    bool IsTweakable() const { return mTweakable; }
    const char* Prefix() const { return mPrefix; }
    /// prefix + "/" + name, kept for the process.
    const char* TweakName(const char* name) const { return TweakVar::KeepName(std::string(mPrefix) + "/" + name); }

    template <class F>
    void Read(const char* name, F T::*member)
    {
        SelfConstructor<T>::Read(name, member);
        if (mTweakable)
            CreateTweak(TweakName(name), member);
    }

    TweakVariable* CreateTweak(const char* tweakName, int T::*member)
    {
        return Adopt(&(this->mRecord.*member), std::make_unique<IntTweakVariable>(tweakName, &(this->mRecord.*member)));
    }
    TweakVariable* CreateTweak(const char* tweakName, float T::*member)
    {
        return Adopt(&(this->mRecord.*member),
                     std::make_unique<FloatTweakVariable>(tweakName, &(this->mRecord.*member)));
    }
    TweakVariable* CreateTweak(const char* tweakName, bool T::*member)
    {
        return Adopt(&(this->mRecord.*member),
                     std::make_unique<BoolTweakVariable>(tweakName, &(this->mRecord.*member)));
    }
    TweakVariable* CreateTweak(const char* tweakName, char T::*member)
    {
        return Adopt(&(this->mRecord.*member),
                     std::make_unique<CharTweakVariable>(tweakName, &(this->mRecord.*member)));
    }
    TweakVariable* CreateTweak(const char* tweakName, unsigned char T::*member)
    {
        return Adopt(&(this->mRecord.*member),
                     std::make_unique<UCharTweakVariable>(tweakName, &(this->mRecord.*member)));
    }
    /// Text fields: the variable edits the field in place and never writes past it; no tree node.
    template <size_t N>
    TweakVariable* CreateTweak(const char* tweakName, char (T::*member)[N])
    {
        char* field = this->mRecord.*member;
        return Adopt(field, std::make_unique<StringTweakVariableWorker>(field, N - 1, tweakName, false));
    }
    /// An enumeration of the game bound to an int-sized field, all values allowed.
    template <class E>
    TweakVariable* CreateEnumTweak(const char* tweakName, E T::*member, TweakEnum::CountFunction count,
                                   TweakEnum::NameFunction names)
    {
        static_assert(sizeof(E) == sizeof(int));
        int* field = reinterpret_cast<int*>(&(this->mRecord.*member));
        return Adopt(field, std::make_unique<EnumTweakVariable<E, int>>(tweakName, field, count, names));
    }

private:
    static TweakVariable* Adopt(const void* field, std::unique_ptr<TweakVariable> variable)
    {
        TweakVariable* raw = variable.get();
        AdoptRecordTweak(field, std::move(variable));
        return raw;
    }

    bool mTweakable;
    const char* mPrefix;
};

} // namespace Scripting

/// The descriptors of record type T, in declaration order: one static list per record type.
template <class T>
class PotentialityList
{
public:
    static constexpr uint32_t kCapacity = 256;

    /// Adds a field of type F under its script key; a descriptor past the capacity is refused.
    template <class F>
    PotentialityList& Add(const char* name, F T::*member)
    {
        if (mCount >= kCapacity)
        {
            DebugPrintf("script records: field list full, \"%s\" is not declared\n", name);
            return *this;
        }
        mSlots[mCount++] = std::make_unique<Concept<T, F>>(name, member);
        return *this;
    }

    /// Empties the list and takes every type id back.
    void Clear()
    {
        for (uint32_t i = 0; i < mCount; ++i)
            mSlots[i].reset();
        mCount = 0;
        Scripting::TypeIds::Reset();
    }

    uint32_t Count() const { return mCount; }
    const Potentiality<T>& At(uint32_t index) const { return *mSlots[index]; }

    /// Reads every field into the constructor's record, in declaration order.
    template <class C>
    void Apply(C& constructor) const
    {
        for (uint32_t i = 0; i < mCount; ++i)
            ApplyOne(*mSlots[i], constructor);
    }

    /// Whether id (a descriptor's TypeId) is the id of fields of type F; never for an unassigned id.
    template <class F>
    static bool IsType(int32_t id)
    {
        return id >= 0 && id == Concept<T, F>::StaticTypeId();
    }

    /// Reads one field: the basic types here, the others through the constructor's Construct.
    template <class C>
    static bool ApplyOne(const Potentiality<T>& descriptor, C& constructor)
    {
        int32_t id = descriptor.TypeId();
        return TryRead<int>(id, descriptor, constructor) || TryRead<float>(id, descriptor, constructor) ||
               TryRead<char[80]>(id, descriptor, constructor) || TryRead<char[1024]>(id, descriptor, constructor) ||
               TryRead<bool>(id, descriptor, constructor) || TryRead<char>(id, descriptor, constructor) ||
               TryRead<unsigned char>(id, descriptor, constructor) || constructor.Construct(descriptor);
    }

private:
    template <class F, class C>
    static bool TryRead(int32_t id, const Potentiality<T>& descriptor, C& constructor)
    {
        if (!IsType<F>(id))
            return false;
        const auto& field = static_cast<const Concept<T, F>&>(descriptor);
        constructor.Read(field.mName, field.mMember);
        return true;
    }

    std::unique_ptr<Potentiality<T>> mSlots[kCapacity];
    uint32_t mCount = 0;
};
