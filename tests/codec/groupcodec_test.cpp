#include "groupdecoder.h"
#include "groupencoder.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {
// The code's value of one character, or -1: blank to underscore are 0 to 63, the backquote 0.
int Value(unsigned char c) {
    return c == '`' ? 0 : c >= 0x20 && c <= 0x5F ? c - 0x20 : -1;
}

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

TEST(GroupDecoder, EveryWayAgreesWithTheFormatOnAnyCharacters) {
    std::vector<std::pair<const char*, GroupDecoders::Function>> ways{{"scalar", &GroupDecoders::Scalar},
                                                                      {"ssse3", GroupDecoders::Ssse3()},
                                                                      {"avx2", GroupDecoders::Avx2()},
                                                                      {"chosen", &DecodeGroups}};
    for (auto [name, decode] : ways) {
        if (!decode)
            continue; // not on this processor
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
            std::vector<unsigned char> out(GroupDecodeWriteSize(groups));
            ASSERT_EQ(decode(chars.data(), groups, out.data()), valid) << name << " round " << round;
            if (valid) {
                ASSERT_TRUE(std::equal(expected.begin(), expected.end(), out.begin()))
                    << name << " round " << round;
            }
        }
    }
}

TEST(GroupEncoder, AgreesWithTheFormatAndDecodesBack) {
    std::mt19937 random(11);
    for (int round = 0; round < 20000; ++round) {
        const std::size_t groups = random() % 16;
        std::vector<unsigned char> bytes(GroupEncodeReadSize(groups));
        for (unsigned char& b : bytes)
            b = static_cast<unsigned char>(random());
        std::string chars(GroupEncodeWriteSize(groups) + 16, '\0');
        EncodeGroups(bytes.data(), groups, chars.data());
        for (std::size_t g = 0; g < groups; ++g) {
            const unsigned bits =
                unsigned(bytes[3 * g]) << 16 | unsigned(bytes[3 * g + 1]) << 8 | bytes[3 * g + 2];
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ(chars[4 * g + k], static_cast<char>(((bits >> (18 - 6 * k)) & 63) + 0x20)) << round;
        }
        chars.replace(groups * 4, std::string::npos, std::string(GroupDecodeReadSize(groups) + 16, ' '));
        std::vector<unsigned char> back(GroupDecodeWriteSize(groups));
        ASSERT_TRUE(DecodeGroups(chars.data(), groups, back.data()));
        ASSERT_TRUE(std::equal(bytes.begin(), bytes.begin() + 3 * groups, back.begin())) << round;
    }
}
