// Prints a tree as text: elements indented by three spaces a level, attributes in double quotes with
// the entity characters escaped; texts, comments and unknown markup as they are.

#include "storage/serialise/xml/xml_node.h"

#include "storage/store/store_errors.h"

#include "core/str.h"
#include "core/utf8.h"

namespace Pemm
{
namespace
{
void Put(Store::cFile& file, const char* text)
{
    const int32_t length = StrLength(text);
    if (length)
        file.Write(text, length);
}

void Indent(Store::cFile& file, int32_t depth, const char* step)
{
    for (int32_t i = 0; i < depth; ++i)
        Put(file, step);
}

const char* EntityName(int32_t codePoint)
{
    switch (codePoint)
    {
    case 0x22: return "quot";
    case 0x26: return "amp";
    case 0x3C: return "lt";
    case 0x3E: return "gt";
    case 0xC6: return "AElig";
    case 0xE6: return "aelig";
    default: return nullptr;
    }
}

constexpr const char* kElementIndent = "   ";
constexpr const char* kMarkupIndent = "    ";
} // namespace

void cXMLAttribute::Print(Store::cFile& file, int32_t) const
{
    Put(file, Name());
    Put(file, "=\"");
    const char* p = Value();
    while (*p)
    {
        const char* start = p;
        const int32_t codePoint = Utf8NextChar(p);
        if (p == start)
            ++p; // never stall on a damaged byte
        if (const char* entity = EntityName(codePoint))
        {
            Put(file, "&");
            Put(file, entity);
            Put(file, ";");
        }
        else
            file.Write(start, static_cast<uint32_t>(p - start));
    }
    Put(file, "\"");
}

void cXMLDocument::Print(Store::cFile& file, int32_t) const
{
    for (const cXMLNode* child = mFirstChild; child; child = child->NextSibling(false))
        if (child->Type() != eXMLNodeType::Comment)
            child->Print(file, 0);
}

void cXMLElement::Print(Store::cFile& file, int32_t depth) const
{
    Indent(file, depth, kElementIndent);
    Put(file, "<");
    Put(file, Value());
    for (const cXMLAttribute* attribute = FirstAttribute(); attribute; attribute = attribute->Next())
    {
        Put(file, " ");
        attribute->Print(file, depth);
    }
    if (!mFirstChild)
    {
        Put(file, "/>\n");
        return;
    }
    Put(file, ">\n");
    for (const cXMLNode* child = mFirstChild; child; child = child->NextSibling(true))
        if (child == mFirstChild || child->Type() != eXMLNodeType::Comment)
            child->Print(file, depth + 1);
    Indent(file, depth, kElementIndent);
    Put(file, "</");
    Put(file, Value());
    Put(file, ">\n");
}

void cXMLText::Print(Store::cFile& file, int32_t) const
{
    Put(file, Value());
}

void cXMLComment::Print(Store::cFile& file, int32_t depth) const
{
    Indent(file, depth, kMarkupIndent);
    Put(file, "<!--");
    Put(file, Value());
    Put(file, "-->");
}

void cXMLUnknown::Print(Store::cFile& file, int32_t depth) const
{
    Indent(file, depth, kMarkupIndent);
    Put(file, "<");
    Put(file, Value());
    Put(file, ">");
}

void cXMLDeclaration::Print(Store::cFile& file, int32_t) const
{
    char text[128];
    StrCopy(text, "<?xml ");
    struct sField
    {
        const char* mLabel;
        const std::string* mValue;
    };
    const sField fields[] = {{"version=", &mVersion}, {"encoding=", &mEncoding}, {"standalone=", &mStandalone}};
    for (const sField& field : fields)
    {
        if (field.mValue->empty())
            continue;
        const std::string piece = std::string(field.mLabel) + "\"" + *field.mValue + "\" ";
        if (StrLength(text) + piece.size() + 2 < sizeof(text))
            StrAppend(text, piece.c_str());
    }
    StrAppend(text, "?>");
    Put(file, text);
}

bool cXMLDocument::SaveFile(Store::cFile& file)
{
    file.Seek(0, 0, 0);
    Print(file, 0);
    if (file.Error() != Store::kNoError)
    {
        SetError(eXMLError::FileIO);
        return false;
    }
    return true;
}
} // namespace Pemm
