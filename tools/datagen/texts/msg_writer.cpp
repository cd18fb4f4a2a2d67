#include "texts/msg_writer.h"

namespace
{

void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

std::vector<uint8_t> WriteStringFile(const sTextTable& table)
{
    const size_t count = table.mEntries.size();
    std::vector<uint8_t> out(4 + 4 * count);
    PutU32(out, 0, static_cast<uint32_t>(count));
    for (size_t id = 0; id < count; ++id)
    {
        PutU32(out, 4 + 4 * id, static_cast<uint32_t>(out.size() - 4));
        const std::string& text = table.mEntries[id].mText;
        out.insert(out.end(), text.begin(), text.end());
        out.push_back(0);
    }
    return out;
}
