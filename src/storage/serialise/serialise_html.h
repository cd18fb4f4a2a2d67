#pragma once
// An HTML report: the XML back end over a fixed skeleton (HTML holding HEAD with TITLE, and BODY),
// with operations that add paragraphs, headings, tables, fonts, images, links and text. The value
// operations of the visitor add attributes to the current element, so an object can describe itself
// into a report as well.

#include "storage/serialise/serialise_xml.h"

#include "core/format.h"

namespace Pemm
{
/// Tags and alignments by their index in the report's name table.
enum class eHtmlTag : int32_t
{
    None = 0,
    Strong = 1,
    Em = 2,
    Centre = 3, ///< Alignments are Centre, Left and Right
    Left = 4,
    Right = 5,
    Underline = 6,
    Deleted = 7,
    Superscript = 8,
    Subscript = 9,
    UnorderedList = 10,
    OrderedList = 11,
    ListItem = 12,
    Caption = 13,
};

enum class eHtmlPosition : int32_t
{
    None = 0,
    Relative = 1,
    Absolute = 2,
    Static = 3,
};

enum class eHtmlSection : int32_t
{
    Html = 0,
    Head = 1,
    Title = 2,
    Body = 3,
};

class cSerialiseHTML : public cSerialiseXML
{
public:
    /// Size codes of Font: the size with one of these bits for a relative size.
    static constexpr uint32_t kFontLarger = 0x80000000u;
    static constexpr uint32_t kFontSmaller = 0x40000000u;

    /// Builds the skeleton and begins.
    explicit cSerialiseHTML(Store::cFile* file);
    /// Prints the report when End was not called.
    ~cSerialiseHTML() override;

    bool Begin() override;
    /// Prints the report into the file; false when that failed.
    bool End() override;

    void SelectSection(eHtmlSection section);
    void Paragraph(eHtmlTag alignment);
    void AlignedParagraph(eHtmlTag alignment, const char* text);
    void HorizontalRule(int32_t widthPercent, uint32_t size, eHtmlTag alignment);
    void LineBreak();
    void BeginTag(eHtmlTag tag);
    void TaggedText(eHtmlTag tag, const char* text);
    void Heading(int32_t level);
    void HeadingText(int32_t level, const char* text);
    void Anchor(const char* target, const char* name);
    void Image(const char* source, eHtmlPosition position, int32_t height, int32_t width, int32_t top, int32_t left);
    /// colour is a 32-bit colour with blue in the lowest byte.
    void Font(const char* face, uint32_t sizeCode, uint32_t colour);
    void Table(uint32_t border, int32_t widthPercent, eHtmlTag alignment);
    void TableHead();
    void TableBody();
    void TableRow();
    void HeaderCell(uint32_t rowSpan, uint32_t columnSpan, eHtmlTag alignment);
    void DataCell(uint32_t rowSpan, uint32_t columnSpan, eHtmlTag alignment);
    void EndTag();
    void Text(const char* text);
    template <typename... A>
    void TextF(const char* format, const A&... args)
    {
        char text[512];
        StrFormat(text, format, args...);
        Text(text);
    }
    void SetTitle(const char* text);
    void BodyBackground(uint32_t colour, const char* image);
    void ElementBackground(uint32_t colour, const char* image);

private:
    void TextAttribute(const char* name, const char* text);
    void Alignment(eHtmlTag alignment);
    void Cell(const char* tag, uint32_t rowSpan, uint32_t columnSpan, eHtmlTag alignment);
    static void Background(cXMLElement* element, uint32_t colour, const char* image);

    cXMLElement* mHtml = nullptr;
    cXMLElement* mHead = nullptr;
    cXMLElement* mTitle = nullptr;
    cXMLElement* mBody = nullptr;
    bool mEnded = false;
};
} // namespace Pemm
