#include "core/language_table.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "core/debug_output.h"

namespace LanguageTable
{
namespace
{
// A registered table: its own copy of the block and the start of each text. Immutable once published.
struct sTable
{
    std::vector<char> mBytes;
    std::vector<uint32_t> mStarts;
};

std::atomic<const sTable*> gSlots[kTableCount] = {};
// Tables stay alive to the end of the process, even when a slot is registered again, since callers keep the
// texts they looked up.
std::mutex gKeepLock;
std::vector<std::unique_ptr<sTable>> gKept;

uint32_t ReadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
} // namespace

bool RegisterTable(std::span<const uint8_t> block, int32_t number, const char* source)
{
    if (number < 0 || number >= kTableCount)
    {
        DebugPrintf("%s: table number %d is out of range\n", source, number);
        return false;
    }
    const size_t size = block.size();
    if (size < 4)
    {
        DebugPrintf("%s: too short for a string table\n", source);
        return false;
    }
    const uint64_t count = ReadU32(block.data());
    if (4 + count * 4 > size)
    {
        DebugPrintf("%s: %u entries do not fit in %u bytes\n", source, count, size);
        return false;
    }
    auto table = std::make_unique<sTable>();
    table->mBytes.assign(block.begin(), block.end());
    table->mStarts.resize(count);
    for (uint64_t i = 0; i < count; ++i)
    {
        const uint64_t start = 4 + static_cast<uint64_t>(ReadU32(block.data() + 4 + 4 * i));
        if (start >= size || !std::memchr(block.data() + start, 0, size - start))
        {
            DebugPrintf("%s: text %u lies outside the file\n", source, i);
            return false;
        }
        table->mStarts[i] = static_cast<uint32_t>(start);
    }
    std::lock_guard lock(gKeepLock);
    gSlots[number].store(table.get(), std::memory_order_release);
    gKept.push_back(std::move(table));
    return true;
}

bool IsRegistered(int32_t number)
{
    return number >= 0 && number < kTableCount && gSlots[number].load(std::memory_order_acquire) != nullptr;
}

const char* GetString(int32_t id)
{
    if (id == kNoText)
        return nullptr;
    const int32_t number = id >> 16;
    const uint32_t entry = static_cast<uint32_t>(id) & 0xFFFFu;
    if (number < 0 || number >= kTableCount)
        return "";
    const sTable* table = gSlots[number].load(std::memory_order_acquire);
    if (!table || entry >= table->mStarts.size())
        return "";
    return table->mBytes.data() + table->mStarts[entry];
}
} // namespace LanguageTable
