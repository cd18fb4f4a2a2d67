#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bit_set.h"
#include "core/crc.h"
#include "core/event_manager.h"
#include "core/id_name_table.h"
#include "core/intrusive_list.h"
#include "core/name_map.h"
#include "core/path_normaliser.h"
#include "core/simple_memory_manager.h"
#include "core/singleton.h"
#include "core/string_pool.h"
#include "core/vector.h"

TEST(Crc, PublishedCheckValues)
{
    const char* check = "123456789";
    EXPECT_EQ(~Crc32("abc", 3, 0xFFFFFFFFu), 0x352441C2u);
    EXPECT_EQ(~Crc32(check, 9, 0xFFFFFFFFu), 0xCBF43926u);
    // Without the final inversion: the variant that keys names.
    EXPECT_EQ(Crc32(check, 9, 0xFFFFFFFFu), 0x340BC6D9u);
    EXPECT_EQ(Crc16(check, 9, 0x0000), 0x31C3);
    EXPECT_EQ(Crc16(check, 9, 0xFFFF), 0x29B1);
    EXPECT_EQ(Crc32Lower("Tracks\\ASHFORD", 0xFFFFFFFFu), Crc32Lower("tracks\\ashford", 0xFFFFFFFFu));
    EXPECT_EQ(Crc32Lower("tracks", 0xFFFFFFFFu), Crc32("tracks", 6, 0xFFFFFFFFu));
    EXPECT_EQ(Crc32UpdateText(check, 0xFFFFFFFFu), Crc32(check, 9, 0xFFFFFFFFu));
    EXPECT_EQ(Crc32UpdateUntil("1234;5", ';', 7u), Crc32("1234", 4, 7u));
}

TEST(NameMap, StaysSortedAndRefusesDuplicates)
{
    NameMap map;
    const char* names[] = {"tyre", "chain", "brake", "zeta", "alpha", "chain", "mid"};
    for (uint32_t i = 0; i < 7; ++i)
        map.Insert({names[i], i});
    EXPECT_EQ(map.Count(), 6u);
    for (size_t i = 1; i < map.Count(); ++i)
        EXPECT_LT(std::string(map[i - 1].mName), std::string(map[i].mName));
    const auto [position, added] = map.Insert({"chain", 99});
    EXPECT_FALSE(added);
    EXPECT_STREQ(map[position].mName, "chain");
    EXPECT_EQ(map[position].mValue, 1u);
    EXPECT_EQ(map.Find("zeta"), map.Count() - 1);
    EXPECT_EQ(map.Find("omega"), map.End());
    map.Free();
    EXPECT_EQ(map.Count(), 0u);
}

TEST(StringPool, ReusesStoredTextsAndTheirTails)
{
    Spaghetti<64> pool;
    const char* stored = pool.Add("string");
    EXPECT_EQ(pool.Add("string"), stored);
    EXPECT_EQ(pool.Add("ring"), stored + 2);
    const char* other = pool.Add("gear");
    EXPECT_STREQ(other, "gear");
    EXPECT_EQ(pool.Used(), 12u);
    // A text that does not fit is refused; the pool stays as it was.
    const std::string big(60, 'x');
    EXPECT_EQ(pool.Add(big.c_str()), nullptr);
    EXPECT_EQ(pool.Used(), 12u);
}

TEST(Vector, CapacityIsSetFirstAndNeverExceeded)
{
    Core::cVector<float> v;
    v.SetCapacity(3, 0);
    v.Resize(2, 1.5f);
    EXPECT_EQ(v.Count(), 2u);
    // Existing storage stays unless forced.
    v.SetCapacity(8, 0);
    EXPECT_EQ(v.Capacity(), 3u);
    v.Resize(5, 2.0f);
    EXPECT_EQ(v.Count(), 3u);
    EXPECT_EQ(v[2], 2.0f);
    v.Resize(1);
    EXPECT_EQ(v.Count(), 1u);
    v.SetCapacity(8, Core::cVector<float>::kForce);
    EXPECT_EQ(v.Capacity(), 8u);
    EXPECT_EQ(v.Count(), 0u);
}

TEST(BitSet, BitsStayInRange)
{
    cBitSet bits(40);
    EXPECT_EQ(bits.WordCount(), 2u);
    bits.Set(0);
    bits.Set(39);
    bits.Set(40);
    EXPECT_TRUE(bits.Test(39));
    EXPECT_FALSE(bits.Test(40));
    bits.SetAll();
    EXPECT_EQ(bits.Words()[1], 0xFFu);
    cBitSet copy = bits;
    bits.ClearAll();
    EXPECT_TRUE(copy.Test(5));
    EXPECT_FALSE(bits.Test(5));
}

TEST(SimpleMemoryManager, FreeingBetweenTwoFreeRangesMergesThem)
{
    SysUtils::cSimpleMemoryManager manager(100);
    const SysUtils::sMemoryRange a = manager.Allocate(30);
    const SysUtils::sMemoryRange b = manager.Allocate(30);
    const SysUtils::sMemoryRange c = manager.Allocate(30);
    EXPECT_EQ(b.mOffset, 30);
    EXPECT_EQ(manager.Allocate(20).mOffset, -1);
    manager.Free(a);
    manager.Free(c);
    EXPECT_EQ(manager.FreeRanges().size(), 2u);
    EXPECT_TRUE(manager.Free(b));
    ASSERT_EQ(manager.FreeRanges().size(), 1u);
    EXPECT_EQ(manager.FreeRanges()[0].mSize, 100);
    EXPECT_FALSE(manager.Free(b));
}

TEST(IdNameTable, FindsByIdAndByName)
{
    sIdName pairs[] = {{4, "Ashford"}, {9, "Bramley"}, {4, "Copse"}};
    cIdNameTable table;
    table.Init(3, pairs, false);
    EXPECT_EQ(table.FindById(4), 0);
    EXPECT_EQ(table.FindById(5), -1);
    EXPECT_EQ(table.FindByName("bramley", false), 1);
    EXPECT_EQ(table.FindByName("bramley", true), -1);
}

TEST(NormalisePath, ResolvesDotsAgainstTheCurrentPath)
{
    sNormalisedPath path;
    EXPECT_TRUE(NormalisePath(path, "physics/bike"));
    EXPECT_STREQ(path.mPath.CStr(), "\\physics\\bike");
    EXPECT_TRUE(NormalisePath(path, "..//./gearbox\\ratios"));
    EXPECT_STREQ(path.mPath.CStr(), "\\physics\\gearbox\\ratios");
    ASSERT_EQ(path.mComponentCount, 3);
    EXPECT_STREQ(path.mComponents[2], "ratios");
    EXPECT_TRUE(NormalisePath(path, "  /audio"));
    EXPECT_STREQ(path.mPath.CStr(), "\\audio");
    EXPECT_TRUE(NormalisePath(path, "../../.."));
    EXPECT_STREQ(path.mPath.CStr(), "\\");
    EXPECT_FALSE(NormalisePath(path, "/a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p/q/r"));
    EXPECT_EQ(path.mComponentCount, 16);
}

namespace
{
struct sRider : Core::cIntrusiveListItem<sRider>
{
    explicit sRider(int number) : mNumber(number) {}
    int mNumber;
};

std::string Numbers(const Core::cIntrusiveList<sRider>& list)
{
    std::string text;
    for (const sRider& rider : list)
        text += std::to_string(rider.mNumber);
    return text;
}
} // namespace

TEST(IntrusiveList, ItemsLeaveTheirListWhenTheyDie)
{
    Core::cIntrusiveList<sRider> list;
    sRider a(1), b(2);
    list.PushBack(&a);
    list.PushBack(&b);
    {
        sRider c(3);
        list.PushFront(&c);
        EXPECT_EQ(Numbers(list), "312");
    }
    EXPECT_EQ(Numbers(list), "12");
    EXPECT_EQ(list.Count(), 2);
    // Removing the current item while iterating is allowed.
    for (sRider& rider : list)
        list.Remove(&rider);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(a.IsLinked());
    Core::cIntrusiveList<sRider> other;
    list.PushBack(&a);
    other.PushBack(&a);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(other.Front(), &a);
}

namespace
{
struct sStats : Core::cSingleton<sStats>
{
};
} // namespace

TEST(Singleton, RecordsTheOneInstance)
{
    EXPECT_EQ(sStats::Get(), nullptr);
    {
        sStats first;
        sStats second;
        EXPECT_EQ(sStats::Get(), &first);
    }
    EXPECT_EQ(sStats::Get(), nullptr);
}

TEST(EventManager, ListenersKeepTheirPositions)
{
    SysUtils::cEventManager events(2);
    EXPECT_EQ(SysUtils::cEventManager::Get(), &events);
    events.AddListener(1, 10);
    events.AddListener(1, 30);
    events.AddListener(1, 20, 1);
    EXPECT_EQ(*events.Listeners(1), (std::vector<uint32_t>{10, 20, 30}));
    EXPECT_TRUE(events.RemoveListener(1, 20));
    EXPECT_FALSE(events.RemoveListener(1, 20));
    EXPECT_FALSE(events.AddListener(2, 1));
    for (uint32_t i = 0; i < SysUtils::cEventManager::kMaxListeners; ++i)
        events.AddListener(0, i);
    EXPECT_FALSE(events.AddListener(0, 99));
}

namespace
{
// Polymorphic, so that a cast of a half-destroyed object to its full type would be caught by the sanitizer.
struct sSceneObject : Core::cIntrusiveListItem<sSceneObject>, Core::cSingleton<sSceneObject>
{
    virtual ~sSceneObject() = default;
    virtual int Kind() const { return 1; }
};
} // namespace

TEST(IntrusiveList, PolymorphicItemsUnlinkCleanlyOnDestruction)
{
    Core::cIntrusiveList<sSceneObject> list;
    {
        auto* object = new sSceneObject;
        list.PushBack(object);
        EXPECT_EQ(sSceneObject::Get(), object);
        EXPECT_EQ(list.Front()->Kind(), 1);
        delete object;
    }
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(sSceneObject::Get(), nullptr);
}
