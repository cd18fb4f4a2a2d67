// korvan-text-ids TABLE HEADER [NAMESPACE]: writes the header of text-id constants, rewriting it only when
// it changes so that the code that includes it is not compiled again for nothing. With a namespace (the
// launcher's texts), the constants go into it and the header also holds the table's string block, for a
// program that carries its texts inside.

#include "texts/msg_writer.h"
#include "texts/text_table.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

std::string BuiltInTextHeader(const sTextTable& table, const std::string& space)
{
    std::string header = TextIdHeader(table);
    const std::string from = "namespace TextId\n";
    header.replace(header.find(from), from.size(), "namespace " + space + "\n");
    const std::string end = "} // namespace TextId\n";
    std::ostringstream block;
    block << "inline constexpr uint8_t kBlock[] = {";
    const std::vector<uint8_t> bytes = WriteStringFile(table);
    for (size_t i = 0; i < bytes.size(); ++i)
        block << (i % 24 == 0 ? "\n    " : " ") << int(bytes[i]) << ",";
    block << "\n};\n";
    header.replace(header.find(end), end.size(), block.str() + "} // namespace " + space + "\n");
    return header;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4)
    {
        std::fprintf(stderr, "usage: korvan-text-ids TABLE HEADER [NAMESPACE]\n");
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
    const std::string header = argc == 4 ? BuiltInTextHeader(table, argv[3]) : TextIdHeader(table);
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
