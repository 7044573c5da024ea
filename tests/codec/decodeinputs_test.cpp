// Encoded text as users bring it: long begin lines, lines of text before the data and at the top
// of later parts, damaged lines, lines of many CRs, a missing middle part. Each input decodes
// byte for byte, or its job reports the failure once and keeps its sources.
#include "classictext.h"
#include "codecfixture.h"
#include "messagetext.h"

#include <cstdio>
#include <optional>

namespace {
// The style with its begin line made exactly length characters long.
ClassicStyle WithBeginLineOf(std::size_t length, ClassicStyle style = {}) {
    const std::string prefix = "begin 644 /home/u/";
    style.beginLine = prefix + std::string(length - prefix.size() - 4, 'd') + "/r.b";
    return style;
}

ClassicStyle With(std::vector<std::string> ClassicStyle::*lines, std::vector<std::string> text) {
    ClassicStyle style;
    style.*lines = std::move(text);
    return style;
}

// The single text of the parts, with the body line at index `line` (counted from the begin line's
// next line) changed by change.
template <typename Change> std::string Damaged(const std::string& text, std::size_t line, Change change) {
    std::string damaged = text;
    std::size_t at = damaged.find("\nbegin ");
    for (std::size_t i = 0; i <= line; ++i)
        at = damaged.find('\n', at + 1);
    change(damaged, at + 1);
    return damaged;
}
} // namespace

class DecodeInputsTest : public CodecTest {
protected:
    struct Case {
        std::string name;
        std::vector<std::string> parts;
        std::optional<std::string> bytes; // none: a reported failure
        unsigned long message = 5001;     // the one report's text when it fails
    };

    void Check(const Case& c) {
        std::vector<std::string> paths;
        for (std::size_t i = 0; i < c.parts.size(); ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "in.%04zu", i);
            paths.push_back(dir.file(name));
            WriteFile(paths.back(), c.parts[i]);
        }
        progress.errors.clear();
        const int failure = Decode(paths, dir.file("out"));
        if (c.bytes) {
            EXPECT_EQ(failure, 0) << c.name;
            EXPECT_TRUE(progress.errors.empty()) << c.name << ": " << progress.errors[0].text().str();
            EXPECT_TRUE(ReadFile(dir.file("out")) == *c.bytes) << c.name;
        } else {
            EXPECT_EQ(failure, 1) << c.name;
            ASSERT_EQ(progress.errors.size(), 1u) << c.name << ": one report per output";
            if (c.message != 5100) {
                EXPECT_EQ(progress.errors[0].text(), MessageText(c.message)) << c.name;
            }
        }
        for (const std::string& path : paths)
            EXPECT_EQ(ReadFile(path), c.parts[&path - paths.data()]) << c.name << ": the input stays";
    }
};

TEST_F(DecodeInputsTest, TextAroundTheDataCostsNoByte) {
    const std::string data = RandomBytes(5000, 1); // 111 full lines and one of 5 bytes
    const std::string one = ClassicParts(data, {})[0];
    ClassicStyle python; // Python's uu and binascii: blanks for 0, a blank line before "end"
    python.zero = ' ';
    ClassicStyle crlf;
    crlf.lineEnd = "\r\n";
    std::vector<Case> cases = {
        {"sharutils' own layout", {one}, data},
        {"blank for zero", ClassicParts(data, python), data},
        {"CR LF", ClassicParts(data, crlf), data},
        {"mail headers before the begin line",
         ClassicParts(data, With(&ClassicStyle::beforeBegin, {"From: a@b", "Subject: MADE BY HAND", ""})), data},
        {"blank line after the begin line", ClassicParts(data, With(&ClassicStyle::afterBegin, {""})), data},
        {"comment lines after the begin line",
         ClassicParts(data, With(&ClassicStyle::afterBegin, {"# packed for you", "", "enjoy"})), data},
        {"short file with a comment after its begin line",
         ClassicParts(data.substr(0, 100), With(&ClassicStyle::afterBegin, {"note"})), data.substr(0, 100)},
        {"empty file", ClassicParts("", {}), ""},
    };
    for (std::size_t length : {200u, 253u, 254u, 255u, 256u, 300u, 509u, 510u, 600u})
        cases.push_back({"begin line of " + std::to_string(length), ClassicParts(data, WithBeginLineOf(length)), data});
    for (std::size_t lines = 1; lines <= 3; ++lines) {
        ClassicStyle posted;
        posted.laterPartTop = {"section 2 of 2 of file data.bin  < by a posting tool >", "", "sum -r/size 1/2"};
        posted.laterPartTop.resize(lines);
        cases.push_back({std::to_string(lines) + " lines of text atop later parts", ClassicParts(data, posted, {0, 40, 100}),
                         data});
    }
    for (const Case& c : cases)
        Check(c);
}

TEST_F(DecodeInputsTest, OurOwnTextUnderLongNamesDecodes) {
    const std::string data = RandomBytes(3000, 2);
    ::mkdir(dir.file("enc").c_str(), 0700);
    // Begin lines of 254 characters and more from 244 on (longer names leave no room for the
    // part number in a part's file name).
    for (std::size_t length : {1u, 200u, 243u, 244u, 250u, 251u}) {
        const std::string input = dir.file(std::string(length, 'n'));
        WriteFile(input, data);
        for (int maxPartKb : {-1, 0, 1}) {
            progress.created.clear();
            const std::vector<std::string> parts = Encode(input, dir.file("enc") + "/", maxPartKb);
            ASSERT_FALSE(parts.empty()) << length;
            progress.errors.clear();
            EXPECT_EQ(Decode(parts, dir.file("out")), 0) << length << " " << maxPartKb;
            EXPECT_TRUE(ReadFile(dir.file("out")) == data) << "name of " << length << ", part size " << maxPartKb;
            for (const std::string& part : parts)
                ::unlink(part.c_str());
        }
        ::unlink(input.c_str());
    }
}

TEST_F(DecodeInputsTest, DamagedLinesAreReportedOncePerOutput) {
    const std::string data = RandomBytes(5000, 3);
    const std::string text = ClassicParts(data, {})[0];
    auto lengthTo = [](char c) { return [c](std::string& t, std::size_t at) { t[at] = c; }; };
    auto dropLine = [](std::string& t, std::size_t at) { t.erase(at, t.find('\n', at) + 1 - at); };
    std::string everyOther = text; // 'M' turned into 'L' on every second line
    for (std::size_t at = everyOther.find("\nM"); at != std::string::npos; at = everyOther.find("\nM", at + 70))
        everyOther[at + 1] = 'L';
    const std::vector<Case> cases = {
        {"M turned into L in the middle", {Damaged(text, 50, lengthTo('L'))}, std::nullopt},
        {"M turned into a in the middle", {Damaged(text, 50, lengthTo('a'))}, std::nullopt},
        {"first line of a window damaged", {Damaged(text, 4, lengthTo('L'))}, std::nullopt},
        {"first data line damaged", {Damaged(text, 0, lengthTo('a'))}, std::nullopt},
        {"last full line damaged", {Damaged(text, 110, lengthTo('L'))}, std::nullopt},
        {"a line of text inside the data carries nothing", {Damaged(text, 30, [](std::string& t, std::size_t at) {
             t.insert(at, "hello there\n");
         })},
         data},
        {"every second line damaged", {everyOther}, std::nullopt},
        {"line missing (no size line to tell)", {Damaged(text, 30, dropLine)}, data.substr(0, 30 * 45) + data.substr(31 * 45)},
        {"begin line cut short", {text.substr(0, text.find("\nM") + 1)}, std::nullopt},
        {"no end line", {text.substr(0, text.find("\nend"))}, std::nullopt},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST_F(DecodeInputsTest, LinesOfManyCarriageReturns) {
    const std::string data = RandomBytes(45 * 40, 4);
    const std::string text = ClassicParts(data, {})[0];
    for (std::size_t crs : {1u, 254u, 300u, 3000u, 300000u}) {
        for (std::size_t line : {3u, 20u}) {
            // A line of CRs alone between intact lines carries nothing: the data is whole.
            Check({std::to_string(crs) + " CRs after line " + std::to_string(line),
                   {Damaged(text, line, [crs](std::string& t, std::size_t at) { t.insert(at, std::string(crs, '\r') + "\n"); })},
                   data});
            // CRs at the end of a body line: its characters come first, the CRs after them as
            // pieces that carry nothing.
            Check({std::to_string(crs) + " CRs at the end of line " + std::to_string(line),
                   {Damaged(text, line, [crs](std::string& t, std::size_t at) {
                       t.insert(t.find('\n', at), std::string(crs, '\r'));
                   })},
                   data});
        }
    }
}

TEST_F(DecodeInputsTest, ASetWithItsMiddlePartMissingIsReportedBySize) {
    const std::string data = RandomBytes(20000, 5);
    std::vector<std::string> parts = EncodeBytes(data, 4);
    ASSERT_GE(parts.size(), 4u);
    std::vector<std::string> texts;
    for (const std::string& part : parts)
        texts.push_back(ReadFile(part));
    Check({"whole set", texts, data});
    std::size_t missingBytes = 0; // a middle part holds full lines only
    for (std::size_t at = 0; (at = ("\n" + texts[2]).find("\nM", at)) != std::string::npos; ++at)
        missingBytes += 45;
    texts.erase(texts.begin() + 2);
    Check({"middle part missing", texts, std::nullopt, 5100});
    EXPECT_EQ(progress.errors[0].text(),
              MessageText(5100, {"out", IString(static_cast<unsigned>(data.size() - missingBytes)), "20000"}))
        << progress.errors[0].text().str();
    // Without the size line the same text decodes as it is.
    std::string& last = texts.back();
    last.erase(last.find("original file size"));
    progress.errors.clear();
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        paths.push_back(dir.file("q" + std::to_string(i)));
        WriteFile(paths.back(), texts[i]);
    }
    EXPECT_EQ(Decode(paths, dir.file("out")), 0);
    EXPECT_LT(ReadFile(dir.file("out")).size(), data.size());
}

// Every size across two windows' worth of lines, in the layouts other encoders write; and text
// whose trailing blanks were cut by a mailer or an editor (Python's blank for zero).
TEST_F(DecodeInputsTest, OrdinaryTextOfEverySizeDecodes) {
    ClassicStyle python;
    python.zero = ' ';
    ClassicStyle crlf;
    crlf.lineEnd = "\r\n";
    const ClassicStyle note = With(&ClassicStyle::afterBegin, {"", "a note"});
    auto cutTrailingBlanks = [](const std::string& text) {
        std::string cut;
        for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
            end = text.find('\n', start);
            std::string line = text.substr(start, end - start);
            line.erase(line.find_last_not_of(' ') + 1);
            cut += line + "\n";
        }
        return cut;
    };
    for (std::size_t size = 0; size <= 45 * 9 + 1; ++size) {
        std::string data = RandomBytes(size, static_cast<unsigned>(size));
        for (const ClassicStyle& style : {ClassicStyle{}, python, crlf, note}) {
            const std::string text = ClassicParts(data, style)[0];
            Check({"size " + std::to_string(size), {text}, data});
            Check({"no line end after end, size " + std::to_string(size),
                   {text.substr(0, text.size() - style.lineEnd.size())}, data});
        }
        // Every line's last group holds zero bytes: its four blanks are cut.
        for (std::size_t at = 42; at + 3 <= size; at += 45)
            data.replace(at, 3, 3, '\0');
        Check({"trailing blanks cut, size " + std::to_string(size), {cutTrailingBlanks(ClassicParts(data, python)[0])},
               data});
    }
}

TEST_F(DecodeInputsTest, OurOwnPartsAtEveryPartSizeDecode) {
    for (std::size_t size : {0u, 1u, 45u, 90u, 45u * 16u, 45u * 17u, 1023u, 1024u, 45u * 23u, 45u * 33u, 45u * 34u,
                             2047u, 2048u, 2049u, 45u * 100u, 45u * 101u - 1u, 45u * 400u, 20000u}) {
        const std::string data = RandomBytes(size, static_cast<unsigned>(size) + 9);
        for (int kb : {-1, 0, 1, 2, 3, 4, 5, 7, 16, 32}) {
            std::vector<std::string> parts = EncodeBytes(data, kb);
            std::vector<std::string> texts, crlfTexts;
            for (const std::string& part : parts) {
                texts.push_back(ReadFile(part));
                std::string c;
                for (char ch : texts.back()) {
                    if (ch == '\n')
                        c += '\r';
                    c += ch;
                }
                crlfTexts.push_back(c);
                ::unlink(part.c_str());
            }
            Check({"own size " + std::to_string(size) + " kb " + std::to_string(kb), texts, data});
            Check({"own CR LF size " + std::to_string(size) + " kb " + std::to_string(kb), crlfTexts, data});
        }
    }
}

// A part whose reading fails (this process's memory at address 0 gives EIO) leaves the output
// short: the job says so, although the other part holds a whole text.
TEST_F(DecodeInputsTest, APartThatCannotBeReadIsReported) {
    const std::string data = RandomBytes(1000, 6);
    ASSERT_EQ(::symlink("/proc/self/mem", dir.file("in.0000").c_str()), 0);
    WriteFile(dir.file("in.0001"), ClassicParts(data, {})[0]);
    EXPECT_EQ(Decode({dir.file("in.0000"), dir.file("in.0001")}, dir.file("out")), 1);
    ASSERT_EQ(progress.errors.size(), 1u);
    EXPECT_EQ(progress.errors[0].text(), MessageText(32933, {"in.0000"}));
}
