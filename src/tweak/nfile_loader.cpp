#include "tweak/nfile_loader.h"

#include "tweak/settings_file.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace NFile
{
namespace
{

bool IsWhite(int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(int c)
{
    return c >= '0' && c <= '9';
}

int32_t ToInt(const char* text)
{
    long long v = std::strtoll(text, nullptr, 10);
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

float ToFloat(const char* text)
{
    return static_cast<float>(std::strtod(text, nullptr));
}

bool EqualsNoCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
    {
        char x = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a - 'A' + 'a') : *a;
        char y = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b - 'A' + 'a') : *b;
        if (x != y)
            return false;
    }
    return *a == *b;
}

bool IsNumber(eToken t)
{
    return t == eToken::Integer || t == eToken::Decimal;
}

bool IsValue(eToken t)
{
    return t == eToken::Word || t == eToken::Path || IsNumber(t);
}

// The token's text, cut to limit characters.
std::string Cut(const char* text, size_t limit)
{
    size_t n = std::strlen(text);
    return std::string(text, n < limit ? n : limit);
}

} // namespace

bool IsNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || IsDigit(c) || c == '#' || c == '.' || c == '_' ||
           c == '@';
}

bool IsPathChar(char c)
{
    return IsNameChar(c) || c == '/';
}

Loader::Loader(const char* path, int flags)
{
    if (path)
        TweakVar::ReadWholeFile(path, flags, mText);
}

void Loader::SetText(std::string text)
{
    mText = std::move(text);
    mPosition = 0;
    mStopped = false;
    mStopResult = 0;
}

void Loader::Stop(uint8_t result)
{
    mStopped = true;
    mStopResult = result;
}

int Loader::Peek()
{
    return mPosition < mText.size() ? static_cast<unsigned char>(mText[mPosition]) : -1;
}

int Loader::Read()
{
    return mPosition < mText.size() ? static_cast<unsigned char>(mText[mPosition++]) : -1;
}

eToken Loader::NextToken(char* buffer, size_t capacity)
{
    mLast = Token(buffer, capacity);
    return mLast;
}

eToken Loader::Token(char* buffer, size_t capacity)
{
    enum class eState
    {
        Start,
        Integer,
        Decimal,
        Path,
        Word,
        Quoted
    };
    size_t length = 0;
    buffer[0] = 0;
    // Stores c; true when the token has filled the buffer.
    auto store = [&](int c) {
        buffer[length++] = static_cast<char>(c);
        buffer[length] = 0;
        return length + 1 >= capacity;
    };
    eState state = eState::Start;
    int quote = 0;
    while (true)
    {
        int c = Peek();
        // A token that runs to the very end of the input is delivered before the end is reported.
        if (c < 0)
        {
            switch (state)
            {
            case eState::Start: return eToken::End;
            case eState::Integer: return eToken::Integer;
            case eState::Decimal: return eToken::Decimal;
            case eState::Path: return eToken::Path;
            default: return eToken::Word;
            }
        }
        switch (state)
        {
        case eState::Start:
            if (IsWhite(c))
            {
                Read();
                continue;
            }
            if (c == '#')
            {
                while (Read() >= 0 && mText[mPosition - 1] != '\n')
                {
                }
                continue;
            }
            {
                static constexpr const char kPunctuation[] = "!,:;[]()=";
                const char* p = std::strchr(kPunctuation, c);
                if (c != 0 && p)
                {
                    Read();
                    store(c);
                    return static_cast<eToken>(1 + (p - kPunctuation));
                }
            }
            if (c == '"' || c == '\'')
            {
                quote = c;
                Read();
                state = eState::Quoted;
                continue;
            }
            Read();
            if (c == '-' || IsDigit(c))
                state = eState::Integer;
            else if (c == '/')
                state = eState::Path;
            else if (IsNameChar(static_cast<char>(c)))
                state = eState::Word;
            else
                continue; // other characters are skipped
            if (store(c))
                return eToken::TooLong;
            continue;
        case eState::Integer:
        case eState::Decimal:
            if (c == '.' && state == eState::Integer)
                state = eState::Decimal;
            else if (IsDigit(c))
            {
            }
            else if (c == '/')
                state = eState::Path;
            else if (IsNameChar(static_cast<char>(c)))
                state = eState::Word;
            else
                return state == eState::Integer ? eToken::Integer : eToken::Decimal;
            Read();
            if (store(c))
                return eToken::TooLong;
            continue;
        case eState::Path:
            if (!IsPathChar(static_cast<char>(c)))
                return eToken::Path;
            Read();
            if (store(c))
                return eToken::TooLong;
            continue;
        case eState::Word:
        case eState::Quoted:
            if (c == '\\')
            {
                Read();
                int next = Peek();
                if (next < 0)
                    continue;
                if (next == ':' || next == '\\')
                {
                    if (store('\\'))
                        return eToken::TooLong;
                }
                Read();
                if (store(next))
                    return eToken::TooLong;
                continue;
            }
            if (state == eState::Quoted)
            {
                Read();
                // Quoted text runs to its closing quote, '/' included.
                if (c == quote)
                    return eToken::Word;
                if (store(c))
                    return eToken::TooLong;
                continue;
            }
            if (c == '/')
                state = eState::Path;
            else if (!IsNameChar(static_cast<char>(c)))
                return eToken::Word;
            Read();
            if (store(c))
                return eToken::TooLong;
            continue;
        }
    }
}

int Loader::Parse()
{
    bool recognised = false;
    std::vector<char> buffer(kTokenBytes);
    while (!mStopped)
    {
        eToken t = NextToken(buffer.data(), kTokenBytes);
        if (t == eToken::Bang)
        {
            ReadDirective();
            recognised = true; // a directive that does not complete still counts, as for entries
        }
        else if (t == eToken::Path)
        {
            std::string path = Cut(buffer.data(), kNameBytes - 1);
            if (NextToken(buffer.data(), kTokenBytes) == eToken::Colon)
            {
                OnSection(path.c_str());
                recognised = true;
            }
        }
        else if (t == eToken::Word)
        {
            std::string name = Cut(buffer.data(), kNameBytes - 1);
            if (NextToken(buffer.data(), kTokenBytes) == eToken::Equals)
            {
                ReadEntry(name.c_str());
                recognised = true;
            }
        }
        if (mLast == eToken::End)
            return recognised ? 0 : 3;
    }
    return mStopResult != 0 ? 1 : 0;
}

void Loader::ReadDirective()
{
    char name[kNameBytes];
    char value[kNameBytes];
    if (NextToken(name, sizeof name) != eToken::Word)
        return;
    char colon[kNameBytes];
    if (NextToken(colon, sizeof colon) != eToken::Colon)
        return;
    if (!IsValue(NextToken(value, sizeof value)))
        return;
    OnDirective(name, value);
}

void Loader::ReadEntry(const char* name)
{
    std::vector<char> value(kTokenBytes);
    eToken v = NextToken(value.data(), kTokenBytes);
    if (IsNumber(v))
        ReadNumberEntry(name, v, value.data());
    else if (v == eToken::Word)
    {
        if (EqualsNoCase(value.data(), "true"))
            OnBool(name, true);
        else if (EqualsNoCase(value.data(), "false"))
            OnBool(name, false);
        else
            OnString(name, value.data());
    }
    else if (v == eToken::ListOpen)
    {
        eToken w = NextToken(value.data(), kTokenBytes);
        if (w == eToken::ListClose || IsNumber(w))
            ReadList(name, w, value.data());
    }
}

namespace
{

struct sRange
{
    bool mHas = false;
    std::string mMin;
    std::string mMax;
};

} // namespace

// Reads the optional range and the terminator after a value; false when a malformed range drops the entry.
static bool ReadRangeAndTerminator(Loader& loader, sRange& range)
{
    char token[kTokenBytes];
    if (loader.NextToken(token, sizeof token) != eToken::RangeOpen)
        return true;
    if (!IsNumber(loader.NextToken(token, sizeof token)))
        return false;
    range.mMin = token;
    if (loader.NextToken(token, sizeof token) != eToken::Comma)
        return false;
    if (!IsNumber(loader.NextToken(token, sizeof token)))
        return false;
    range.mMax = token;
    range.mHas = true;
    if (loader.NextToken(token, sizeof token) == eToken::RangeClose)
        loader.NextToken(token, sizeof token);
    return true;
}

void Loader::ReadNumberEntry(const char* name, eToken kind, const char* valueText)
{
    std::string value = valueText;
    sRange range;
    if (!ReadRangeAndTerminator(*this, range))
        return;
    if (kind == eToken::Integer)
        OnInt(name, ToInt(value.c_str()), range.mHas, range.mHas ? ToInt(range.mMin.c_str()) : 0,
              range.mHas ? ToInt(range.mMax.c_str()) : 0);
    else
        OnFloat(name, ToFloat(value.c_str()), range.mHas, range.mHas ? ToFloat(range.mMin.c_str()) : 0.0f,
                range.mHas ? ToFloat(range.mMax.c_str()) : 0.0f);
}

void Loader::ReadList(const char* name, eToken first, const char* value)
{
    bool integers = first == eToken::Integer;
    std::vector<std::string> texts;
    std::vector<char> token(kTokenBytes);
    if (IsNumber(first))
    {
        texts.emplace_back(value);
        eToken t = NextToken(token.data(), kTokenBytes);
        while (IsNumber(t))
        {
            // Values past the list's limit are ignored.
            if (texts.size() < static_cast<size_t>(kMaxListValues))
                texts.emplace_back(token.data());
            t = NextToken(token.data(), kTokenBytes);
        }
    }
    sRange range;
    if (!ReadRangeAndTerminator(*this, range))
        return;
    int count = static_cast<int>(texts.size());
    if (integers)
    {
        std::vector<int32_t> values;
        for (const std::string& text : texts)
            values.push_back(ToInt(text.c_str()));
        OnIntList(name, count, values.data(), range.mHas, range.mHas ? ToInt(range.mMin.c_str()) : 0,
                  range.mHas ? ToInt(range.mMax.c_str()) : 0);
    }
    else
    {
        std::vector<float> values;
        for (const std::string& text : texts)
            values.push_back(ToFloat(text.c_str()));
        OnFloatList(name, count, values.data(), range.mHas, range.mHas ? ToFloat(range.mMin.c_str()) : 0.0f,
                    range.mHas ? ToFloat(range.mMax.c_str()) : 0.0f);
    }
}

bool Loader::FindDirectoryDirective(std::string& out)
{
    std::vector<char> token(kTokenBytes);
    while (!mStopped)
    {
        eToken t = NextToken(token.data(), kTokenBytes);
        if (t == eToken::Bang)
        {
            char name[kNameBytes];
            char value[kNameBytes];
            if (NextToken(name, sizeof name) == eToken::Word && NextToken(value, sizeof value) == eToken::Colon &&
                IsValue(NextToken(value, sizeof value)) && std::strcmp(name, "directory") == 0)
            {
                out = value;
                return true;
            }
        }
        if (mLast == eToken::End)
            return false;
    }
    return false;
}

std::string QuoteIfNeeded(std::string_view text)
{
    // A text reads back as itself when it is one word: name characters only, and not starting as a
    // number or a comment would.
    bool plain = !text.empty() && !IsDigit(text[0]) && text[0] != '#';
    for (char c : text)
        plain = plain && IsNameChar(c);
    if (plain)
        return std::string(text);
    std::string out = "'";
    for (char c : text)
    {
        if (c == '\'')
            out += '\\';
        out += c;
    }
    out += '\'';
    return out;
}

} // namespace NFile
