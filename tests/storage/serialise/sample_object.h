#pragma once
// An object with one field of most kinds, shared by the tests of every back end.

#include "storage/serialise/serialise.h"

#include "core/id_name_table.h"
#include "core/maths/box3.h"
#include "core/maths/vector3.h"

#include <cstring>
#include <string>

inline const cIdNameTable& SwitchNames()
{
    static sIdName pairs[] = {{0, "Off"}, {1, "On"}};
    static cIdNameTable table;
    if (!table.Count())
        table.Init(2, pairs, false);
    return table;
}

struct sSampleObject : Pemm::ISerialisable
{
    int32_t mInt = -7;
    uint32_t mUInt = 3000000000u;
    int16_t mShort = -300;
    uint8_t mByte = 200;
    int64_t mWide = -5000000000LL;
    float mFloat = 0.1f;
    double mDouble = 2.5;
    bool mFlag = true;
    int32_t mMode = 1;
    Core::cAllocString mName{"Ashford (main)"};
    float mPos[3] = {1.0f, -2.0f, 3.5f};
    Box3 mBox;
    uint8_t mColour[4] = {0x10, 0x20, 0x30, 0x40};
    Core::cVector<float> mList;

    sSampleObject()
    {
        mBox.Set(-1.0f, 1.0f, -2.0f, 2.0f, -3.0f, 3.0f);
        mList.SetCapacity(4, 0);
        mList.Resize(2, 0.0f);
        mList[0] = 0.5f;
        mList[1] = -0.25f;
    }

    void Scramble()
    {
        mInt = 0;
        mUInt = 0;
        mShort = 0;
        mByte = 0;
        mWide = 0;
        mFloat = 0;
        mDouble = 0;
        mFlag = false;
        mMode = 0;
        mName.Set("");
        mPos[0] = mPos[1] = mPos[2] = 0;
        mBox.Set(0, 0, 0, 0, 0, 0);
        std::memset(mColour, 0, sizeof(mColour));
        mList.Resize(0);
    }

    bool Serialise(Pemm::cSerialise& s) override
    {
        using namespace Pemm;
        bool ok = s.SerialiseInt("Int", mInt, kIntMin, kIntMax);
        ok &= s.SerialiseUInt("UInt", mUInt, 0, kUIntMax);
        ok &= s.SerialiseShort("Short", mShort, -32768, 32767);
        ok &= s.SerialiseUChar("Byte", mByte, 0, 255);
        ok &= s.SerialiseInt64("Wide", mWide, INT64_MIN, INT64_MAX);
        ok &= s.SerialiseFloat("Float", mFloat, -kFloatMax, kFloatMax);
        ok &= s.SerialiseDouble("Double", mDouble, -1e300, 1e300);
        ok &= s.SerialiseBool("Flag", mFlag);
        ok &= s.SerialiseEnum("Mode", mMode, &SwitchNames());
        ok &= s.SerialiseString("Name", mName);
        ok &= s.SerialiseVector3("Pos", mPos, -100.0f, 100.0f);
        ok &= s.SerialiseBox("Box (outer)", mBox, -kFloatMax, kFloatMax);
        ok &= s.SerialiseColourBytes("Colour", mColour, 0, 255);
        ok &= s.SerialiseFloatList("List", mList, -1.0f, 1.0f);
        return ok;
    }

    bool operator==(const sSampleObject& o) const
    {
        return mInt == o.mInt && mUInt == o.mUInt && mShort == o.mShort && mByte == o.mByte && mWide == o.mWide &&
               mFloat == o.mFloat && mDouble == o.mDouble && mFlag == o.mFlag && mMode == o.mMode &&
               std::string(mName.CStr()) == o.mName.CStr() && mPos[0] == o.mPos[0] && mPos[1] == o.mPos[1] &&
               mPos[2] == o.mPos[2] && mBox.mMin.x == o.mBox.mMin.x && mBox.mMax.z == o.mBox.mMax.z &&
               std::memcmp(mColour, o.mColour, 4) == 0 && mList.Count() == o.mList.Count() &&
               (mList.Count() < 2 || (mList[0] == o.mList[0] && mList[1] == o.mList[1]));
    }
};
