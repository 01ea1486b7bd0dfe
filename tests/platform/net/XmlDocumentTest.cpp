/*
 * Checks what the XML parser accepts, how deep elements may nest, and how nodes read and change
 * once parsed. The refusal cases look at Root() as well as at Parse's result, since a refused text
 * must leave nothing behind, even in a document that held a good one before. The later tests start
 * from Root() and walk down through child elements or a child list.
 */
#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

using engine::XmlDocument;
using engine::XmlNode;

namespace {

TEST(XmlDocument, ParsesOnlyWellFormedDocumentsWithARoot) {
    struct Case {
        const char* text;
        bool parsed;
    };
    const Case cases[] = {
        {"<feed/>", true},
        {"<?xml version=\"1.0\"?>\n<feed><a>1</a></feed>", true},
        {"", false},
        {"   ", false},
        {"just text", false},
        {"<feed><a></feed>", false},
        {"<feed>", false},
        {"<feed attr=\"x></feed>", false},
        {"<!-- only a comment -->", false},
    };
    for (const Case& c : cases) {
        XmlDocument document;
        EXPECT_EQ(document.Parse(c.text), c.parsed) << c.text;
        // The same flag checks both calls, so a failed parse may not leave a root behind. A lone
        // comment counts as failed because it gives no root element.
        EXPECT_EQ(static_cast<bool>(document.Root()), c.parsed) << c.text;
    }
    XmlDocument reused;
    ASSERT_TRUE(reused.Parse("<feed/>"));
    EXPECT_FALSE(reused.Parse("<broken"));
    EXPECT_FALSE(reused.Root()) << "a failed parse leaves the document empty";
}

// Nested n elements deep, with a text at the bottom.
std::string Nested(int n) {
    // Each level costs seven characters, three to open and four to close, so Nested(149000) is
    // 149000 * 7 + 1 = 1,043,001 characters, just under 1,048,576.
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "<e>";
    text += "x";
    for (int i = 0; i < n; ++i)
        text += "</e>";
    return text;
}

TEST(XmlDocument, RefusesDocumentsNestedPastTheDepthBound) {
    XmlDocument document;
    EXPECT_TRUE(document.Parse(Nested(XmlDocument::MaxDepth))) << "elements to the bound";
    EXPECT_FALSE(document.Parse(Nested(XmlDocument::MaxDepth + 1)));
    EXPECT_FALSE(document.Root()) << "a refused document is left empty";
    // Deep enough to overflow the stack of a recursive removal, and well under the feed's 1 MB.
    EXPECT_FALSE(document.Parse(Nested(149000)));
    EXPECT_TRUE(document.Parse("<feed><a/><b><c/></b>text<!-- note --></feed>"))
        << "siblings do not add depth";
}

TEST(XmlDocument, InnerTextIsAllTextBelowAsWritten) {
    XmlDocument document;
    ASSERT_TRUE(
        document.Parse("<ad><link>  https://a.example/x \n</link><deep>a<b>b<c>c</c></b><![CDATA[d]]></deep>"
                       "<empty/></ad>"));
    XmlNode ad = document.Root();
    EXPECT_EQ(ad.FirstChildElement("link").InnerText(), "  https://a.example/x \n");
    // Text is joined in document order across child elements and CDATA: "a", "b", "c" and "d" come
    // from three depths.
    EXPECT_EQ(ad.FirstChildElement("deep").InnerText(), "abcd");
    EXPECT_EQ(ad.FirstChildElement("empty").InnerText(), "");
    EXPECT_FALSE(ad.FirstChildElement("missing"));
    EXPECT_EQ(ad.FirstChildElement("missing").InnerText(), "");
}

TEST(XmlDocument, ChildListsAreLiveAndRemovalTakesOnlyOwnChildren) {
    XmlDocument document;
    ASSERT_TRUE(document.Parse("<root><a/><!-- gone at parse --><b/>text<c/></root>"));
    XmlNode root = document.Root();
    engine::XmlNodeList children = root.ChildNodes();
    ASSERT_EQ(children.Count(), 4u); // a, b, the text, c: comments are not kept
    EXPECT_FALSE(children.Item(2).IsElement());
    EXPECT_FALSE(children.Item(9));
    XmlNode b = children.Item(1);
    EXPECT_EQ(b.ParentNode(), root);
    EXPECT_FALSE(b.RemoveChild(children.Item(0))) << "not b's child";
    EXPECT_TRUE(root.RemoveChild(b));
    EXPECT_EQ(children.Count(), 3u);
    // The list was taken before the removal, yet index 1 is now the text, which has no name, and c
    // has moved from 3 to 2.
    EXPECT_EQ(children.Item(1).Name(), "");
    EXPECT_EQ(children.Item(2).Name(), "c");
}

} // namespace
