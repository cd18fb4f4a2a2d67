#include "texts/text_table.h"

#include <cctype>
#include <charconv>
#include <set>
#include <sstream>

namespace
{

class cLineReader
{
public:
    explicit cLineReader(const std::string& line) : mLine(line) {}

    void SkipBlanks()
    {
        while (mAt < mLine.size() && (mLine[mAt] == ' ' || mLine[mAt] == '\t'))
            ++mAt;
    }
    bool AtEnd()
    {
        SkipBlanks();
        return mAt >= mLine.size();
    }
    bool Peek(char c)
    {
        SkipBlanks();
        return mAt < mLine.size() && mLine[mAt] == c;
    }
    std::string Word()
    {
        SkipBlanks();
        const size_t start = mAt;
        while (mAt < mLine.size() && mLine[mAt] != ' ' && mLine[mAt] != '\t' && mLine[mAt] != '"')
            ++mAt;
        return mLine.substr(start, mAt - start);
    }
    /// A quoted text with its escapes; false with a reason.
    bool Quoted(std::string& out, std::string& reason)
    {
        SkipBlanks();
        if (mAt >= mLine.size() || mLine[mAt] != '"')
            return reason = "a text in double quotes is missing", false;
        ++mAt;
        while (mAt < mLine.size() && mLine[mAt] != '"')
        {
            char c = mLine[mAt++];
            if (c == '\\')
            {
                if (mAt >= mLine.size())
                    break;
                const char e = mLine[mAt++];
                if (e == '[')
                {
                    if (!ButtonIcon(out))
                        return reason = "a button icon is written \\[letter]", false;
                    continue;
                }
                if (e == 'n')
                    c = '\n';
                else if (e == '"' || e == '\\')
                    c = e;
                else
                    return reason = std::string("unknown escape \\") + e, false;
            }
            out.push_back(c);
        }
        if (mAt >= mLine.size())
            return reason = "the text's closing quote is missing", false;
        ++mAt;
        return true;
    }

private:
    /// After "\\[": the button letter and "]", appended as the icon's code point U+0700 + letter in UTF-8.
    bool ButtonIcon(std::string& out)
    {
        if (mAt + 1 >= mLine.size() || mLine[mAt + 1] != ']' || mLine[mAt] <= ' ' || mLine[mAt] > '~')
            return false;
        const uint32_t codePoint = 0x700u + uint32_t(uint8_t(mLine[mAt]));
        out.push_back(char(0xC0 | (codePoint >> 6)));
        out.push_back(char(0x80 | (codePoint & 0x3F)));
        mAt += 2;
        return true;
    }

    const std::string& mLine;
    size_t mAt = 0;
};

bool ParseNumber(const std::string& word, int& value)
{
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && ptr == end && value >= 0;
}

bool ValidName(const std::string& name)
{
    if (name.empty() || !std::isupper(static_cast<unsigned char>(name[0])))
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

bool ValidUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= text.size())
            return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += 1 + extra;
    }
    return true;
}

/// The markers must be exactly %1 to %args, each used; %% is a literal.
bool CheckMarkers(const std::string& text, int args, std::string& reason)
{
    std::set<int> used;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '%')
            continue;
        if (i + 1 >= text.size())
            return reason = "the text ends with a lone '%'", false;
        const char m = text[++i];
        if (m == '%')
            continue;
        if (m < '1' || m > '9')
            return reason = std::string("unknown text marker '%") + m + "'", false;
        const int n = m - '0';
        if (n > args)
            return reason = "marker %" + std::to_string(n) + " does not fit an entry of " + std::to_string(args) +
                            " argument(s)",
                   false;
        used.insert(n);
    }
    for (int n = 1; n <= args; ++n)
        if (!used.count(n))
            return reason = "the entry takes " + std::to_string(args) + " argument(s) but marker %" +
                            std::to_string(n) + " is missing",
                   false;
    return true;
}

bool ParseLine(const std::string& line, int lineNumber, sTextTable& table, std::set<std::string>& names,
               std::string& reason)
{
    cLineReader in(line);
    if (in.AtEnd() || in.Peek('#'))
        return true;
    const std::string idWord = in.Word();
    int first = 0;
    int last = 0;
    const size_t dash = idWord.find('-');
    if (dash == std::string::npos ? !ParseNumber(idWord, first)
                                  : !ParseNumber(idWord.substr(0, dash), first) ||
                                        !ParseNumber(idWord.substr(dash + 1), last) || last < first)
        return reason = "'" + idWord + "' is not a text id or a range of them", false;
    if (dash == std::string::npos)
        last = first;
    if (last > 0xFFFF)
        return reason = "text id " + std::to_string(last) + " is past the table's 65536 entries", false;

    std::string name = in.Word();
    if (name == "-")
        name.clear();
    else if (!ValidName(name))
        return reason = "'" + name + "' is not a name (a capital, then letters and digits) or '-'", false;
    else if (first != last)
        return reason = "a range of entries cannot carry a name", false;
    else if (!names.insert(name).second)
        return reason = "the name '" + name + "' is given twice", false;

    int args = 0;
    if (!in.Peek('"'))
    {
        const std::string option = in.Word();
        if (option.rfind("args=", 0) != 0 || !ParseNumber(option.substr(5), args) || args > 9)
            return reason = "'" + option + "' is not args=N with N from 0 to 9", false;
    }
    std::string text;
    if (!in.Quoted(text, reason))
        return false;
    if (!in.AtEnd())
        return reason = "something follows the text", false;
    if (text.empty() && (first < kFirstCreditLine || last > kLastCreditLine))
        return reason = "the text is empty (only the credit lines " + std::to_string(kFirstCreditLine) + "-" +
                        std::to_string(kLastCreditLine) + " may be)",
               false;
    if (!ValidUtf8(text))
        return reason = "the text is not UTF-8", false;
    if (!CheckMarkers(text, args, reason))
        return false;

    if (table.mEntries.size() <= static_cast<size_t>(last))
        table.mEntries.resize(last + 1);
    for (int id = first; id <= last; ++id)
    {
        sTextEntry& entry = table.mEntries[id];
        if (entry.mLine != 0)
            return reason =
                       "text id " + std::to_string(id) + " is already given on line " + std::to_string(entry.mLine),
                   false;
        entry = {name, text, args, lineNumber};
    }
    return true;
}

} // namespace

bool ParseTextTable(const std::string& source, sTextTable& table, sTextError& error)
{
    table.mEntries.clear();
    std::set<std::string> names;
    std::istringstream lines(source);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line))
    {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!ParseLine(line, lineNumber, table, names, error.mReason))
        {
            error.mLine = lineNumber;
            return false;
        }
    }
    for (size_t id = 0; id < table.mEntries.size(); ++id)
        if (table.mEntries[id].mLine == 0)
        {
            error = {0, "text id " + std::to_string(id) + " has no entry (the table is indexed directly)"};
            return false;
        }
    if (table.mEntries.empty())
    {
        error = {0, "the table has no entries"};
        return false;
    }
    return true;
}

std::string TextIdHeader(const sTextTable& table)
{
    std::ostringstream out;
    out << "#pragma once\n// Made by the data builder from the table of English texts; edit the table, not this.\n\n"
           "#include <cstdint>\n\nnamespace TextId\n{\n";
    out << "constexpr int32_t kCount = " << table.mEntries.size() << ";\n";
    for (size_t id = 0; id < table.mEntries.size(); ++id)
        if (!table.mEntries[id].mName.empty())
            out << "constexpr int32_t k" << table.mEntries[id].mName << " = " << id << ";\n";
    out << "} // namespace TextId\n";
    return out.str();
}
