// Encoded text as users bring it: long begin lines, lines of text before the data and at the top
// of later parts, damaged lines, lines of many CRs, a missing middle part. Each input decodes
// byte for byte, or its job reports the failure once and keeps its sources.
#include "classictext.h"
#include "codecfixture.h"
#include "messagetext.h"

#include <cstdio>
#include <functional>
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

// The text with every line's trailing blanks cut, as some mailers and editors do.
std::string CutTrailingBlanks(const std::string& text) {
    std::string cut;
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        std::string line = text.substr(start, end - start);
        line.erase(line.find_last_not_of(' ') + 1);
        cut += line + "\n";
    }
    return cut;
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
        std::optional<std::string> bytes;     // none: a reported failure
        unsigned long message = 5001;         // the one report's text when it fails
        IString text = {};                    // that text with its values, where it has any
        std::optional<std::string> kept = {}; // what the output holds after the failure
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
                EXPECT_EQ(progress.errors[0].text(), c.text.isEmpty() ? MessageText(c.message) : c.text)
                    << c.name;
            }
            if (c.kept) {
                EXPECT_TRUE(ReadFile(dir.file("out")) == *c.kept) << c.name;
            }
        }
        for (const std::string& path : paths)
            EXPECT_EQ(ReadFile(path), c.parts[&path - paths.data()]) << c.name << ": the input stays";
    }

    // The standard output of a shell command run in the test's directory.
    std::string Run(const std::string& command) {
        std::string output;
        FILE* pipe = ::popen(("cd '" + dir.path() + "' && " + command).c_str(), "r");
        EXPECT_NE(pipe, nullptr) << command;
        if (!pipe)
            return output;
        char buffer[65536];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, got);
        EXPECT_EQ(::pclose(pipe), 0) << command;
        return output;
    }
    // The same with input as its standard input.
    std::string RunOn(const std::string& command, const std::string& input) {
        WriteFile(dir.file("stdin"), input);
        return Run(command + " < stdin");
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
         ClassicParts(data, With(&ClassicStyle::beforeBegin, {"From: a@b", "Subject: MADE BY HAND", ""})),
         data},
        {"blank line after the begin line", ClassicParts(data, With(&ClassicStyle::afterBegin, {""})), data},
        {"comment lines after the begin line",
         ClassicParts(data, With(&ClassicStyle::afterBegin, {"# packed for you", "", "enjoy"})), data},
        {"short file with a comment after its begin line",
         ClassicParts(data.substr(0, 100), With(&ClassicStyle::afterBegin, {"note"})), data.substr(0, 100)},
        {"empty file", ClassicParts("", {}), ""},
    };
    for (std::size_t length : {200u, 253u, 254u, 255u, 256u, 300u, 509u, 510u, 600u})
        cases.push_back(
            {"begin line of " + std::to_string(length), ClassicParts(data, WithBeginLineOf(length)), data});
    for (std::size_t lines = 1; lines <= 3; ++lines) {
        ClassicStyle posted;
        posted.laterPartTop = {"section 2 of 2 of file data.bin  < by a posting tool >", "",
                               "sum -r/size 1/2"};
        posted.laterPartTop.resize(lines);
        cases.push_back({std::to_string(lines) + " lines of text atop later parts",
                         ClassicParts(data, posted, {0, 40, 100}), data});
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
            EXPECT_TRUE(ReadFile(dir.file("out")) == data)
                << "name of " << length << ", part size " << maxPartKb;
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
    for (std::size_t at = everyOther.find("\nM"); at != std::string::npos;
         at = everyOther.find("\nM", at + 70))
        everyOther[at + 1] = 'L';
    const std::vector<Case> cases = {
        {"M turned into L in the middle", {Damaged(text, 50, lengthTo('L'))}, std::nullopt},
        {"M turned into a in the middle", {Damaged(text, 50, lengthTo('a'))}, std::nullopt},
        {"first line of a window damaged", {Damaged(text, 4, lengthTo('L'))}, std::nullopt},
        {"first data line damaged", {Damaged(text, 0, lengthTo('a'))}, std::nullopt},
        {"last full line damaged", {Damaged(text, 110, lengthTo('L'))}, std::nullopt},
        {"a line of text inside the data carries nothing",
         {Damaged(text, 30, [](std::string& t, std::size_t at) { t.insert(at, "hello there\n"); })},
         data},
        {"every second line damaged", {everyOther}, std::nullopt},
        {"line missing (no size line to tell)",
         {Damaged(text, 30, dropLine)},
         data.substr(0, 30 * 45) + data.substr(31 * 45)},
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
                   {Damaged(text, line,
                            [crs](std::string& t, std::size_t at) {
                                t.insert(at, std::string(crs, '\r') + "\n");
                            })},
                   data});
            // CRs at the end of a body line: its characters come first, the CRs after them as
            // pieces that carry nothing.
            Check({std::to_string(crs) + " CRs at the end of line " + std::to_string(line),
                   {Damaged(text, line,
                            [crs](std::string& t, std::size_t at) {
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
    for (std::size_t size = 0; size <= 45 * 9 + 1; ++size) {
        std::string data = RandomBytes(size, static_cast<unsigned>(size));
        for (const ClassicStyle& style : {ClassicStyle{}, python, crlf, note}) {
            const std::string text = ClassicParts(data, style)[0];
            Check({"size " + std::to_string(size), {text}, data});
            Check({"no line end after end, size " + std::to_string(size),
                   {text.substr(0, text.size() - style.lineEnd.size())},
                   data});
        }
        // Every line's last group holds zero bytes: its four blanks are cut.
        for (std::size_t at = 42; at + 3 <= size; at += 45)
            data.replace(at, 3, 3, '\0');
        Check({"trailing blanks cut, size " + std::to_string(size),
               {CutTrailingBlanks(ClassicParts(data, python)[0])},
               data});
    }
}

TEST_F(DecodeInputsTest, OurOwnPartsAtEveryPartSizeDecode) {
    for (std::size_t size :
         {0u, 1u, 45u, 90u, 45u * 16u, 45u * 17u, 1023u, 1024u, 45u * 23u, 45u * 33u, 45u * 34u, 2047u, 2048u,
          2049u, 45u * 100u, 45u * 101u - 1u, 45u * 400u, 20000u}) {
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

// The parts are claimed before the first is read; each is read through its claim, so a part whose
// name leads to another file by the time it is read is still read as it was claimed.
TEST_F(DecodeInputsTest, APartIsReadAsTheFileItsJobClaimed) {
    const std::string data = RandomBytes(3000, 8);
    const std::vector<std::string> paths = EncodeBytes(data, 1);
    ASSERT_GE(paths.size(), 2u);
    WriteFile(dir.file("other"), "not a part\n");
    progress.onInput = [&](const std::string& path) {
        if (path == paths[0])
            std::rename(dir.file("other").c_str(), paths[1].c_str());
    };
    EXPECT_EQ(Decode(paths, dir.file("out")), 0);
    EXPECT_TRUE(progress.errors.empty());
    EXPECT_TRUE(ReadFile(dir.file("out")) == data);
}

namespace {
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string TextOf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The text cut into pieces of n lines, as split -l does.
std::vector<std::string> Pieces(const std::string& text, std::size_t n) {
    const std::vector<std::string> lines = LinesOf(text);
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < lines.size(); at += n)
        pieces.push_back(TextOf({lines.begin() + at, lines.begin() + std::min(at + n, lines.size())}));
    return pieces;
}

// Every line changed by change (its line end, LF or CR LF, stays).
template <typename Change> std::string EveryLine(const std::string& text, Change change) {
    std::vector<std::string> lines = LinesOf(text);
    for (std::string& line : lines) {
        const bool cr = !line.empty() && line.back() == '\r';
        if (cr)
            line.pop_back();
        line = change(line) + (cr ? "\r" : "");
    }
    return TextOf(lines);
}

// The text with lines put in before its line number at.
std::string WithLinesAt(const std::string& text, std::size_t at, const std::vector<std::string>& added) {
    std::vector<std::string> lines = LinesOf(text);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
    return TextOf(lines);
}

// The number of the first line that begins with prefix.
std::size_t LineStarting(const std::string& text, const std::string& prefix) {
    const std::vector<std::string> lines = LinesOf(text);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(prefix, 0) == 0)
            return i;
    return lines.size();
}

// The text with the character at column of line number at set to c.
std::string WithCharacter(const std::string& text, std::size_t at, std::size_t column, char c) {
    std::vector<std::string> lines = LinesOf(text);
    lines[at][column] = c;
    return TextOf(lines);
}

// Each part as a news article or mail: headers, the part, a signature.
std::vector<std::string> Posted(const std::vector<std::string>& parts) {
    std::vector<std::string> posts;
    for (std::size_t i = 0; i < parts.size(); ++i)
        posts.push_back("From: poster@example.org\nNewsgroups: alt.binaries.test\nSubject: data.bin (" +
                        std::to_string(i + 1) + "/" + std::to_string(parts.size()) + ")\n\n" + parts[i] +
                        "\n-- \nJ. R. SMITH\n");
    return posts;
}

// All parts saved into one file, with the text of the messages between them.
std::string Digest(const std::vector<std::string>& parts) {
    static const std::vector<std::string> between = {"",
                                                     "-- ",
                                                     "J. R. SMITH",
                                                     "",
                                                     "---",
                                                     "=====",
                                                     "(2/3)",
                                                     " ",
                                                     ">",
                                                     "> quoted, as replies do",
                                                     "_=_ ",
                                                     "_=_ Part 002 of 003 of file data.bin",
                                                     "-----BEGIN PGP SIGNATURE-----",
                                                     "",
                                                     "iQEzBAEBCAAdFiEEk9",
                                                     "=Xb7A",
                                                     "-----END PGP SIGNATURE-----",
                                                     "--- CUT HERE ---",
                                                     "Message 1 of 3 ends here",
                                                     "MORE FOLLOWS IN PART 2",
                                                     "",
                                                     "------------------------------",
                                                     "",
                                                     "From: poster@example.org",
                                                     "Subject: data.bin (2/3)",
                                                     ""};
    std::string digest = "Digest of alt.binaries.test\n\n";
    for (const std::string& part : parts)
        digest += part + TextOf(between);
    return digest;
}

std::vector<std::string> Each(std::vector<std::string> parts,
                              const std::function<std::string(const std::string&, std::size_t)>& change) {
    for (std::size_t i = 0; i < parts.size(); ++i)
        parts[i] = change(parts[i], i);
    return parts;
}

const char pythonEncoder[] = "import binascii, sys\n"
                             "d = open(sys.argv[1], 'rb').read()\n"
                             "out = ['begin 644 ' + sys.argv[1] + '\\n']\n"
                             "out += [binascii.b2a_uu(d[i:i + 45]).decode() for i in range(0, len(d), 45)]\n"
                             "out += [binascii.b2a_uu(b'').decode(), 'end\\n']\n"
                             "sys.stdout.write(''.join(out))\n";
const char perlEncoder[] = "open(my $f, '<', 'data.bin'); binmode $f; local $/; my $d = <$f>;\n"
                           "print \"begin 644 data.bin\\n\", pack('u', $d), \"`\\nend\\n\";\n";
const char quotedPrintable[] =
    "import quopri, sys\nquopri.encode(sys.stdin.buffer, sys.stdout.buffer, False)\n";
const std::string md5Line = "MD5: 5D41402ABC4B2A76B9719D911017C592";
} // namespace

// Text made by sharutils, uuenview, Python's binascii, Perl's pack and this program, laid out as
// mail and news are: headers, signatures, digests, quoted replies, CUT HERE lines, split parts,
// lines ending in tabs, text lines beginning with M. Each decodes byte for byte without a word;
// damage, a quoted-printable body and another file's data are reported once and the sources kept.
TEST_F(DecodeInputsTest, OtherToolsAndRealLayouts) {
    const std::string data = RandomBytes(20000, 21);
    WriteFile(dir.file("data.bin"), data);
    WriteFile(dir.file("uu.py"), pythonEncoder);
    WriteFile(dir.file("uu.pl"), perlEncoder);
    WriteFile(dir.file("qp.py"), quotedPrintable);
    const std::string shar = Run("uuencode data.bin data.bin");
    const std::string python = Run("python3 uu.py data.bin");
    const std::string perl = Run("perl uu.pl");
    std::vector<std::string> uuenview;
    for (const std::string& name :
         LinesOf(Run("mkdir uv && cd uv && uuenview -u -200 -od . ../data.bin >/dev/null && ls")))
        uuenview.push_back(ReadFile(dir.file("uv/" + name)));
    ASSERT_EQ(uuenview.size(), 3u);
    std::vector<std::string> own;
    for (const std::string& part : EncodeBytes(data, 4))
        own.push_back(ReadFile(part));
    ASSERT_GE(own.size(), 5u);
    const std::string ownWhole = ReadFile(EncodeBytes(data)[0]);
    const std::vector<std::string> sharParts = Pieces(shar, 150);
    const std::size_t sharFirstData = LineStarting(shar, "begin ") + 1;
    const std::size_t sharShortLine = LinesOf(shar).size() - 3; // before the zero-length line and end
    auto tab = [](const std::string& line) { return line + "\t"; };

    // Whole lines only: a last part may hold the zero-length line and end alone.
    const std::string whole = RandomBytes(45 * 60, 26);
    WriteFile(dir.file("whole.bin"), whole);
    const std::string pythonWhole = Run("python3 uu.py whole.bin");
    const std::vector<std::string> pythonWholeParts = Pieces(pythonWhole, LinesOf(pythonWhole).size() - 2);
    ASSERT_EQ(pythonWholeParts.back(), " \nend\n");
    auto atopLastPart = [](const std::string& line) {
        return [line](const std::string& part, std::size_t i) { return i > 0 ? line + "\n" + part : part; };
    };

    const std::string a = RandomBytes(3000, 22), b = RandomBytes(4000, 23);
    WriteFile(dir.file("a.bin"), a);
    WriteFile(dir.file("b.bin"), b);
    const std::string sharA = Run("uuencode a.bin a.bin");
    const std::string sharB = Run("uuencode b.bin a.bin");
    const std::vector<Case> cases = {
        // The program's own parts: a last part of two full lines.
        {"our own 17,605 bytes in 4 KB parts",
         [&] {
             std::vector<std::string> texts;
             for (const std::string& part : EncodeBytes(RandomBytes(17605, 24), 4))
                 texts.push_back(ReadFile(part));
             return texts;
         }(),
         RandomBytes(17605, 24)},
        // Good text that is no damage.
        {"uuenview -u -200 parts with their _=_ headers", uuenview, data},
        {"sharutils parts posted with headers and a signature", Posted(sharParts), data},
        {"our own parts posted", Posted(own), data},
        {"Python's binascii parts posted", Posted(Pieces(python, 150)), data},
        {"Perl's pack parts posted", Posted(Pieces(perl, 150)), data},
        {"uuenview parts posted", Posted(uuenview), data},
        {"a quoted reply around each part",
         Each(sharParts,
              [](const std::string& part, std::size_t) {
                  return "> Could you post data.bin again?\n>\n> Thanks\n\n" + part +
                         "\n> -- \n> A. N. OTHER\n";
              }),
         data},
        {"sharutils parts in one digest", {Digest(sharParts)}, data},
        {"our own parts in one digest", {Digest(own)}, data},
        {"uuenview parts in one digest", {Digest(uuenview)}, data},
        {"Python's parts in one digest", {Digest(Pieces(python, 100))}, data},
        {"capital CUT HERE lines around each part",
         Each(own,
              [](const std::string& part, std::size_t) {
                  return "--- CUT HERE --- CUT HERE ---\n" + part + "--- CUT HERE --- CUT HERE ---\n";
              }),
         data},
        {"a lower-case line beginning with M after each part",
         Each(sharParts,
              [](const std::string& part, std::size_t i) {
                  return part + "Message " + std::to_string(i + 1) + " of 5 ends here\n";
              }),
         data},
        {"split right after the short last line", Pieces(shar, sharShortLine + 1), data},
        {"a signature atop a last part that holds the short line",
         Each(Pieces(shar, sharShortLine), atopLastPart("-- ")), data},
        {"a signature atop a last part that holds the zero-length line alone",
         Each(pythonWholeParts, atopLastPart("-- ")), whole},
        {"a part header atop a last part that holds the zero-length line alone",
         Each(pythonWholeParts, atopLastPart("(2/2)")), whole},
        {"split between the zero-length line and end", Pieces(shar, sharShortLine + 2), data},
        // Lines ending in a tab or in blanks: a mailer's addition.
        {"sharutils with a tab after every line", {EveryLine(shar, tab)}, data},
        {"Python's text with a tab after every line", {EveryLine(python, tab)}, data},
        {"our own parts with a tab before every line end",
         Each(own, [&](const std::string& part, std::size_t) { return EveryLine(part, tab); }), data},
        {"blanks after every line",
         {EveryLine(perl, [](const std::string& line) { return line + "   "; })},
         data},
        // Text lines beginning with M beside the data carry nothing.
        {"MORE FOLLOWS IN PART 2 at the end of a part, MD5 atop the next",
         Each(sharParts,
              [&](const std::string& part, std::size_t i) {
                  return (i > 0 ? md5Line + "\n" : "") + part + "MORE FOLLOWS IN PART " +
                         std::to_string(i + 2) + "\n";
              }),
         data},
        {"a line of text of a full line's length inside the data",
         {WithLinesAt(shar, 100, {"Meanwhile the lines of this text are all sixty-one long......"})},
         data},
        {"MD5 right after the begin line", {WithLinesAt(shar, sharFirstData, {md5Line})}, data},
        {"MORE FOLLOWS right after the begin line",
         {WithLinesAt(shar, sharFirstData, {"MORE FOLLOWS IN PART 2"})},
         data},
        {"MD5 at the end of our own parts",
         Each(own, [&](const std::string& part, std::size_t) { return part + md5Line + "\r\n"; }), data},
        // A byte-order mark is no part of the first line.
        {"a byte-order mark before begin", {"\xEF\xBB\xBF" + shar}, data},
        {"a byte-order mark atop a later part",
         Each(sharParts,
              [](const std::string& part, std::size_t i) { return (i == 1 ? "\xEF\xBB\xBF" : "") + part; }),
         data},
        {"the begin line twice before the data",
         {WithLinesAt(shar, sharFirstData, {"begin 644 data.bin"})},
         data},
        // Damage where the data begins is reported like damage further on.
        {"the first data line with a character changed",
         {WithCharacter(shar, sharFirstData, 20, 'a')},
         std::nullopt,
         5002},
        {"the first data line with its length character changed",
         {WithCharacter(shar, sharFirstData, 0, 'L')},
         std::nullopt},
        {"the last line of a part with its length character changed",
         Each(sharParts, [](const std::string& part,
                            std::size_t i) { return i == 0 ? WithCharacter(part, 149, 0, 'L') : part; }),
         std::nullopt},
        {"the first line atop a later part changed",
         Each(sharParts, [](const std::string& part,
                            std::size_t i) { return i == 2 ? WithCharacter(part, 0, 33, 'q') : part; }),
         std::nullopt, 5002},
        {"our own part's first line changed",
         Each(own, [](const std::string& part,
                      std::size_t i) { return i == 1 ? WithCharacter(part, 0, 7, 'x') : part; }),
         std::nullopt, 5002},
        {"Python's first data line with a character changed",
         {WithCharacter(python, 1, 40, '~')},
         std::nullopt,
         5002},
        // A quoted-printable body saved raw (= written =3D, long lines broken).
        {"sharutils text saved as quoted-printable", {RunOn("python3 qp.py", shar)}, std::nullopt},
        {"our own text saved as quoted-printable", {RunOn("python3 qp.py", ownWhole)}, std::nullopt},
        // Another file's data is never written into this output.
        {"two files in one shell archive",
         {Run("shar -B a.bin b.bin 2>/dev/null")},
         std::nullopt,
         5201,
         MessageText(5201, {"in.0000", "out"}),
         a},
        {"another set's part after this output's end",
         {sharA, Pieces(sharB, 40)[1]},
         std::nullopt,
         5201,
         MessageText(5201, {"in.0001", "out"}),
         a},
        {"a second text whose begin line has a tab",
         {sharA, "begin\t644 b.bin\n" + sharB.substr(sharB.find('\n') + 1)},
         std::nullopt,
         5201,
         MessageText(5201, {"in.0001", "out"}),
         a},
        {"a begin line inside the data",
         {WithLinesAt(shar, 100, {"begin 644 other.bin"})},
         std::nullopt,
         5201,
         MessageText(5201, {"in.0000", "out"})},
    };
    for (const Case& c : cases)
        Check(c);
}

// The decoder looks at the lines after a line before it takes it (for an end line, for data going
// on after a line whose blanks were cut). Those lines may lie past the end of what the stream's
// buffer holds: reading them must not move the line being judged. Here the first line after the
// begin line has its blanks cut and lies just before the buffer's end, with more than a buffer's
// worth of data after it.
TEST_F(DecodeInputsTest, LookingAheadAcrossARefillLosesNothing) {
    std::string data = RandomBytes(300000, 25);
    data.replace(42, 3, 3, '\0'); // the first line's last group: four blanks, cut
    ClassicStyle python;
    python.zero = ' ';
    const std::string text = CutTrailingBlanks(ClassicParts(data, python)[0]);
    ASSERT_EQ(text.find('\n', text.find('\n') + 1) - text.find('\n'), 58u)
        << "a full line cut to 57 characters";
    // Where the first refill comes: the end of the first buffer (a tiny buffer refills often).
    const std::size_t capacity = InFileStream::bufferCapacity();
    const std::size_t refill = capacity * ((4000 + capacity - 1) / capacity);
    const std::string filler = std::string(59, 'x') + "\n";
    for (std::size_t before = 1; before <= 260; before += 3) {
        // Text lines, then the begin line so that the first body line starts `before` bytes
        // ahead of the refill.
        const std::size_t firstLine = refill - before;
        const std::size_t beginLine = text.find('\n') + 1;
        std::string padding;
        while (padding.size() + filler.size() + 1 + beginLine < firstLine)
            padding += filler;
        padding += std::string(firstLine - beginLine - padding.size() - 1, 'y') + "\n";
        Check({"first line " + std::to_string(before) + " bytes before a refill", {padding + text}, data});
    }
}
