#include "idynamiclinklibrary.h"

#include <cctype>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace {
std::size_t Placeholders(const std::string& text) {
    std::size_t count = 0;
    for (std::size_t at = text.find("%#"); at != std::string::npos; at = text.find("%#", at + 2))
        ++count;
    return count;
}
} // namespace

// Every text the program loads, with the number of values it is given.
TEST(LanguageLibraries, HoldEveryTextWithItsPlaceholders) {
    const std::pair<unsigned long, std::size_t> texts[] = {
        {1, 0},     {3000, 0},  {3001, 0},  {3002, 0},  {3003, 0},  {3004, 0},  {3005, 0},  {3006, 0},
        {3007, 1},  {3008, 0},  {3009, 0},  {3010, 0},  {3012, 0},  {3013, 0},  {3014, 1},  {5001, 0},
        {5002, 0},  {5003, 0},  {5004, 0},  {5005, 0},  {5006, 0},  {5007, 1},  {5010, 1},  {5020, 1},
        {5100, 3},  {5101, 1},  {5102, 0},  {5200, 2},  {5201, 2},  {5202, 2},  {5300, 2},  {32874, 0},
        {5150, 1},  {5151, 1},  {5152, 1},  {5153, 2},  {5154, 0},  {5155, 1},  {5160, 0},  {5161, 0},
        {5162, 0},  {5163, 0},  {5164, 0},  {5165, 0},  {5166, 0},  {5170, 2},  {5171, 1},  {5172, 3},
        {5173, 1},  {5174, 0},  {5175, 1},  {5176, 0},  {5177, 0},  {5178, 0},  {5179, 0},  {5180, 0},
        {5181, 0},  {5182, 0},  {32875, 2}, {32930, 0}, {32931, 0}, {32932, 1}, {32933, 1}, {32962, 0},
        {32964, 0}, {32965, 0}, {32967, 0}, {32990, 0}, {32991, 0}, {32995, 0}, {33003, 1},
    };
    for (const char* language : {"english", "german"}) {
        IDynamicLinkLibrary library(language);
        for (auto [id, values] : texts) {
            const char* text = library.findString(id);
            ASSERT_NE(text, nullptr) << language << " lacks " << id;
            EXPECT_EQ(Placeholders(text), values) << language << " " << id;
        }
    }
}

TEST(LanguageLibraries, TablesAreSortedAndGermanIsGerman) {
    for (const char* language : {"english", "german", "ostrelrc"}) {
        IDynamicLinkLibrary library(language);
        const res::Table& table = library.table();
        for (std::size_t i = 1; i < table.stringCount; ++i)
            EXPECT_LT(table.strings[i - 1].id, table.strings[i].id) << language;
    }
    // Every text of the English library has its own German text; only names and words that are
    // the same in both languages may match.
    const std::set<std::string> sameInBoth = {"Ostrel", "OK", "~OK", "~Index"};
    IDynamicLinkLibrary english("english"), german("german");
    const res::Table& en = english.table();
    const res::Table& de = german.table();
    auto expectGerman = [&](const char* what, const char* englishText, const char* germanText) {
        std::string englishString = englishText ? englishText : "";
        if (englishString.empty())
            return;
        ASSERT_NE(germanText, nullptr) << what << " \"" << englishString << "\" has no German text";
        if (!sameInBoth.contains(englishString)) {
            EXPECT_NE(englishString, germanText) << what << " is English in the German library";
        }
    };
    for (std::size_t i = 0; i < en.stringCount; ++i)
        expectGerman("string", en.strings[i].text, german.findString(en.strings[i].id));
    ASSERT_EQ(en.dialogCount, de.dialogCount);
    for (std::size_t i = 0; i < en.dialogCount; ++i)
        expectGerman("dialog title", en.dialogs[i].title, de.dialogs[i].title);
    ASSERT_EQ(en.controlCount, de.controlCount);
    for (std::size_t i = 0; i < en.controlCount; ++i) {
        EXPECT_EQ(en.controls[i].id, de.controls[i].id);
        // The same control, behaving alike (default button, first state, enabled or not).
        EXPECT_EQ(en.controls[i].kind, de.controls[i].kind)
            << en.controls[i].dialogId << " " << en.controls[i].id;
        EXPECT_EQ(en.controls[i].style, de.controls[i].style)
            << en.controls[i].dialogId << " " << en.controls[i].id;
        if (en.controls[i].kind != res::pushButton || en.controls[i].id > 2)
            expectGerman("control", en.controls[i].text, de.controls[i].text);
    }
    ASSERT_EQ(en.menuItemCount, de.menuItemCount);
    for (std::size_t i = 0; i < en.menuItemCount; ++i) {
        expectGerman("menu item", en.menuItems[i].text, de.menuItems[i].text);
        // Key names as a German keyboard labels them.
        std::string germanText = de.menuItems[i].text ? de.menuItems[i].text : "";
        for (const char* englishKey : {"\tCtrl+", "\tDel", "+Del"})
            EXPECT_EQ(germanText.find(englishKey), std::string::npos) << germanText;
    }
}

namespace {
// The mnemonic of a text ("~" before it), lower-cased (ASCII and Latin-1 capitals); empty for none.
std::string Mnemonic(const char* text) {
    std::string s = text ? text : "";
    std::size_t at = s.find('~');
    if (at == std::string::npos || at + 1 >= s.size())
        return std::string();
    unsigned char first = static_cast<unsigned char>(s[at + 1]);
    if (first < 0x80)
        return std::string(1, static_cast<char>(std::tolower(first)));
    std::string letter = s.substr(at + 1, 2);
    // U+00C0..U+00DE (but U+00D7) are capitals whose small letter is 0x20 higher.
    unsigned char second = static_cast<unsigned char>(letter[1]);
    if (first == 0xC3 && second >= 0x80 && second <= 0x9E && second != 0x97)
        letter[1] = static_cast<char>(second + 0x20);
    return letter;
}
} // namespace

// Within one dialog, notebook page or menu, every mnemonic leads to one control or item only,
// and every field that takes typing can be reached from the keyboard through its label.
TEST(LanguageLibraries, MnemonicsAreUniqueInEveryDialogAndMenu) {
    for (const char* language : {"english", "german"}) {
        IDynamicLinkLibrary library(language);
        const res::Table& table = library.table();
        std::map<unsigned long, std::map<std::string, std::string>> dialogs, menus;
        std::map<unsigned long, int> focusTakers;
        auto claim = [&](auto& owners, unsigned long owner, const char* text) {
            std::string letter = Mnemonic(text);
            if (letter.empty())
                return;
            auto [previous, fresh] = owners[owner].emplace(letter, text);
            EXPECT_TRUE(fresh) << language << " " << owner << ": \"" << previous->second << "\" and \""
                               << text << "\" share Alt+" << letter;
        };
        for (std::size_t i = 0; i < table.controlCount; ++i) {
            const res::Control& control = table.controls[i];
            claim(dialogs, control.dialogId, control.text);
            // A field is reached through its label's key, unless it is the first control of its
            // dialog that takes the focus: the dialog opens with the focus in it.
            bool typed = control.kind == res::entryField || control.kind == res::comboBox;
            if (typed && focusTakers[control.dialogId] > 0) {
                const res::Control& label = table.controls[i - 1];
                EXPECT_TRUE(label.dialogId == control.dialogId && label.kind == res::staticText &&
                            !Mnemonic(label.text).empty())
                    << language << " " << control.dialogId << ": field " << control.id << " has no label key";
            }
            if (control.kind != res::staticText && control.kind != res::groupBox)
                ++focusTakers[control.dialogId];
            // The part-size field that the program puts beside this label.
            if (control.id == 32927) {
                EXPECT_FALSE(Mnemonic(control.text).empty()) << language << ": the part size has no key";
            }
        }
        for (std::size_t i = 0; i < table.menuItemCount; ++i)
            claim(menus, table.menuItems[i].menuId, table.menuItems[i].text);
        EXPECT_EQ(dialogs.size(), 7u) << language << ": every dialog and page with keys is checked";
    }
}
