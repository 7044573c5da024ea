// A second instance's jobs for the tests: holds files the way a job of another running program
// does, told what to do a line at a time on its standard input, and says what happened on its
// standard output.
//   claimholder read PATH             reads PATH as a job's input
//   claimholder write PATH            writes an output for PATH (a user's file there is replaced)
//   claimholder encode INPUT TARGET   encodes INPUT into TARGET (ending with '/'), automatic names,
//                                     one part, overwrite on
// It prints "held" (or the outcome's number when refused), then waits for a line: "commit" puts
// a written output in place; "go" lets the encode job write; end of input ends it. After the
// work it prints "done" and the result, and waits for the end of its input before it lets go.
#include "encode.h"
#include "fileclaims.h"
#include "globals.h"
#include "idynamiclinklibrary.h"
#include "iexception.h"
#include "jobprogress.h"
#include "settingsprofile.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {
class Quiet : public JobProgress {
public:
    void SetInputName(const IString&) override {}
    void SetOutputName(const IString&, bool) override {}
    void ShowRowContents() override {}
    void ShowPercent(unsigned) override {}
    void ShowError(const IException& error) override {
        std::cout << "error " << error.text().str() << std::endl;
    }
    void FileCreated(const IString& path) override { std::cout << "created " << path.str() << std::endl; }
};

std::string NextLine() {
    std::string line;
    std::getline(std::cin, line);
    return line;
}

void WaitForEnd() {
    while (std::cin && !NextLine().empty()) {
    }
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    const std::string mode = argv[1];
    const IString path = argv[2];
    FileClaims claims;
    if (mode == "read") {
        std::cout << (claims.AddInput(path) ? "held" : "refused") << std::endl;
        WaitForEnd();
        return 0;
    }
    if (mode == "write") {
        OutFileStream output;
        int error = 0;
        const FileClaims::Outcome outcome = claims.OpenOutput(path, true, output, FileMode::binary, error);
        if (outcome != FileClaims::opened) {
            std::cout << outcome << std::endl;
            return 0;
        }
        std::cout << "held" << std::endl;
        if (NextLine() == "commit") {
            output.write("written by the other instance");
            output.close();
            const FileClaims::Outcome committed = claims.CommitOutput(path, 0644, true, error);
            std::cout << "done " << committed << std::endl;
        }
        WaitForEnd();
        return 0;
    }
    if (mode == "encode" && argc == 4) {
        char scratch[] = "/tmp/claimholder-XXXXXX";
        if (!::mkdtemp(scratch))
            return 2;
        languageResources = new IDynamicLinkLibrary("english");
        theSettings = new SettingsProfile((std::string(scratch) + "/ostrel.ini").c_str(), 1);
        theSettings->SetAutoOutputFileName(1);
        theSettings->SetOverwriteEncodedFiles(1);
        theSettings->SetMultiPartOutput(0);
        Quiet progress;
        UUEncode job(path, argv[3], &progress);
        IString name;
        if (!job.OpenInput() || job.NextPartName(name) != 0) {
            std::cout << "refused" << std::endl;
            return 0;
        }
        std::cout << "held" << std::endl;
        if (NextLine() == "go") {
            const int failure = job.WriteParts(name);
            std::cout << "done " << failure << std::endl;
        }
        WaitForEnd();
        job.claims.ReleaseAll();
        delete theSettings;
        std::remove((std::string(scratch) + "/ostrel.ini").c_str());
        ::rmdir(scratch);
        return 0;
    }
    return 2;
}
