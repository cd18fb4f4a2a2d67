#pragma once
// The reading of the game's own field types, shared by the record-specific constructors: each lists the
// types it handles, in its order, in Construct.
#include "scripting/records/game_types.h"
#include "scripting/script_record.h"

namespace Scripting
{

template <class T>
class cGameRecordConstructor : public SelfTweakConstructor<T>
{
public:
    using SelfTweakConstructor<T>::SelfTweakConstructor;

protected:
    /// Reads the descriptor when its field is of type F; false otherwise.
    template <class F>
    bool ReadGame(const Potentiality<T>& descriptor)
    {
        if (!PotentialityList<T>::template IsType<F>(descriptor.TypeId()))
            return false;
        const auto& typed = static_cast<const Concept<T, F>&>(descriptor);
        LuaObject* object = this->GetState().NewObject(ScriptKey(typed.mName));
        this->Record().*typed.mMember = ReadValue<F>(object);
        ReleaseObject(object);
        if constexpr (!std::is_same_v<F, Spaghetto>)
            if (this->IsTweakable())
                MakeTweak(this->TweakName(typed.mName), typed.mMember);
        return true;
    }

private:
    template <class F>
    static F ReadValue(const LuaObject* object)
    {
        if constexpr (std::is_same_v<F, Spaghetto>)
            return ReadSpaghetto(object);
        else if constexpr (std::is_same_v<F, Weather>)
            return static_cast<Weather>(ReadEnumByName(object, {"sunny", "cloudy", "rainy"}));
        else if constexpr (std::is_same_v<F, GameType>)
            return static_cast<GameType>(ReadEnumByName(object, GameTypeCount(), GameTypeName));
        else if constexpr (std::is_same_v<F, QualifyType>)
            return static_cast<QualifyType>(ReadEnumByName(object, QualifyTypeCount(), QualifyTypeName));
        else if constexpr (std::is_same_v<F, Championship>)
            return static_cast<Championship>(ReadEnumByName(object, ChampionshipCount(), ChampionshipName));
        else if constexpr (std::is_same_v<F, Country>)
        {
            const sIndexedType& table = IndexedType(eIndexedType::Country);
            return static_cast<Country>(table.mCount ? ReadEnumByName(object, table.mCount(), table.mName) : 0);
        }
        else
            return F{Find(Kind<F>(), object)};
    }

    template <class F>
    static constexpr eIndexedType Kind()
    {
        if constexpr (std::is_same_v<F, Team>)
            return eIndexedType::Team;
        else if constexpr (std::is_same_v<F, BikeModel>)
            return eIndexedType::BikeModel;
        else
            return eIndexedType::BikeCategory;
    }

    // A key of 80 characters or more, or one the game data does not know, gives 0.
    static int32_t Find(eIndexedType type, const LuaObject* object)
    {
        size_t length = 0;
        const char* text = object ? object->ToString(&length) : "";
        const sIndexedType& table = IndexedType(type);
        return length < 80 && table.mFind ? table.mFind(text) : 0;
    }

    template <class F>
    void MakeTweak(const char* name, F T::*member)
    {
        if constexpr (std::is_same_v<F, Weather>)
            this->CreateEnumTweak(name, member, WeatherCount, WeatherName);
        else if constexpr (std::is_same_v<F, GameType>)
            this->CreateEnumTweak(name, member, GameTypeCount, GameTypeName);
        else if constexpr (std::is_same_v<F, QualifyType>)
            this->CreateEnumTweak(name, member, QualifyTypeCount, QualifyTypeName);
        else if constexpr (std::is_same_v<F, Championship>)
            this->CreateEnumTweak(name, member, ChampionshipCount, ChampionshipName);
        else if constexpr (std::is_same_v<F, Country>)
            MakeIndexedTweak(name, member, eIndexedType::Country);
        else
            MakeIndexedTweak(name, member, Kind<F>());
    }

    template <class F>
    void MakeIndexedTweak(const char* name, F T::*member, eIndexedType type)
    {
        const sIndexedType& table = IndexedType(type);
        if (table.mCount && table.mName)
            this->CreateEnumTweak(name, member, table.mCount, table.mName);
    }
};

} // namespace Scripting
