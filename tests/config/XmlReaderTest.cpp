#include "config/XmlReader.h"
#include "platform/ReadBounds.h"
#include "support/TempFolder.h"
#include "support/TestData.h"
#include "support/UnreadableFiles.h"
#include <gtest/gtest.h>

TEST (XmlReaderTest, RefusesWhatTheParserCannotTakeAndReadsTheRest)
{
    struct Case { std::string text; bool parsable; };
    const Case cases[] = {
        { "<A b=\"c\">text</A>", true },
        { "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<A/>", true },
        { "<A><!-- x --><![CDATA[<y>]]>t</A>", true },
        { "<A><!-- <?x?> -->t</A>", false },               // refused even where it looks commented out
        // A tag the parser gives up on early, hiding a processing instruction in what only looks
        // like a quoted attribute (it hung the parser)
        { "\x03<PROFILE>4\"><0\" val<?xml version=\"1.0\"?>- a comment- >-\n  <CABS><CAB?>t", false },
        { "<A name=\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb8\"/>", true },
        { "<A><?x?>t</A>", false },                         // processing instruction after the declaration
        { "<?xml version=\"1.0\"?><?style x?><A/>", false },
        { "<?xml version=\"1.0\"", false },                 // declaration never closed
        { "<!DOCTYPE A [<!ENTITY e \"&e;\">]><A>&e;</A>", false },
        { "<CONFIG name=\"\xff", false },                   // not UTF-8
        { "<A>\xc0\xaf</A>", false },                       // overlong form
        { "<A>\xed\xa0\x80</A>", false },                   // surrogate
        { "<A>\xf4\x90\x80\x80</A>", false },               // above U+10FFFF
        { "<A>\xe2\x82</A>", false },                       // cut short
        { "<A b=\"&#x41;&#66;&amp;\">&#x1F3B8;</A>", true },
        { "<A b=\"&#x", false },                            // character reference cut short
        { "<A>&#xD800;</A>", false },
        { "<A>&#0;</A>", false },
        { "<A>&#x110000;</A>", false },
        { "<A>&#12345678;</A>", false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (XmlReader::isParsable (c.text.data(), c.text.size()), c.parsable) << c.text;
        if (! c.parsable)
            EXPECT_EQ (XmlReader::parse (c.text.data(), c.text.size()), nullptr) << c.text;
    }

    auto xml = XmlReader::parse (juce::String ("<A b=\"c\">text</A>"));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("b"), "c");
    EXPECT_EQ (xml->getAllSubText(), "text");

    for (const auto& input : hostileXmlInputs())
    {
        ASSERT_GT (input.getSize(), 0u);
        EXPECT_EQ (XmlReader::parse (input.getData(), input.getSize()), nullptr);
    }
}

TEST (XmlReaderTest, NestingIsBounded)
{
    auto nested = [] (int depth)
    {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "<a x='>'>";
        text += "<leaf/>";
        for (int i = 0; i < depth; ++i)
            text += "</a>";
        return text;
    };

    const auto deepest = nested (XmlReader::maxDepth);
    EXPECT_NE (XmlReader::parse (deepest.data(), deepest.size()), nullptr);
    const auto tooDeep = nested (XmlReader::maxDepth + 1);
    EXPECT_EQ (XmlReader::parse (tooDeep.data(), tooDeep.size()), nullptr);
}

// A document is read only when it is a regular file within the document bound: a pipe is never
// opened (the open would wait for a writer for ever), a device or a longer file is never read
// (the first runs on for ever, the second fills the memory), a folder is no document; each is
// left as it was. A document beside them still reads.
TEST (XmlReaderTest, AFileThatIsNoDocumentIsRefusedWithoutBeingRead)
{
    TempFolder temp;
    UnreadableFiles files (temp.get(), ".xml", platform::ReadBound::xmlDocument + 1);
    ASSERT_TRUE (files.made);

    for (const auto& c : files.cases (true))
    {
        SCOPED_TRACE (c.what);
        const auto before = bytesReadSoFar();
        EXPECT_EQ (XmlReader::parse (c.file), nullptr);
        EXPECT_LT (bytesReadSoFar() - before, 64 * 1024) << "read more than a look at it takes";
    }
    EXPECT_TRUE (files.untouched());

    const auto document = temp.get().getChildFile ("Document.xml");
    ASSERT_TRUE (document.replaceWithText ("<A b=\"c\"/>"));
    const auto read = XmlReader::parse (document);
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->getStringAttribute ("b"), "c");
}
