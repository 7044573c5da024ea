// Whole actions over encoded parts: the program's own sets of every kind are recognised, grouped
// and decoded under their own names, and nothing else is written; another set under a name
// already taken, and another file's data after an output's own, are told and never merged, and
// their files are kept.
#include "jobfixture.h"
#include "messagetext.h"

#include <map>

namespace {
class DecodeGroupingTest : public JobFixture {
protected:
    void SetUp() override {
        JobFixture::SetUp();
        theSettings->SetConfirmFileOrder(0);
        theSettings->SetDeleteDecodeSource(1);
    }
    // Encodes bytes as name in parts of kb KB (or one file when kb is below 0) and renames the
    // parts to begin with prefix in place of the name's stem; returns their names.
    std::vector<std::string> Set(const std::string& name, const std::string& bytes, int kb,
                                 const std::string& prefix = "") {
        theSettings->SetMultiPartOutput(kb >= 0);
        theSettings->SetMaxPartSize(kb >= 0 ? static_cast<unsigned>(kb) : 32);
        std::vector<std::string> parts = EncodedParts(name, bytes);
        if (!prefix.empty())
            for (std::string& part : parts) {
                const std::string renamed = prefix + part.substr(part.rfind('.'));
                std::rename((in + part).c_str(), (in + renamed).c_str());
                part = renamed;
            }
        return parts;
    }
    std::map<std::string, std::string> Contents(const std::vector<std::string>& names) {
        std::map<std::string, std::string> contents;
        for (const std::string& name : names)
            contents[name] = ReadFile(in + name);
        return contents;
    }
};

TEST_F(DecodeGroupingTest, OurOwnSetsComeBackUnderTheirNamesAndNothingElseIsWritten) {
    const struct {
        std::string name;
        std::size_t size;
        int kb;
    } sets[] = {
        {"y.bin", 17605, 4},      // the last of seven parts holds two full lines
        {"small.bin", 300, -1},   // fewer than eight full lines in all
        {"short.bin", 300, 4},    // the same as the one part of a set
        {"my file.bin", 5000, 1}, // a blank in its name
        {"zero.bin", 45 * 31, 1}, // the last part holds the zero-length line and the trailer alone
    };
    std::vector<std::string> all, names;
    for (const auto& set : sets) {
        const std::vector<std::string> parts =
            Set(set.name, Bytes(set.size, static_cast<unsigned>(set.size)), set.kb);
        all.insert(all.end(), parts.begin(), parts.end());
        names.push_back(set.name);
    }
    ASSERT_EQ(
        std::count_if(all.begin(), all.end(), [](const std::string& n) { return n.rfind("y.", 0) == 0; }), 7);
    ASSERT_EQ(ReadFile(in + all.back()).rfind(" \r\nend\r\n", 0), 0u) << "zero.bin's last part";
    Process(all);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(Listing(out), names) << "each output under its own name, nothing encoded";
    for (const auto& set : sets)
        EXPECT_TRUE(ReadFile(out + set.name) == Bytes(set.size, static_cast<unsigned>(set.size))) << set.name;
    EXPECT_TRUE(Listing(in).empty()) << "every output whole: every part deleted";
    EXPECT_TRUE(answerer.Boxes().empty());
}

// Two different files posted under one name: the first set decodes; the second set's begin part
// is told (OK leaves it out, Cancel ends the action) and its parts never join the first output.
TEST_F(DecodeGroupingTest, ASecondSetUnderATakenNameIsToldAndKept) {
    const std::string first = Bytes(3000, 5), second = Bytes(3000, 6);
    const std::vector<std::string> x = Set("a.bin", first, 1, "x"), y = Set("a.bin", second, 1, "y");
    ASSERT_GE(y.size(), 2u);
    std::vector<std::string> all = x;
    all.insert(all.end(), y.begin(), y.end());
    const std::map<std::string, std::string> before = Contents(all);
    for (IMessageBox::Response answer : {IMessageBox::cancel, IMessageBox::ok}) {
        Answerer local;
        local.QueueBox(answer);
        Process(all);
        std::vector<IString> told{MessageText(5202, {"y.000", "a.bin"})};
        if (answer == IMessageBox::ok)
            for (std::size_t i = 1; i < y.size(); ++i)
                told.push_back(MessageText(5007, {("/" + y[i]).c_str()}));
        EXPECT_EQ(local.BoxTexts(), told);
        if (answer == IMessageBox::cancel) {
            EXPECT_TRUE(Listing(out).empty());
            EXPECT_EQ(Contents(all), before);
        } else {
            EXPECT_EQ(Listing(out), std::vector<std::string>{"a.bin"});
            EXPECT_TRUE(ReadFile(out + "a.bin") == first);
            EXPECT_EQ(Listing(in), y);
            for (const std::string& part : y)
                EXPECT_EQ(ReadFile(in + part), before.at(part)) << part;
        }
    }
}

// A second text whose begin line is not seen (a tab after "begin") is taken for a later part of
// the file before it; the decode job finds another file's data after that file's end, says so,
// writes none of it and keeps both texts. A byte-order mark before a begin line hides nothing.
TEST_F(DecodeGroupingTest, AnotherFilesDataAfterAnOutputIsNeverMerged) {
    const std::string aData = Bytes(3000, 7), bData = Bytes(4000, 8), cData = Bytes(2000, 9);
    Set("a.bin", aData, -1);
    Set("b.bin", bData, -1);
    Set("c.bin", cData, -1);
    std::string b = ReadFile(in + "b.000");
    b.replace(b.find("begin 644"), 6, "begin\t");
    WriteFile(in + "b.000", b);
    WriteFile(in + "c.000", "\xEF\xBB\xBF" + ReadFile(in + "c.000"));
    const std::map<std::string, std::string> before = Contents({"a.000", "b.000"});
    Process({"a.000", "b.000", "c.000"});
    EXPECT_EQ(answerer.BoxTexts(), std::vector<IString>{MessageText(5201, {"b.000", "a.bin"})});
    EXPECT_EQ(Listing(out), (std::vector<std::string>{"a.bin", "c.bin"}));
    EXPECT_TRUE(ReadFile(out + "a.bin") == aData) << "a.bin holds its own data alone";
    EXPECT_TRUE(ReadFile(out + "c.bin") == cData);
    EXPECT_EQ(Listing(in), (std::vector<std::string>{"a.000", "b.000"}));
    EXPECT_EQ(Contents({"a.000", "b.000"}), before);
}
} // namespace
