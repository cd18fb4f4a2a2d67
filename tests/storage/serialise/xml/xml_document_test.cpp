#include "storage/serialise/xml/xml_node.h"

#include "../memory_file.h"

#include <gtest/gtest.h>

#include <string>

using namespace Pemm;

namespace
{
struct sParsed
{
    cXMLDocument mDocument;
    bool mOk = false;
    explicit sParsed(const std::string& text, bool readOnly = false) : mDocument(readOnly)
    {
        cMemoryFile file(Store::kModeRead, "test.xml", text);
        mOk = mDocument.LoadFile(file);
    }
};

std::string Print(const cXMLNode& node)
{
    cMemoryFile out(Store::kModeWrite, "out.xml");
    node.Print(out, 0);
    return out.Text();
}
} // namespace

TEST(XmlDocument, NavigationIgnoresCaseAndSkipsComments)
{
    sParsed parsed("<ROOT name='x'><!--c--><a/><B/></ROOT>");
    ASSERT_TRUE(parsed.mOk) << parsed.mDocument.GetErrorText();
    cXMLNode* root = parsed.mDocument.FirstChild("root", false);
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(static_cast<cXMLElement*>(root)->GetAttribute("NAME"), "x");
    EXPECT_STREQ(root->FirstChild(false)->Value(), "a");
    EXPECT_EQ(root->FirstChild(true)->Type(), eXMLNodeType::Comment);
    EXPECT_STREQ(root->FirstChild(false)->NextSibling(false)->Value(), "B");
    EXPECT_EQ(root->FirstChild("b", false)->Type(), eXMLNodeType::Element);
    EXPECT_EQ(root->FirstChild("c", false), nullptr);
}

TEST(XmlDocument, AttributesKeepTheirPlace)
{
    cXMLElement element("e");
    element.SetAttribute("a", "1");
    element.SetAttribute("b", "2");
    element.SetAttribute("A", "3");
    element.SetAttribute("c", "4");
    std::string order;
    for (cXMLAttribute* attribute = element.FirstAttribute(); attribute; attribute = attribute->Next())
        order += std::string(attribute->Name()) + "=" + attribute->Value() + " ";
    EXPECT_EQ(order, "a=3 b=2 c=4 ");
    int32_t number = 7;
    EXPECT_EQ(element.GetIntAttribute("missing", number), nullptr);
    EXPECT_EQ(number, 0);
    element.SetAttribute("n", "-42abc");
    element.GetIntAttribute("n", number);
    EXPECT_EQ(number, -42);
    element.RemoveAttribute("B");
    EXPECT_EQ(element.FindAttribute("b"), nullptr);
}

TEST(XmlDocument, CloneTakesOnlyALeadingComment)
{
    sParsed parsed("<e><!--first--><a/><!--later--><b/></e>", true);
    ASSERT_TRUE(parsed.mOk);
    std::unique_ptr<cXMLNode> copy(parsed.mDocument.FirstChild(false)->Clone());
    EXPECT_FALSE(copy->IsReadOnly());
    EXPECT_EQ(Print(*copy), "<e>\n    <!--first-->   <a/>\n   <b/>\n</e>\n");
}

TEST(XmlDocument, CloneOfDocumentDropsErrorId)
{
    sParsed parsed("<a><b></a>", true);
    EXPECT_FALSE(parsed.mOk);
    EXPECT_EQ(parsed.mDocument.GetErrorId(), eXMLError::ReadingEndTag);
    std::unique_ptr<cXMLDocument> copy(static_cast<cXMLDocument*>(parsed.mDocument.Clone()));
    EXPECT_TRUE(copy->GetError());
    EXPECT_EQ(copy->GetErrorId(), eXMLError::None);
    EXPECT_STREQ(copy->GetErrorText(), "Error reading end tag.");
}

TEST(XmlDocument, ChildListChanges)
{
    cXMLElement parent("p");
    cXMLElement stranger("s");
    parent.AdoptChild(new cXMLElement("a"));
    cXMLNode* a = parent.FirstChild(false);
    EXPECT_EQ(parent.ReplaceChild(&stranger, cXMLElement("x")), nullptr);
    EXPECT_FALSE(parent.RemoveChild(&stranger));
    parent.InsertCopyBefore(a, cXMLElement("before"));
    parent.InsertCopyAfter(a, cXMLElement("after"));
    cXMLNode* replaced = parent.ReplaceChild(a, cXMLElement("middle"));
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(Print(parent), "<p>\n   <before/>\n   <middle/>\n   <after/>\n</p>\n");
    cXMLElement* made = parent.FindOrCreatePath("/middle\\ deep/er");
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->Value(), "er");
    EXPECT_EQ(parent.FindOrCreatePath("middle/deep/er"), made);
}

TEST(XmlDocument, ReadOnlyDocumentsTakeNodesFromPools)
{
    sParsed parsed("<r a='1'><x/><!--c--><y b='2'>text</y></r>", true);
    ASSERT_TRUE(parsed.mOk);
    cXMLNode* root = parsed.mDocument.FirstChild(false);
    EXPECT_TRUE(root->IsPooled());
    EXPECT_TRUE(root->IsReadOnly());
    // Changes work on a read-only tree too; removed nodes go back to nobody but the pool.
    EXPECT_TRUE(root->RemoveChild(root->FirstChild("x", false)));
    static_cast<cXMLElement*>(root)->RemoveAttribute("a");
    root->AdoptChild(new cXMLElement("added"));
    EXPECT_EQ(Print(parsed.mDocument), "<r>\n    <!--c-->   <y b=\"2\">\ntext   </y>\n   <added/>\n</r>\n");
}

TEST(XmlDocument, FullNodePoolIsReportedAsOutOfMemory)
{
    // 8,192 blocks of 50 comments are the most one document holds.
    std::string text;
    text.reserve(3000000);
    for (int i = 0; i < 8192 * 50 + 1; ++i)
        text += "<!---->";
    cXMLDocument document(true);
    EXPECT_FALSE(document.ParseText(text.c_str()));
    EXPECT_EQ(document.GetErrorId(), eXMLError::OutOfMemory);
}
