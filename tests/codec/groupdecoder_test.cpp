#include "groupdecoder.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {
// The code's value of one character, or -1: blank to underscore are 0 to 63, the backquote 0.
int Value(unsigned char c) { return c == '`' ? 0 : c >= 0x20 && c <= 0x5F ? c - 0x20 : -1; }

// Group by group, as the format defines it.
bool Reference(const std::string& chars, std::size_t groups, std::vector<unsigned char>& out) {
    out.clear();
    for (std::size_t g = 0; g < groups; ++g) {
        int v[4];
        for (int k = 0; k < 4; ++k)
            if ((v[k] = Value(static_cast<unsigned char>(chars[4 * g + k]))) < 0)
                return false;
        out.push_back(static_cast<unsigned char>(v[0] << 2 | v[1] >> 4));
        out.push_back(static_cast<unsigned char>((v[1] & 15) << 4 | v[2] >> 2));
        out.push_back(static_cast<unsigned char>((v[2] & 3) << 6 | v[3]));
    }
    return true;
}
} // namespace

TEST(GroupDecoder, AgreesWithTheFormatOnAnyCharacters) {
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        const std::size_t groups = random() % 22;
        // Mostly valid text, sometimes one stray byte anywhere (also in the read-ahead padding).
        std::string chars(GroupDecodeReadSize(groups) + 16, ' ');
        for (char& c : chars)
            c = static_cast<char>(0x20 + random() % 65);
        if (round % 3 == 0)
            chars[random() % chars.size()] = static_cast<char>(random() % 256);
        std::vector<unsigned char> expected;
        const bool valid = Reference(chars, groups, expected);
        std::vector<unsigned char> out(groups * 3 + 16);
        ASSERT_EQ(DecodeGroups(chars.data(), groups, out.data()), valid) << "round " << round;
        if (valid) {
            ASSERT_TRUE(std::equal(expected.begin(), expected.end(), out.begin())) << "round " << round;
        }
    }
}
