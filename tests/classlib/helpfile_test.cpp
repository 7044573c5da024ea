/*
 * Feeds help text to HelpFile through parse or read and checks the result through title,
 * panelNumbers and panel. A malformed panel header drops its text without stopping the panels
 * after it. A repeated number keeps its first panel, and panels stay in the order of the file. A
 * second test parses varied bytes followed by one valid panel. A third reads the two shipped help
 * files and compares them.
 */
#include "helpfile.h"

#include <gtest/gtest.h>

TEST(HelpFile, ReadsPanelsAndSurvivesMalformedOnes) {
    HelpFile file;
    // The input has a CRLF line end and a blank line inside a panel. Its headers have a
    // non-numeric number, no number, zero, a repeated number and an overlong number, and every one
    // of these must lose its text quietly.
    file.parse("text before any panel\n"
               ":title The File\n"
               "# a comment\n"
               ":panel 10 First\n"
               "line one\r\n"
               "line two\n"
               "\n"
               "second paragraph\n"
               ":panel abc Not a number\n"
               "lost text\n"
               ":panel\n"
               "lost too\n"
               ":panel 0 Zero\n"
               "also lost\n"
               ":panel 20\n"
               "untitled\n"
               ":panel 10 Again\n"
               "the second 10 does not count\n"
               ":panel 99999999999 Too long\n"
               "lost\n"
               ":panel 30   Spaced   title  \n"
               ":index  one key , two keys,,\n"
               ":panel 5 Note\n"
               ":note\n"
               "said on its own\n");
    EXPECT_EQ(file.title(), IString("The File"));
    // In the file's order, not by number.
    EXPECT_EQ(file.panelNumbers(), (std::vector<unsigned long>{10, 20, 30, 5}));
    // :index splits on commas, trims each key and skips empty pieces, so " one key , two keys,,"
    // gives exactly two keys.
    EXPECT_EQ(file.panel(30)->keywords, (std::vector<IString>{"one key", "two keys"}));
    EXPECT_TRUE(file.panel(10)->keywords.empty());
    EXPECT_TRUE(file.panel(30)->topic);
    // :note marks panel 5 as no topic, and the line after it still becomes the panel's body.
    EXPECT_FALSE(file.panel(5)->topic);
    EXPECT_EQ(file.panel(5)->text, IString("said on its own"));
    // Panel 20 has no title and is named "Panel 20". Panel 30 keeps its inner spaces but loses the
    // outer ones, and its body is empty because the :index line is not text.
    struct Case {
        unsigned long number;
        const char* title;
        const char* text;
    } cases[] = {
        {10, "First", "line one\nline two\n\nsecond paragraph"},
        {20, "Panel 20", "untitled"},
        {30, "Spaced   title", ""},
    };
    for (const Case& test : cases) {
        const HelpFile::Panel* panel = file.panel(test.number);
        ASSERT_NE(panel, nullptr) << test.number;
        EXPECT_EQ(panel->title, IString(test.title)) << test.number;
        EXPECT_EQ(panel->text, IString(test.text)) << test.number;
    }
    // Zero is not accepted as a panel number, so the ":panel 0" header left no panel.
    EXPECT_EQ(file.panel(0), nullptr);
}

TEST(HelpFile, BinaryGarbageNeverFails) {
    HelpFile file;
    std::string garbage;
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>((i * 7919) % 256);
    garbage += "\n:panel 5 Last\nok";
    // Passing data and size keeps any zero bytes in the garbage, which a plain C string would cut
    // short.
    file.parse(IString(garbage.data(), garbage.size()));
    ASSERT_NE(file.panel(5), nullptr);
    EXPECT_EQ(file.panel(5)->text, IString("ok"));
}

TEST(HelpFile, ShippedFilesHoldThePanelsInBothLanguages) {
    for (const char* name : {"english.hlp", "german.hlp"}) {
        HelpFile file;
        // Each shipped file must hold every listed panel, each with non-empty text.
        ASSERT_TRUE(file.read(IString(OSTREL_BUILD_DIR "/") + name)) << name;
        for (unsigned long panel : {213, 300, 301, 302, 303, 308, 310, 311, 325, 340}) {
            ASSERT_NE(file.panel(panel), nullptr) << name << " " << panel;
            EXPECT_FALSE(file.panel(panel)->text.isEmpty()) << name << " " << panel;
        }
        // A reader's order: the overview first; "no help" is a note, not a topic.
        EXPECT_EQ(file.panelNumbers().front(), 300UL) << name;
        EXPECT_FALSE(file.panel(325)->topic) << name;
    }
    HelpFile english, german;
    english.read(OSTREL_BUILD_DIR "/english.hlp");
    german.read(OSTREL_BUILD_DIR "/german.hlp");
    EXPECT_NE(english.panel(308)->title, german.panel(308)->title);
    // Both languages list the same panels in the same order, while panel 308's title differs.
    EXPECT_EQ(english.panelNumbers(), german.panelNumbers());
    // The keys as a German keyboard labels them.
    EXPECT_EQ(german.panel(308)->text.indexOf("Ctrl"), 0u);
    EXPECT_NE(german.panel(308)->text.indexOf("Strg+P"), 0u);
}
