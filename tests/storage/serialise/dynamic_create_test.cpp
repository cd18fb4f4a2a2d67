#include "storage/serialise/dynamic_create.h"

#include "memory_file.h"
#include "storage/serialise/serialise_bin.h"
#include "storage/serialise/serialise_xml.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Pemm;

namespace
{
struct cPart : IDynamicObject
{
    int32_t mValue = 0;
    int32_t mReads = 0;
    const char* ClassName() const override { return "Part"; }
    bool Serialise(cSerialise& s) override
    {
        if (s.IsLoading())
            ++mReads;
        return s.SerialiseInt("Value", mValue, kIntMin, kIntMax);
    }
};

struct cExhaust : cPart
{
    const char* ClassName() const override { return "Exhaust"; }
};

IDynamicObject* MakePart()
{
    return new cPart;
}

IDynamicObject* MakeExhaust()
{
    return new cExhaust;
}

void RegisterClasses()
{
    DynamicCreateManager& manager = DynamicCreateManager::Get();
    manager.Register("Part", "", MakePart, false);
    manager.Register("Exhaust", "Part", MakeExhaust, false);
    manager.Register("Silencer", "Exhaust", MakeExhaust, true);
    manager.Register("AbstractPart", "Part", nullptr, false);
}

/// Two references to one part, then the part itself.
struct sGarage : ISerialisable
{
    ISerialisable* mFirst = nullptr;
    ISerialisable* mSecond = nullptr;
    ISerialisable* mOwned = nullptr;
    ISerialisable* mNone = nullptr;
    bool Serialise(cSerialise& s) override
    {
        s.SerialiseObjectRef("First", mFirst);
        s.SerialiseObjectRef("Second", mSecond);
        s.SerialiseObjectRef("None", mNone);
        if (s.BeginNode("Owned"))
        {
            s.SerialiseDynamicObject(mOwned);
            s.EndNode();
        }
        return true;
    }
};

template <class T>
std::vector<uint8_t> SaveGarage(uint32_t flags, std::string* text = nullptr)
{
    cPart part;
    part.mValue = 42;
    sGarage garage;
    garage.mFirst = garage.mSecond = garage.mOwned = &part;
    cMemoryFile file(Store::kModeWrite, "garage");
    T s(&file, flags, 1.0f);
    EXPECT_TRUE(s.Begin());
    garage.Serialise(s);
    EXPECT_TRUE(s.End());
    if (text)
        *text = file.Text();
    return file.Bytes();
}

template <class T>
void LoadGarage(const std::vector<uint8_t>& bytes, uint32_t flags, sGarage& garage, int32_t& errors)
{
    cMemoryFile file(Store::kModeRead, "garage", bytes);
    T s(&file, flags, 1.0f);
    ASSERT_TRUE(s.Begin());
    garage.Serialise(s);
    s.End();
    errors = s.ErrorCount();
}

/// Saves the garage with flags and loads it back into garage, in the XML or the binary back end.
void RoundTripGarage(bool binary, uint32_t flags, sGarage& garage, int32_t& errors)
{
    if (binary)
        LoadGarage<cSerialiseBIN>(SaveGarage<cSerialiseBIN>(flags), flags, garage, errors);
    else
        LoadGarage<cSerialiseXML>(SaveGarage<cSerialiseXML>(flags), flags, garage, errors);
}
} // namespace

TEST(DynamicCreate, RegistryAliasesAndFallback)
{
    RegisterClasses();
    DynamicCreateManager& manager = DynamicCreateManager::Get();
    EXPECT_FALSE(manager.Register("Part", "", MakePart, false));
    std::unique_ptr<IDynamicObject> exhaust(manager.Create("Exhaust", false, "Exhaust"));
    ASSERT_NE(exhaust, nullptr);
    EXPECT_STREQ(exhaust->ClassName(), "Exhaust");
    EXPECT_TRUE(manager.IsAlias("Silencer"));
    std::unique_ptr<IDynamicObject> silencer(manager.Create("Silencer", false, "Silencer"));
    ASSERT_NE(silencer, nullptr);
    EXPECT_STREQ(silencer->ClassName(), "Exhaust");
    EXPECT_EQ(manager.Create("AbstractPart", false, "AbstractPart"), nullptr);
    std::unique_ptr<IDynamicObject> fallback(manager.Create("AbstractPart", true, "AbstractPart"));
    ASSERT_NE(fallback, nullptr);
    EXPECT_STREQ(fallback->ClassName(), "Part");
    EXPECT_EQ(manager.Create("Wheel", true, "Wheel"), nullptr);
    EXPECT_TRUE(manager.IsKindOf("Exhaust", "Part"));
    EXPECT_FALSE(manager.IsKindOf("Part", "Exhaust"));
}

TEST(DynamicCreate, IdentifiersAreSerialNumbers)
{
    std::string text;
    SaveGarage<cSerialiseXML>(SerialiseFlag::kClassTable, &text);
    EXPECT_EQ(text, "<Root FileVersion=\"1.000000\" First=\"1\" Second=\"1\" None=\"0\">\n"
                    "   <Owned _DYN_CREATE_=\"1\" Value=\"42\"/>\n"
                    "   <DO_NOT_CHANGE>\n"
                    "      <Part ID=\"1\"/>\n"
                    "   </DO_NOT_CHANGE>\n"
                    "</Root>\n");
}

TEST(DynamicCreate, ReferencesShareOneObjectInBothBackEnds)
{
    RegisterClasses();
    for (const bool binary : {false, true})
    {
        // Created at once from the class table.
        const uint32_t flags = SerialiseFlag::kClassTable;
        sGarage garage;
        garage.mNone = &garage;
        int32_t errors = -1;
        RoundTripGarage(binary, flags, garage, errors);
        ASSERT_NE(garage.mFirst, nullptr) << binary;
        EXPECT_EQ(garage.mFirst, garage.mSecond);
        EXPECT_EQ(garage.mFirst, garage.mOwned);
        EXPECT_EQ(garage.mNone, nullptr);
        EXPECT_EQ(static_cast<cPart*>(garage.mFirst)->mValue, 42);
        EXPECT_EQ(errors, 0);
        delete garage.mFirst;
    }
}

TEST(DynamicCreate, ObjectReferencedBeforeItsNodeIsCreatedOnDemand)
{
    RegisterClasses();
    for (const bool binary : {false, true})
    {
        const uint32_t flags = SerialiseFlag::kClassTable | SerialiseFlag::kCreateOnDemand;
        sGarage garage;
        int32_t errors = -1;
        RoundTripGarage(binary, flags, garage, errors);
        ASSERT_NE(garage.mFirst, nullptr) << binary;
        EXPECT_EQ(garage.mFirst, garage.mSecond);
        EXPECT_EQ(garage.mFirst, garage.mOwned);
        cPart* part = static_cast<cPart*>(garage.mFirst);
        EXPECT_EQ(part->mValue, 42) << "read through the bookmark of its node";
        EXPECT_EQ(part->mReads, 1) << "the owning node does not read it again";
        EXPECT_EQ(errors, 1) << "the first reference is reported before it is created";
        delete part;
    }
}

TEST(DynamicCreate, UnregisteredClassInTheTable)
{
    RegisterClasses();
    const std::string text = "<Root FileVersion='1.0' First='7'><DO_NOT_CHANGE><Wheel ID='7'/></DO_NOT_CHANGE></Root>";
    for (const uint32_t extra : {0u, SerialiseFlag::kCreateOnDemand})
    {
        cMemoryFile file(Store::kModeRead, "garage.xml", text);
        cSerialiseXML s(&file, SerialiseFlag::kClassTable | SerialiseFlag::kKeepLog | extra, 1.0f);
        ASSERT_TRUE(s.Begin());
        ISerialisable* first = nullptr;
        EXPECT_FALSE(s.SerialiseObjectRef("First", first));
        EXPECT_EQ(first, nullptr);
        s.End();
        const std::string log = s.GetLog();
        EXPECT_NE(log.find("Class 'Wheel' not registered in DynamicCreateManager - use DECLARE_DYNCREATE") !=
                      std::string::npos,
                  extra != 0)
            << log;
        EXPECT_NE(log.find("Pointer value '0x7' (7) not found in dynamic create map."), std::string::npos);
    }
}
