#include "storage/serialise/serialise_html.h"

#include "core/format.h"
#include "core/str.h"

#include <new>

namespace Pemm
{
namespace
{
const char* TagName(eHtmlTag tag)
{
    static const char* const kNames[] = {"",    "STRONG", "EM",  "CENTRE", "LEFT", "RIGHT", "U",
                                         "DEL", "SUP",    "SUB", "UL",     "OL",   "LI",    "CAPTION"};
    const int32_t index = static_cast<int32_t>(tag);
    return index >= 0 && index < static_cast<int32_t>(sizeof(kNames) / sizeof(kNames[0])) ? kNames[index] : "";
}

const char* PositionName(eHtmlPosition position)
{
    switch (position)
    {
    case eHtmlPosition::Relative: return "Relative";
    case eHtmlPosition::Absolute: return "Absolute";
    case eHtmlPosition::Static: return "Static";
    default: return "";
    }
}

void ColourText(char (&text)[16], uint32_t colour)
{
    StrFormat(text, "#%02x%02x%02x", (colour >> 16) & 0xFFu, (colour >> 8) & 0xFFu, colour & 0xFFu);
}
} // namespace

cSerialiseHTML::cSerialiseHTML(Store::cFile* file)
    : cSerialiseXML(file, SerialiseFlag::kKeepLog | SerialiseFlag::kEchoMessages, 1.0f, nullptr)
{
    cSerialiseHTML::Begin();
}

cSerialiseHTML::~cSerialiseHTML()
{
    if (!mEnded && mFile)
        cSerialiseHTML::End();
}

bool cSerialiseHTML::Begin()
{
    cSerialise::Begin();
    if (!IsSaving() || !mDocument)
        return false;
    BeginNode("HTML");
    BeginNode("HEAD");
    BeginNode("TITLE");
    EndNode();
    EndNode();
    BeginNode("BODY");
    EndNode();
    EndNode();
    mHtml = mDocument->FirstChildElement("HTML", false);
    mHead = mHtml ? mHtml->FirstChildElement("HEAD", false) : nullptr;
    mTitle = mHead ? mHead->FirstChildElement("TITLE", false) : nullptr;
    mBody = mHtml ? mHtml->FirstChildElement("BODY", false) : nullptr;
    if (!mHtml || !mHead || !mTitle || !mBody)
        return false;
    // The HTML element is the bottom of the stack: what is added without a section goes under it.
    mStack[0] = mHtml;
    mDepth = 0;
    mRoot = mHtml;
    return true;
}

bool cSerialiseHTML::End()
{
    mEnded = true;
    bool ok = true;
    if (mDocument && mFile && IsSaving())
    {
        mDocument->Print(*mFile, 0);
        ok = mFile->Error() == 0;
    }
    mStack[0] = mDocument.get();
    mDepth = 0;
    cSerialise::End();
    if (mCloseCode != 0)
        ok = false;
    return ok;
}

void cSerialiseHTML::SelectSection(eHtmlSection section)
{
    cXMLElement* elements[] = {mHtml, mHead, mTitle, mBody};
    const int32_t index = static_cast<int32_t>(section);
    if (index < 0 || index > 3 || !elements[index])
        return;
    mDepth = 0;
    mStack[0] = elements[index];
}

void cSerialiseHTML::TextAttribute(const char* name, const char* text)
{
    Core::cAllocString value(text ? text : "");
    SerialiseString(name, value);
}

void cSerialiseHTML::Alignment(eHtmlTag alignment)
{
    if (alignment != eHtmlTag::None)
        TextAttribute("ALIGN", TagName(alignment));
}

void cSerialiseHTML::Paragraph(eHtmlTag alignment)
{
    BeginNode("P");
    Alignment(alignment);
}

void cSerialiseHTML::AlignedParagraph(eHtmlTag alignment, const char* text)
{
    Paragraph(alignment);
    Text(text);
    EndTag();
}

void cSerialiseHTML::HorizontalRule(int32_t widthPercent, uint32_t size, eHtmlTag alignment)
{
    BeginNode("HR");
    char width[16];
    StrFormat(width, "%ld%%", widthPercent);
    TextAttribute("WIDTH", width);
    SerialiseUInt("SIZE", size, 0, kUIntMax);
    Alignment(alignment);
    EndNode();
}

void cSerialiseHTML::LineBreak()
{
    BeginNode("BR");
    EndNode();
}

void cSerialiseHTML::BeginTag(eHtmlTag tag)
{
    BeginNode(TagName(tag));
}

void cSerialiseHTML::TaggedText(eHtmlTag tag, const char* text)
{
    BeginTag(tag);
    Text(text);
    EndTag();
}

void cSerialiseHTML::Heading(int32_t level)
{
    char tag[16];
    StrFormat(tag, "H%ld", level);
    BeginNode(tag);
}

void cSerialiseHTML::HeadingText(int32_t level, const char* text)
{
    Heading(level);
    Text(text);
    EndTag();
}

void cSerialiseHTML::Anchor(const char* target, const char* name)
{
    BeginNode("A");
    TextAttribute("HREF", target);
    if (name)
        TextAttribute("NAME", name);
}

void cSerialiseHTML::Image(const char* source, eHtmlPosition position, int32_t height, int32_t width, int32_t top,
                           int32_t left)
{
    BeginNode("IMG");
    TextAttribute("SRC", source);
    char style[256] = "";
    if (position != eHtmlPosition::None)
        StrFormat(style, "POSITION: %s;", PositionName(position));
    if (height != -1 && width != -1 && top != -1 && left != -1)
    {
        char sizes[200];
        StrFormat(sizes, " HEIGHT: %ld; WIDTH: %ld; TOP: %ld; LEFT: %ld", height, width, top, left);
        StrAppend(style, sizes);
    }
    if (style[0])
        TextAttribute("STYLE", style);
}

void cSerialiseHTML::Font(const char* face, uint32_t sizeCode, uint32_t colour)
{
    BeginNode("FONT");
    TextAttribute("FACE", face);
    char text[16];
    ColourText(text, colour);
    TextAttribute("COLOR", text);
    const int32_t size = static_cast<int32_t>(sizeCode & 0x0FFFFFFFu);
    if (sizeCode & kFontLarger)
        StrFormat(text, "+%ld", size);
    else if (sizeCode & kFontSmaller)
        StrFormat(text, "-%ld", size);
    else
        StrFormat(text, "%ld", size);
    TextAttribute("SIZE", text);
}

void cSerialiseHTML::Table(uint32_t border, int32_t widthPercent, eHtmlTag alignment)
{
    BeginNode("TABLE");
    SerialiseUInt("BORDER", border, 0, kUIntMax);
    char width[16];
    StrFormat(width, "%ld%%", widthPercent);
    TextAttribute("WIDTH", width);
    Alignment(alignment);
}

void cSerialiseHTML::TableHead()
{
    BeginNode("THEAD");
}

void cSerialiseHTML::TableBody()
{
    BeginNode("TBODY");
}

void cSerialiseHTML::TableRow()
{
    BeginNode("TR");
}

void cSerialiseHTML::Cell(const char* tag, uint32_t rowSpan, uint32_t columnSpan, eHtmlTag alignment)
{
    BeginNode(tag);
    if (rowSpan > 1)
        SerialiseUInt("ROWSPAN", rowSpan, 0, kUIntMax);
    if (columnSpan > 1)
        SerialiseUInt("COLSPAN", columnSpan, 0, kUIntMax);
    Alignment(alignment);
}

void cSerialiseHTML::HeaderCell(uint32_t rowSpan, uint32_t columnSpan, eHtmlTag alignment)
{
    Cell("TH", rowSpan, columnSpan, alignment);
}

void cSerialiseHTML::DataCell(uint32_t rowSpan, uint32_t columnSpan, eHtmlTag alignment)
{
    Cell("TD", rowSpan, columnSpan, alignment);
}

void cSerialiseHTML::EndTag()
{
    EndNode();
}

void cSerialiseHTML::Text(const char* text)
{
    cXMLNode* current = mStack[mDepth];
    cXMLText* node = new (std::nothrow) cXMLText(text ? text : "");
    if (current && node)
        current->AdoptChild(node);
    else
        delete node;
}

void cSerialiseHTML::SetTitle(const char* text)
{
    if (!mTitle)
        return;
    if (cXMLNode* child = mTitle->FirstChild(false))
    {
        child->SetValue(text);
        return;
    }
    if (cXMLText* node = new (std::nothrow) cXMLText(text ? text : ""))
        mTitle->AdoptChild(node);
}

void cSerialiseHTML::Background(cXMLElement* element, uint32_t colour, const char* image)
{
    if (!element)
        return;
    char text[16];
    ColourText(text, colour);
    element->SetAttribute("BGCOLOR", text);
    if (image && image[0])
        element->SetAttribute("BACKGROUND", image);
}

void cSerialiseHTML::BodyBackground(uint32_t colour, const char* image)
{
    Background(mBody, colour, image);
}

void cSerialiseHTML::ElementBackground(uint32_t colour, const char* image)
{
    Background(CurrentElement(), colour, image);
}
} // namespace Pemm
