// Recursive descent over one zero-terminated buffer. Every failure is recorded in the document and
// stops the parse; nodes linked before it stay in the tree.

#include "storage/serialise/xml/xml_node.h"

#include "storage/serialise/xml/xml_node_pools.h"

#include "core/str.h"
#include "core/utf8.h"

#include <memory>
#include <new>

namespace Pemm
{
namespace
{
/// Elements nested deeper than this fail, so that a hostile file cannot exhaust the stack.
constexpr int32_t kMaxNesting = 512;
/// A file is read whole into memory; larger ones are refused as unreadable.
constexpr int64_t kMaxFileSize = 0x7FFFFFFE;

struct sEntity
{
    const char* mName;
    int32_t mCodePoint;
};

constexpr sEntity kEntities[] = {
    {"quot", 0x22}, {"amp", 0x26}, {"lt", 0x3C}, {"gt", 0x3E}, {"AElig", 0xC6}, {"aelig", 0xE6}, {"", 0},
};

bool IsWhite(char c)
{
    return IsSpace(static_cast<uint8_t>(c));
}

char* SkipWhite(char* p)
{
    while (*p && IsWhite(*p))
        ++p;
    return p;
}

bool IsNameStart(char c)
{
    return IsAsciiAlpha(static_cast<uint8_t>(c)) || c == '_';
}

bool IsNameChar(char c, bool readOnly)
{
    return IsAsciiAlpha(static_cast<uint8_t>(c)) || IsDigit(static_cast<uint8_t>(c)) || c == '_' || c == '-' ||
           c == ':' || (readOnly && c == '\'');
}

/// The name at p, or none when p holds no valid first character.
char* ReadName(char* p, bool readOnly, std::string& name)
{
    if (!IsNameStart(*p))
        return nullptr;
    char* start = p;
    ++p;
    while (*p && IsNameChar(*p, readOnly))
        ++p;
    name.assign(start, static_cast<size_t>(p - start));
    return p;
}

int32_t EntityCodePoint(const char* name, size_t length)
{
    for (const sEntity& entity : kEntities)
    {
        if (!entity.mName[0])
            break;
        if (StrLength(entity.mName) == static_cast<int32_t>(length) && StrCompareN(entity.mName, name, length) == 0)
            return entity.mCodePoint;
    }
    return 0;
}

char* FindText(char* p, const char* needle)
{
    const size_t length = static_cast<size_t>(StrLength(needle));
    for (; *p; ++p)
        if (StrCompareN(p, needle, length) == 0)
            return p;
    return nullptr;
}

char* FindChar(char* p, char c)
{
    while (*p && *p != c)
        ++p;
    return *p ? p : nullptr;
}

cXMLNodePools* PoolsOf(cXMLNode& node)
{
    cXMLDocument* document = node.Document();
    return document ? document->NodePools() : nullptr;
}

/// A node of the document's mode: from its pool in a read-only document, else a new one.
template <class T>
T* MakeNode(cXMLNodePools* pools, cXMLNodePool<T, cXMLNodePools> cXMLNodePools::*pool, bool readOnly)
{
    if (pools)
        return (pools->*pool).TakeObject();
    T* node = new (std::nothrow) T();
    if (node)
        node->AttachToPool(readOnly, nullptr);
    return node;
}
} // namespace

cXMLNode* XMLIdentify(cXMLNode& parent, char* text, char** start)
{
    char* p = SkipWhite(text + 1);
    *start = p;
    const bool readOnly = parent.IsReadOnly();
    cXMLNodePools* pools = PoolsOf(parent);
    cXMLNode* node;
    if (Utf8CompareNoCaseN(p, "?xml", 4) == 0 && StrLength(p) >= 4)
        node = MakeNode(pools, &cXMLNodePools::mDeclarations, readOnly);
    else if (IsNameStart(*p))
        node = MakeNode(pools, &cXMLNodePools::mElements, readOnly);
    else if (StrCompareN(p, "!--", 3) == 0)
        node = MakeNode(pools, &cXMLNodePools::mComments, readOnly);
    else
        node = MakeNode(pools, &cXMLNodePools::mUnknowns, readOnly);
    if (!node)
        parent.RecordError(eXMLError::OutOfMemory);
    return node;
}

namespace
{
/// Identifies the node at the '<' under p, appends it to parent and parses it.
char* ParseChild(cXMLNode& parent, char* p, int32_t nesting)
{
    char* start = nullptr;
    cXMLNode* node = XMLIdentify(parent, p, &start);
    if (!node)
        return nullptr;
    parent.AdoptChild(node);
    return node->Parse(start, nesting + 1);
}
} // namespace

char* cXMLDocument::Parse(char* text, int32_t nesting)
{
    char* p = SkipWhite(text);
    if (!*p)
    {
        SetError("Document empty.");
        return nullptr;
    }
    while (*p)
    {
        if (*p != '<')
        {
            SetError("The '<' symbol that starts a tag was not found.");
            return nullptr;
        }
        p = ParseChild(*this, p, nesting);
        if (!p)
            return nullptr;
        p = SkipWhite(p);
    }
    return p;
}

bool cXMLDocument::ParseText(const char* text)
{
    if (mReadOnly && !mNodePools)
        mNodePools.reset(new (std::nothrow) cXMLNodePools(true));
    std::string buffer(text ? text : "");
    Parse(buffer.data(), 0);
    return !GetError();
}

char* cXMLElement::Parse(char* text, int32_t nesting)
{
    if (nesting > kMaxNesting)
    {
        RecordError(eXMLError::ParsingElement);
        return nullptr;
    }
    char* p = SkipWhite(text);
    if (!*p)
    {
        RecordError(eXMLError::ParsingElement);
        return nullptr;
    }
    std::string name;
    p = ReadName(p, mReadOnly, name);
    if (!p)
    {
        RecordError(eXMLError::ReadingElementName);
        return nullptr;
    }
    SetValue(name.c_str());
    for (;;)
    {
        p = SkipWhite(p);
        if (!*p)
        {
            RecordError(eXMLError::ReadingAttributes);
            return nullptr;
        }
        if (*p == '/')
        {
            if (p[1] == '>')
                return p + 2;
            RecordError(eXMLError::EmptyTag);
            return nullptr;
        }
        if (*p == '>')
        {
            p = ParseContent(p + 1, nesting);
            if (!p)
                return nullptr;
            const size_t length = name.size();
            if (p[0] != '<' || p[1] != '/' || StrCompareN(p + 2, name.c_str(), length) != 0 || p[2 + length] != '>')
            {
                RecordError(eXMLError::ReadingEndTag);
                return nullptr;
            }
            return p + 3 + length;
        }
        cXMLAttribute* attribute = MakeNode(PoolsOf(*this), &cXMLNodePools::mAttributes, mReadOnly);
        if (!attribute)
        {
            RecordError(eXMLError::OutOfMemory);
            return nullptr;
        }
        // An attribute that is not kept goes back: a new one is destroyed, a pooled one stays unused.
        auto discard = [attribute]() {
            if (!attribute->IsPooled())
                delete attribute;
        };
        attribute->SetElement(this);
        char* next = attribute->Parse(p);
        if (!next || !*next)
        {
            // A value that is unquoted or runs to the end of the text has recorded error 6; any other
            // failure of the attribute is a failure of the element.
            if (next || !attribute->FailedInValue())
                RecordError(eXMLError::ParsingElement);
            discard();
            return nullptr;
        }
        if (FindAttribute(attribute->Name()))
        {
            RecordError(eXMLError::DuplicateAttribute);
            discard();
            return nullptr;
        }
        Attributes().Append(attribute);
        p = next;
    }
}

char* cXMLElement::ParseContent(char* text, int32_t nesting)
{
    char* p = SkipWhite(text);
    while (*p)
    {
        char* open = FindChar(p, '<');
        if (!open)
        {
            RecordError(eXMLError::ReadingElementValue);
            return nullptr;
        }
        if (open == p)
        {
            if (p[1] == '/')
                return p;
            p = ParseChild(*this, p, nesting);
            if (!p)
                return nullptr;
            continue;
        }
        bool blank = true;
        for (char* q = p; q < open; ++q)
            if (!IsWhite(*q))
                blank = false;
        if (!blank)
        {
            cXMLText* node = MakeNode(PoolsOf(*this), &cXMLNodePools::mTexts, mReadOnly);
            if (!node)
            {
                RecordError(eXMLError::OutOfMemory);
                return nullptr;
            }
            node->Parse(p, nesting);
            if (node->IsBlank())
                Discard(node);
            else
                AdoptChild(node);
        }
        p = open;
    }
    RecordError(eXMLError::ReadingElementValue);
    return nullptr;
}

char* cXMLText::Parse(char* text, int32_t)
{
    char* p = SkipWhite(text);
    std::string value;
    if (mReadOnly)
    {
        char* start = p;
        while (*p && *p != '<')
            ++p;
        value.assign(start, static_cast<size_t>(p - start));
    }
    else
    {
        while (*p && *p != '<')
        {
            if (IsWhite(*p))
            {
                while (*p && IsWhite(*p))
                    ++p;
                value.push_back(' ');
                continue;
            }
            value.push_back(*p++);
        }
    }
    SetValue(value.c_str());
    return p;
}

char* cXMLAttribute::Parse(char* text)
{
    auto fail = [this]() -> char* {
        if (mElement)
            mElement->RecordError(eXMLError::ReadingAttributes);
        return nullptr;
    };
    std::string name;
    char* p = ReadName(text, mReadOnly, name);
    if (!p)
        return fail();
    mName = name;
    p = SkipWhite(p);
    if (*p != '=')
        return fail();
    p = SkipWhite(p + 1);
    if (*p != '"' && *p != '\'')
    {
        mValueFailed = true; // the end of the text, or a value without quotes
        return fail();
    }
    const char quote = *p++;
    std::string value;
    bool ended = false; // a reference to code point 0 ends the value
    while (*p && *p != quote)
    {
        if (*p != '&')
        {
            if (!ended)
                value.push_back(*p);
            ++p;
            continue;
        }
        char* name_start = p + 1;
        char* end = name_start;
        while (*end && *end != ';' && *end != quote)
            ++end;
        const int32_t codePoint = EntityCodePoint(name_start, static_cast<size_t>(end - name_start));
        if (codePoint == 0)
            ended = true;
        else if (!ended)
        {
            char encoded[8];
            const int32_t size = Utf8EncodeChar(encoded, codePoint);
            value.append(encoded, static_cast<size_t>(size));
        }
        p = *end == ';' ? end + 1 : end;
    }
    if (*p != quote)
    {
        mValueFailed = true; // the text ended inside the value
        return fail();
    }
    mValue = value;
    return p + 1;
}

char* cXMLComment::Parse(char* text, int32_t)
{
    char* body = text + 3;
    char* end = FindText(body, "-->");
    if (!end)
    {
        RecordError(eXMLError::ParsingComment);
        return nullptr;
    }
    mValue.assign(body, static_cast<size_t>(end - body));
    return end + 3;
}

char* cXMLUnknown::Parse(char* text, int32_t)
{
    char* end = FindChar(text, '>');
    if (!end)
    {
        RecordError(eXMLError::ParsingUnknown);
        return nullptr;
    }
    mValue.assign(text, static_cast<size_t>(end - text));
    return end + 1;
}

char* cXMLDeclaration::Parse(char* text, int32_t)
{
    char* body = text + 4;
    char* end = FindText(body, "?>");
    if (end)
        end += 2;
    else if ((end = FindChar(body, '>')) != nullptr)
        end += 1;
    else
    {
        RecordError(eXMLError::ParsingDeclaration);
        return nullptr;
    }
    struct sField
    {
        const char* mWord;
        std::string* mTarget;
    };
    const sField fields[] = {{"version", &mVersion}, {"encoding", &mEncoding}, {"standalone", &mStandalone}};
    for (const sField& field : fields)
    {
        char* at = FindText(body, field.mWord);
        if (!at || at >= end)
            continue;
        // Parsed from a copy bounded by the declaration's end, so that a value cannot run past it.
        std::string piece(at, static_cast<size_t>(end - at));
        cXMLAttribute attribute("", "");
        *field.mTarget = attribute.Parse(piece.data()) ? attribute.Value() : "";
    }
    return end;
}

bool cXMLDocument::LoadFile(Store::cFile& file)
{
    Clear();
    SetValue(file.Name());
    const int64_t size = file.Size();
    if (size < 1 || size > kMaxFileSize)
    {
        SetError(eXMLError::FileIO);
        return false;
    }
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[static_cast<size_t>(size) + 1]);
    if (!buffer)
    {
        SetError(eXMLError::OutOfMemory);
        return false;
    }
    if (file.Read(buffer.get(), size) != size || file.Error() != 0)
    {
        SetError(eXMLError::FileIO);
        return false;
    }
    buffer[size] = 0;
    if (mReadOnly)
    {
        mNodePools.reset(new (std::nothrow) cXMLNodePools(true));
        if (!mNodePools)
        {
            SetError(eXMLError::OutOfMemory);
            return false;
        }
    }
    Parse(buffer.get(), 0);
    return !GetError();
}
} // namespace Pemm
