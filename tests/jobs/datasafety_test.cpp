// Whole actions checked on disk afterwards: inputs, names, settings and the answers given in the
// real dialogs (the name and existing-file dialogs on the encode job's thread, the existing-file
// dialog of ProcessFiles). Every input stays byte for byte unless a whole decode deleted it with
// "uudecode delete source" on; every announced output decodes to its source; no file is written
// by two jobs.
#include "iradiobutton.h"
#include "jobfixture.h"
#include "jobprogress.h"
#include "messagetext.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {
class SilentProgress : public JobProgress {
public:
    void SetInputName(const IString&) override {}
    void SetOutputName(const IString&, bool) override {}
    void ShowRowContents() override {}
    void ShowPercent(unsigned) override {}
    void ShowError(const IException&) override { ++errors; }
    void FileCreated(const IString&) override {}
    int errors = 0;
};

// The bytes that the parts (full paths) decode to, or "<damaged>".
std::string DecodedBytes(const std::vector<std::string>& parts, const std::string& scratch) {
    PartSet set;
    for (const std::string& part : parts)
        set.insert(part.c_str());
    SilentProgress progress;
    int failure = 0;
    {
        UUDecode job(DecodeEntry(scratch.c_str(), set), &progress);
        failure = job.DecodeAllParts();
    }
    std::string bytes = ReadFile(scratch);
    ::unlink(scratch.c_str());
    return failure || progress.errors ? "<damaged>" : bytes;
}

std::map<std::string, std::string> Snapshot(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const std::string& name : Listing(dir))
        if (FileExists(dir + name))
            files[dir + name] = ReadFile(dir + name);
    return files;
}

using DialogAction = Answerer::DialogAction;
DialogAction Type(unsigned long field, std::string text, unsigned long button, unsigned long radio = 0) {
    return [=](IFrameWindow& d) {
        if (radio)
            static_cast<IRadioButton*>(d.windowWithId(radio))->select();
        TypeAndPress(d, field, text.c_str(), button);
        return d.result();
    };
}
// The existing-file dialog (330): a new name, or overwrite with an empty one; skip is 334.
DialogAction NewName(std::string name) {
    return Type(335, std::move(name), 1);
}
DialogAction Skip() {
    return [](IFrameWindow&) { return 3ul; };
}
// The name dialog (32934): a name, its following parts numbered from it or asked for each.
DialogAction PartName(std::string name, bool askEach = false) {
    return Type(32937, std::move(name), 1, askEach ? 32940 : 32938);
}

struct Output {
    std::vector<std::string> parts;   // full paths, in part order; a part name ending in '*' takes every
                                      // file of the target that starts with what precedes it
    std::vector<std::string> sources; // the output decodes to one of these files' first contents
};

struct Case {
    const char* name;
    std::function<void(JobFixture&)> setUp; // settings and files
    std::vector<std::string> process;       // full paths
    std::vector<DialogAction> answers;
    std::vector<std::pair<unsigned long, std::string>> refusals = {}; // message id, file name
    std::vector<unsigned long> dialogs = {};                          // the dialogs shown, in order
    std::vector<Output> outputs = {};                                 // complete encoded outputs
    std::map<std::string, std::string> changed = {};                  // files written on purpose: contents
    std::vector<std::string> deleted = {};                            // inputs a whole decode deleted
    std::vector<std::string> incomplete = {};                         // parts of a declined output
};

class DataSafetyTest : public JobFixture {
protected:
    void SetUp() override {
        JobFixture::SetUp();
        Defaults();
    }
    // Automatic names, 32 KB parts, questions on; no order question.
    static void Defaults() {
        theSettings->SetAutoOutputFileName(1);
        theSettings->SetOverwriteEncodedFiles(0);
        theSettings->SetMultiPartOutput(1);
        theSettings->SetMaxPartSize(32);
        theSettings->SetConfirmFileOrder(0);
    }
    std::vector<std::string> Expand(const std::vector<std::string>& parts) {
        std::vector<std::string> paths;
        for (const std::string& part : parts) {
            if (part.back() != '*') {
                paths.push_back(part);
                continue;
            }
            const std::string prefix = part.substr(0, part.size() - 1);
            const std::string dirPath = prefix.substr(0, prefix.rfind('/') + 1);
            for (const std::string& name : Listing(dirPath))
                if ((dirPath + name).rfind(prefix, 0) == 0)
                    paths.push_back(dirPath + name);
        }
        return paths;
    }
    void Run(const Case& c) {
        for (const std::string& d : {in, out})
            for (const std::string& name : Listing(d))
                ::unlink((d + name).c_str());
        ::mkdir((out + "sub").c_str(), 0700);
        SetUpProgram();
        Defaults();
        c.setUp(*this);
        const auto before = Snapshot(in), beforeOut = Snapshot(out);
        Answerer local;
        for (const DialogAction& answer : c.answers)
            local.QueueDialog(answer);
        pane->created.clear();
        Process(c.process);
        // The notices reach the pane before the finish commands that ended the wait.

        // The dialogs and the boxes that said why a name was refused.
        EXPECT_EQ(local.DialogIds(), c.dialogs) << c.name;
        std::vector<std::string> refusals;
        for (const IString& text : local.BoxTexts())
            refusals.push_back(text.str());
        std::vector<std::string> expected;
        for (const auto& [id, file] : c.refusals)
            expected.push_back(MessageText(id, {file.c_str()}).str());
        EXPECT_EQ(refusals, expected) << c.name;

        // Inputs and the user's files: unchanged unless written or deleted on purpose.
        std::map<std::string, std::string> all = before;
        all.insert(beforeOut.begin(), beforeOut.end());
        for (const auto& [path, bytes] : all) {
            const bool deleted = std::count(c.deleted.begin(), c.deleted.end(), path) != 0;
            EXPECT_EQ(FileExists(path), !deleted) << c.name << ": " << path;
            if (c.changed.count(path)) {
                EXPECT_TRUE(ReadFile(path) == c.changed.at(path)) << c.name << ": " << path;
            } else if (!deleted) {
                EXPECT_TRUE(ReadFile(path) == bytes) << c.name << ": " << path << " changed";
            }
        }
        for (const auto& [path, bytes] : c.changed)
            EXPECT_TRUE(ReadFile(path) == bytes) << c.name << ": " << path;

        // Every announced file once, each a part of a whole output that decodes to its source.
        std::vector<std::string> announced = pane->created;
        std::sort(announced.begin(), announced.end());
        EXPECT_TRUE(std::adjacent_find(announced.begin(), announced.end()) == announced.end()) << c.name;
        std::vector<std::string> accounted = c.incomplete;
        for (const auto& [path, bytes] : c.changed)
            accounted.push_back(path);
        for (const Output& output : c.outputs) {
            const std::vector<std::string> parts = Expand(output.parts);
            ASSERT_FALSE(parts.empty()) << c.name;
            accounted.insert(accounted.end(), parts.begin(), parts.end());
            const std::string decoded = DecodedBytes(parts, dir.file("scratch"));
            bool matches = false;
            for (const std::string& source : output.sources)
                matches = matches || decoded == all.at(source);
            EXPECT_TRUE(matches) << c.name << ": " << parts.front() << " does not decode to its source";
        }
        std::sort(accounted.begin(), accounted.end());
        EXPECT_EQ(announced, accounted) << c.name;
    }
};

TEST_F(DataSafetyTest, WholeActionsKeepEveryFile) {
    // The two inputs of one name are large, so that the job that names its first part first is
    // still writing when the other one names its own (it works at idle priority, the other not).
    const std::string a = Bytes(4 << 20, 1), b = Bytes(4 << 20, 2), s = Bytes(200000, 3), r = Bytes(5000, 4);
    const std::string x = Bytes(20000, 5), p = Bytes(3500, 6);
    const auto file = [](std::string path, std::string bytes) {
        return [path = std::move(path), bytes = std::move(bytes)](JobFixture&) { WriteFile(path, bytes); };
    };
    // Paths are fixed by the fixture's directories.
    const std::string i = in, o = out;
    const Case cases[] = {
        {"own input r.000 as its automatic name, overwrite on: refused, then a new name",
         [&](JobFixture& f) {
             file(o + "r.000", r)(f);
             theSettings->SetOverwriteEncodedFiles(1);
         },
         {o + "r.000"},
         {NewName("r.uue")},
         {{5150, "r.000"}},
         {330},
         {{{o + "r.uue"}, {o + "r.000"}}}},
        {"own input r.000, overwrite answered in the dialog: refused again, then skipped",
         file(o + "r.000", r),
         {o + "r.000"},
         {NewName(""), Skip()},
         {{5150, "r.000"}, {5150, "r.000"}},
         {330, 330}},
        {"own input given as the new name, spelled another way: refused again, then skipped",
         file(o + "r.000", r),
         {o + "r.000"},
         {NewName(o + "sub/../r.000"), Skip()},
         {{5150, "r.000"}, {5150, "r.000"}},
         {330, 330}},
        {"own input s.001 reached as the second part: refused, the first part stays incomplete",
         [&](JobFixture& f) {
             file(o + "s.001", s)(f);
             theSettings->SetOverwriteEncodedFiles(1);
         },
         {o + "s.001"},
         {Skip()},
         {{5150, "s.001"}},
         {330},
         {},
         {},
         {},
         {o + "s.000"}},
        {"two inputs, one set of automatic names: one job writes them, the other is refused",
         [&](JobFixture& f) {
             file(i + "a.bin", a)(f);
             file(i + "a.txt", b)(f);
         },
         {i + "a.bin", i + "a.txt"},
         {Skip()},
         {{5152, "a.000"}},
         {330},
         {{{o + "a.*"}, {i + "a.bin", i + "a.txt"}}}},
        {"the same with overwrite on: overwrite never means another job's file",
         [&](JobFixture& f) {
             file(i + "a.bin", a)(f);
             file(i + "a.txt", b)(f);
             theSettings->SetOverwriteEncodedFiles(1);
         },
         {i + "a.bin", i + "a.txt"},
         {Skip()},
         {{5152, "a.000"}},
         {330},
         {{{o + "a.*"}, {i + "a.bin", i + "a.txt"}}}},
        {"the name dialog given the input's own name, then o.uue: derived names decode back",
         [&](JobFixture& f) {
             file(i + "x.bin", x)(f);
             theSettings->SetAutoOutputFileName(0);
             theSettings->SetMaxPartSize(4);
         },
         {i + "x.bin"},
         {PartName(i + "x.bin"), PartName("o.uue")},
         {{5150, "x.bin"}},
         {32934, 32934},
         {{{o + "o.uue*"}, {i + "x.bin"}}}},
        {"an earlier part typed another way, overwrite on: refused and asked again",
         [&](JobFixture& f) {
             file(i + "p.bin", p)(f);
             theSettings->SetAutoOutputFileName(0);
             theSettings->SetOverwriteEncodedFiles(1);
             theSettings->SetMaxPartSize(4);
         },
         {i + "p.bin"},
         {PartName("p1.uue", true), PartName(o + "sub/../p1.uue", true), PartName("p2.uue", true)},
         {{5151, "p1.uue"}},
         {32934, 32934, 32934},
         {{{o + "p1.uue", o + "p2.uue"}, {i + "p.bin"}}}},
    };
    for (const Case& c : cases)
        Run(c);
}

// Two decode jobs never write one output: a new name that a started job writes drops the entry,
// and its parts stay although "uudecode delete source" is on.
TEST_F(DataSafetyTest, NewNameOfAStartedDecodeJobDropsTheEntry) {
    const std::string a = Bytes(20000, 7), b = Bytes(20000, 8);
    theSettings->SetMultiPartOutput(0);
    EncodedParts("a.bin", a);
    EncodedParts("b.bin", b);
    const std::string aPart = in + "a.uue", bPart = in + "b.uue";
    std::rename((in + "a.000").c_str(), aPart.c_str());
    std::rename((in + "b.000").c_str(), bPart.c_str());
    const std::string encodedA = ReadFile(aPart);
    Case c{"a.bin and b.bin exist; overwrite, then the new name a.bin, then overwrite",
           [&](JobFixture&) {
               theSettings->SetMultiPartOutput(0);
               theSettings->SetDeleteDecodeSource(1);
               WriteFile(out + "a.bin", "old a");
               WriteFile(out + "b.bin", "old b");
           },
           {aPart, bPart},
           {NewName(""), NewName("a.bin"), NewName("")},
           {},
           {330, 330}};
    c.changed = {{out + "a.bin", a}};
    c.deleted = {aPart};
    // Run() clears the directories: put the encoded parts back in its set-up.
    const auto setUp = c.setUp;
    const std::string encodedB = ReadFile(bPart);
    c.setUp = [&, setUp](JobFixture& f) {
        WriteFile(aPart, encodedA);
        WriteFile(bPart, encodedB);
        setUp(f);
    };
    Run(c);
}
} // namespace
