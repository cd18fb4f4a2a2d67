#include "frame/content_hash.h"

#include <cstdio>
#include <fstream>
#include <vector>

std::string cContentHash::Hex() const
{
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(mValue));
    return text;
}

uint64_t HashFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return 0;
    cContentHash hash;
    std::vector<char> buffer(1 << 20);
    while (in)
    {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        hash.Add(buffer.data(), static_cast<size_t>(in.gcount()));
    }
    return hash.Value();
}
