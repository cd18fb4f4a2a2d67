#include "storage/serialise/xml/xml_node.h"

#include "../memory_file.h"

#include <gtest/gtest.h>

#include <string>

using namespace Pemm;

namespace
{
std::string Print(const cXMLNode& node)
{
    cMemoryFile out(Store::kModeWrite, "out.xml");
    node.Print(out, 0);
    return out.Text();
}

struct sErrorCase
{
    const char* mText;
    eXMLError mId;
};
} // namespace

TEST(XmlParse, ErrorsStopTheParse)
{
    const sErrorCase cases[] = {
        {"<a></A>", eXMLError::ReadingEndTag},
        {"<a></a >", eXMLError::ReadingEndTag},
        {"<a/ >", eXMLError::EmptyTag},
        {"<a x='1' X='2'/>", eXMLError::DuplicateAttribute},
        {"<a><b/>", eXMLError::ReadingElementValue},
        {"<a><b/>text", eXMLError::ReadingElementValue},
        {"<a x=1/>", eXMLError::ReadingAttributes},
        {"<a x='1/>", eXMLError::ReadingAttributes},
        {"<a x=", eXMLError::ReadingAttributes},
        {"<a x", eXMLError::ParsingElement},
        {"<a x='1'", eXMLError::ParsingElement},
        {"<a 1='1'/>", eXMLError::ParsingElement},
        {"<a", eXMLError::ReadingAttributes},
        {"<!-- open", eXMLError::ParsingComment},
        {"<!DOCTYPE", eXMLError::ParsingUnknown},
        {"<?xml version='1'", eXMLError::ParsingDeclaration},
    };
    for (const sErrorCase& test : cases)
    {
        cXMLDocument document;
        EXPECT_FALSE(document.ParseText(test.mText)) << test.mText;
        EXPECT_EQ(document.GetErrorId(), test.mId) << test.mText;
        EXPECT_STREQ(document.GetErrorText(), XMLErrorText(test.mId)) << test.mText;
    }
}

TEST(XmlParse, EmptyFilesFail)
{
    cXMLDocument document;
    cMemoryFile empty(Store::kModeRead, "empty.xml", std::string());
    EXPECT_FALSE(document.LoadFile(empty));
    EXPECT_EQ(document.GetErrorId(), eXMLError::FileIO);

    cXMLDocument blank;
    cMemoryFile spaces(Store::kModeRead, "blank.xml", std::string(" \r\n\t "));
    EXPECT_FALSE(blank.LoadFile(spaces));
    EXPECT_STREQ(blank.GetErrorText(), "Document empty.");
    EXPECT_EQ(blank.GetErrorId(), eXMLError::None);

    cXMLDocument stray;
    EXPECT_FALSE(stray.ParseText("<a/> junk"));
    EXPECT_STREQ(stray.GetErrorText(), "The '<' symbol that starts a tag was not found.");
}

TEST(XmlParse, EntitiesInAttributeValues)
{
    cXMLDocument document;
    ASSERT_TRUE(document.ParseText("<a p='&lt;&AElig;&aelig;' q='x&AMP;y' r='x&am;y' s='x&;y' t='x&#65;y'/>"));
    const cXMLElement* a = document.FirstChildElement(false);
    EXPECT_STREQ(a->GetAttribute("p"), "<\xC3\x86\xC3\xA6");
    EXPECT_STREQ(a->GetAttribute("q"), "x");
    EXPECT_STREQ(a->GetAttribute("r"), "x");
    EXPECT_STREQ(a->GetAttribute("s"), "x");
    EXPECT_STREQ(a->GetAttribute("t"), "x");
}

TEST(XmlParse, TextKeepsOrFoldsWhiteSpaceByMode)
{
    const char* text = "<a>  one \n two  three \t\n</a>";
    cXMLDocument copying(false);
    ASSERT_TRUE(copying.ParseText(text));
    EXPECT_STREQ(copying.FirstChild(false)->FirstChild(false)->Value(), "one two three ");
    cXMLDocument readOnly(true);
    ASSERT_TRUE(readOnly.ParseText(text));
    EXPECT_STREQ(readOnly.FirstChild(false)->FirstChild(false)->Value(), "one \n two  three \t\n");
    cXMLDocument entity;
    ASSERT_TRUE(entity.ParseText("<a>&lt;b</a>"));
    EXPECT_STREQ(entity.FirstChild(false)->FirstChild(false)->Value(), "&lt;b");
}

TEST(XmlParse, PrintsTheFixedLayout)
{
    cXMLDocument document;
    ASSERT_TRUE(document.ParseText("<!--top--><?xml version='1.0'?><Root FileVersion=\"1.000000\"><A x=\"a&quot;&amp;'"
                                   "\xC3\x86\"/><B></B></Root><Second/>"));
    EXPECT_STREQ(static_cast<cXMLDeclaration*>(document.FirstChild(false))->mVersion.c_str(), "1.0");
    EXPECT_EQ(Print(document), "<?xml version=\"1.0\" ?><Root FileVersion=\"1.000000\">\n"
                               "   <A x=\"a&quot;&amp;'&AElig;\"/>\n"
                               "   <B/>\n"
                               "</Root>\n"
                               "<Second/>\n");
}

TEST(XmlParse, PrintedTreeParsesBackTheSame)
{
    const char* text = "<r a=\"1\" b=\"&lt;&gt;\">\n   <c d=\"x y\">\n      <e/>\n   </c>\n</r>\n";
    cXMLDocument document;
    ASSERT_TRUE(document.ParseText(text));
    EXPECT_EQ(Print(document), text);
    cMemoryFile out(Store::kModeWrite, "out.xml");
    EXPECT_TRUE(document.SaveFile(out));
    out.FailWrites();
    EXPECT_FALSE(document.SaveFile(out));
    EXPECT_EQ(document.GetErrorId(), eXMLError::FileIO);
}

TEST(XmlParse, DeepNestingFailsInsteadOfOverflowing)
{
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += "<a>";
    cXMLDocument document;
    EXPECT_FALSE(document.ParseText(text.c_str()));
    EXPECT_EQ(document.GetErrorId(), eXMLError::ParsingElement);
}
