// libFuzzer target: any bytes as a file given to the recognition of encoded text and to the
// decoder (search, windows, groups), once as a single part and once as two parts of one output.
// A begin line's name must never lead out of the target directory.
#include "decode.h"
#include "globals.h"
#include "idynamiclinklibrary.h"
#include "iexception.h"
#include "jobprogress.h"
#include "processfiles.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {
class NoProgress : public JobProgress {
public:
    void SetInputName(const IString&) override {}
    void SetOutputName(const IString&, bool) override {}
    void ShowRowContents() override {}
    void ShowPercent(unsigned percent) override {
        if (percent > 100)
            __builtin_trap();
    }
    void ShowError(const IException&) override {}
    void FileCreated(const IString&) override {}
};

std::string scratch;

void WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        __builtin_trap();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    languageResources = new IDynamicLinkLibrary("english");
    const char* shm = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    scratch = std::string(shm) + "/ostrel-fuzz-" + std::to_string(getpid()) + "-";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string first = scratch + "a.uue", second = scratch + "b.uue", output = scratch + "out";
    WriteBytes(first, data, size);
    WriteBytes(second, data + size / 2, size - size / 2);

    IString name;
    if (ProcessFiles::CheckEncoded(first.c_str(), name) == ProcessFiles::encodedWithBegin) {
        if (name.isEmpty() || name.indexOf('/') || name.indexOf('\\') || name == "." || name == ".." ||
            name.length() > 255)
            __builtin_trap();
    }
    NoProgress progress;
    PartSet one{first.c_str()};
    UUDecode single(DecodeEntry(output.c_str(), &one), &progress);
    single.DecodeAllParts();
    PartSet two{first.c_str(), second.c_str()};
    UUDecode parts(DecodeEntry(output.c_str(), &two), &progress);
    parts.DecodeAllParts();
    return 0;
}
