#include "idynamiclinklibrary.h"

#include <gtest/gtest.h>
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
        {5002, 0},  {5003, 0},  {5004, 0},  {5005, 0},  {5006, 0},  {5007, 1},  {5010, 1},  {5020, 1},  {5200, 2},  {32874, 0},
        {32875, 2}, {32930, 0}, {32931, 0}, {32932, 1}, {32933, 1}, {32962, 0}, {32964, 0}, {32965, 0},
        {32967, 0}, {32990, 0}, {32991, 0}, {32995, 0}, {33003, 1},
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
    IDynamicLinkLibrary english("english"), german("german");
    EXPECT_STRNE(english.findString(3008), german.findString(3008));
}
