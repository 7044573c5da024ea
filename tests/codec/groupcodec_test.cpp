#include "groupdecoder.h"
#include "groupencoder.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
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

namespace {
// A page of memory with an inaccessible page after it: a read or write past the last bytes faults.
class GuardedPage {
public:
    GuardedPage() {
        size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        base = static_cast<char*>(
            ::mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        EXPECT_NE(base, MAP_FAILED);
        EXPECT_EQ(::mprotect(base + size, size, PROT_NONE), 0);
    }
    ~GuardedPage() { ::munmap(base, 2 * size); }
    GuardedPage(const GuardedPage&) = delete;
    GuardedPage& operator=(const GuardedPage&) = delete;
    // The last n bytes before the inaccessible page (n at most a page).
    char* last(std::size_t n) const { return base + size - n; }

private:
    char* base;
    std::size_t size;
};

// A full line's characters: 60 of the code (blank to backquote).
std::string FullLineCharacters(std::mt19937& random) {
    std::string chars(60, ' ');
    for (char& c : chars)
        c = static_cast<char>(0x20 + random() % 65);
    return chars;
}
} // namespace

// Lines as a file holds them (a length character, the 60 characters, a line end of one to three
// characters), the last one's characters 64 bytes before an inaccessible page and its output
// ending fullLinesDecodeSlack bytes before another; sometimes one stray byte anywhere, also among
// the characters read past a line's groups, which never count.
TEST(GroupDecoder, EveryWayDecodesFullLinesUpToTheFirstWithACharacterOutsideTheCode) {
    std::vector<std::pair<const char*, GroupDecoders::LinesFunction>> ways{
        {"scalar", &GroupDecoders::LinesScalar},
        {"ssse3", GroupDecoders::LinesSsse3()},
        {"avx2", GroupDecoders::LinesAvx2()},
        {"avx512", GroupDecoders::LinesAvx512()},
        {"chosen", &DecodeFullLines}};
    const char* const lineEnds[] = {"\n", "\r\n", "!\r\n"};
    GuardedPage input, output;
    for (auto [name, decode] : ways) {
        if (!decode)
            continue; // not on this processor
        std::mt19937 random(5);
        for (int round = 0; round < 4000; ++round) {
            const std::size_t count = random() % 9;
            std::string text;
            std::vector<std::size_t> starts;
            for (std::size_t i = 0; i < count; ++i) {
                starts.push_back(text.size() + 1);
                text += 'M';
                text += FullLineCharacters(random);
                text += lineEnds[random() % 3];
            }
            const std::size_t readEnd = count ? starts.back() + 64 : 0;
            while (text.size() < readEnd)
                text += static_cast<char>(0x20 + random() % 65);
            text.resize(readEnd);
            if (round % 2 == 0 && !text.empty())
                text[random() % text.size()] = static_cast<char>(random() % 256);
            std::size_t valid = 0;
            std::vector<unsigned char> expected, bytes;
            while (valid < count && Reference(text.substr(starts[valid], 60), 15, bytes)) {
                expected.insert(expected.end(), bytes.begin(), bytes.end());
                ++valid;
            }
            char* in = std::copy(text.begin(), text.end(), input.last(text.size())) - text.size();
            auto* out = reinterpret_cast<unsigned char*>(output.last(count * 45 + fullLinesDecodeSlack));
            std::vector<const char*> lines;
            for (std::size_t start : starts)
                lines.push_back(in + start);
            ASSERT_EQ(decode(lines.data(), count, out), valid) << name << " round " << round;
            ASSERT_TRUE(std::equal(expected.begin(), expected.end(), out)) << name << " round " << round;
        }
    }
}

// Every way writes "M", the groups' characters and the line end of each line, one line after
// another, reading no further than 7 bytes past the input and writing no further than
// fullLinesWriteSlack past the last line.
TEST(GroupEncoder, EveryWayEncodesFullLinesWithTheirLengthCharacterAndLineEnd) {
    std::vector<std::pair<const char*, GroupEncoders::LinesFunction>> ways{
        {"scalar", &GroupEncoders::LinesScalar},
        {"ssse3", GroupEncoders::LinesSsse3()},
        {"avx2", GroupEncoders::LinesAvx2()},
        {"avx512", GroupEncoders::LinesAvx512()},
        {"chosen", &EncodeFullLines}};
    GuardedPage input, output;
    for (auto [name, encode] : ways) {
        if (!encode)
            continue; // not on this processor
        std::mt19937 random(13);
        for (int round = 0; round < 4000; ++round) {
            const bool crLf = round % 2 == 0;
            const std::size_t lines = random() % 9;
            auto* bytes = reinterpret_cast<unsigned char*>(input.last(lines * 45 + 7));
            char* out = output.last(lines * FullLineSize(crLf) + fullLinesWriteSlack);
            for (std::size_t i = 0; i < lines * 45 + 7; ++i)
                bytes[i] = static_cast<unsigned char>(random());
            std::string expected;
            for (std::size_t line = 0; line < lines; ++line) {
                expected += 'M';
                for (std::size_t g = 0; g < 15; ++g) {
                    char characters[4];
                    EncodeGroup(bytes + line * 45 + g * 3, characters);
                    expected.append(characters, 4);
                }
                expected += crLf ? "\r\n" : "\n";
            }
            encode(bytes, lines, out, crLf);
            ASSERT_EQ(std::string(out, expected.size()), expected) << name << " round " << round;
        }
    }
}
