// korvan-text-ids TABLE HEADER: writes the header of text-id constants, rewriting it only when it changes
// so that the code that includes it is not compiled again for nothing.

#include "texts/text_table.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: korvan-text-ids TABLE HEADER\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
        return 1;
    }
    std::stringstream source;
    source << in.rdbuf();
    sTextTable table;
    sTextError error;
    if (!ParseTextTable(source.str(), table, error))
    {
        std::fprintf(stderr, "%s:%d: %s\n", argv[1], error.mLine, error.mReason.c_str());
        return 1;
    }
    const std::string header = TextIdHeader(table);
    std::ifstream old(argv[2], std::ios::binary);
    std::stringstream oldText;
    if (old)
        oldText << old.rdbuf();
    if (old && oldText.str() == header)
        return 0;
    old.close();
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << header;
    return out.good() ? 0 : 1;
}
