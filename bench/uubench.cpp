// uubench: runs the encode and decode jobs' file work without a window, to measure it.
//   uubench encode INPUT OUTDIR [--part-size KB]   parts with automatic names, as an encode job
//   uubench decode OUTPUT PART...                  parts in name order, as a decode job
//   uubench speed                                  MB/s of both on generated data
// Prints nothing else on success; a message and exit code 1 on failure.
#include "decode.h"
#include "encode.h"
#include "globals.h"
#include "idynamiclinklibrary.h"
#include "iexception.h"
#include "jobprogress.h"
#include "settingsprofile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;

struct Failure {
    std::string message;
};

// The row of a job that nobody sees: errors are kept, the rest is dropped.
class SilentProgress : public JobProgress {
public:
    void SetInputName(const IString&) override {}
    void SetOutputName(const IString&, bool) override {}
    void ShowRowContents() override {}
    void ShowPercent(unsigned) override {}
    void ShowError(const IException& error) override { errors.push_back(error.text().str()); }
    void FileCreated(const IString& path) override { created.push_back(path.str()); }
    std::vector<std::string> errors;
    std::vector<std::string> created;
};

// A settings file of its own in a temporary directory, removed again at the end. inMemory: the
// directory is made in /dev/shm where there is one (on a disk, making and removing it costs a few
// milliseconds of every run, which are no part of the codec's work); else in the temporary
// directory, on its disk, where `speed` writes its data too.
class BenchSettings {
public:
    explicit BenchSettings(bool inMemory) {
        const fs::path parent =
            inMemory && ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (parent / "uubench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw Failure{"cannot create a temporary directory"};
        dir = pattern;
        languageResources = new IDynamicLinkLibrary("english");
        // A ready file, loaded and never saved: the measurement is the codec's, not two synced
        // writes of a settings file.
        std::ofstream((dir / "ostrel.ini").string())
            << "[Ostrel]\ndefault left dir=\ndefault right dir=\nconfirm Exit=1\nconfirm file delete=1\n"
               "uudecode confirm file-order=1\nuudecode overwrite Files=0\nuudecode delete source=0\n"
               "output file-name=1\nuuencode overwrite files=1\nenable multi-part output=0\n"
               "max part-size=32\nlanguage=english\n";
        theSettings = new SettingsProfile((dir / "ostrel.ini").c_str(), 0);
    }
    ~BenchSettings() {
        // theSettings is left alone on purpose (deleting it would save it).
        delete languageResources;
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    fs::path dir;
};

std::string ErrorsOf(const SilentProgress& progress) {
    std::string text;
    for (const std::string& error : progress.errors)
        text += error + "\n";
    return text;
}

std::vector<std::string> Encode(const std::string& input, std::string outDir, long partSizeKb) {
    theSettings->SetMultiPartOutput(partSizeKb >= 0);
    if (partSizeKb >= 0)
        theSettings->SetMaxPartSize(static_cast<unsigned>(partSizeKb));
    if (outDir.empty() || outDir.back() != '/')
        outDir += '/';
    SilentProgress progress;
    UUEncode job(input.c_str(), outDir.c_str(), &progress);
    if (!fs::is_regular_file(input) || !job.OpenInput())
        throw Failure{"cannot open " + input + " for reading"};
    IString partName;
    if (job.NextPartName(partName) != 0 || job.WriteParts(partName) != 0)
        throw Failure{"encoding " + input + " failed\n" + ErrorsOf(progress)};
    return progress.created;
}

void Decode(const std::string& output, const std::vector<std::string>& parts) {
    if (!std::is_sorted(parts.begin(), parts.end()))
        throw Failure{"parts are decoded in name order: give them in that order"};
    PartSet partSet(parts.begin(), parts.end());
    SilentProgress progress;
    UUDecode job(DecodeEntry(output.c_str(), partSet, true), &progress);
    if (job.DecodeAllParts() != 0)
        throw Failure{"decoding into " + output + " failed\n" + ErrorsOf(progress)};
}

double Seconds(const std::chrono::steady_clock::time_point& since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Best of several runs of each direction on random data of several sizes, in MB/s of input data.
void Speed(const fs::path& dir) {
    struct Row {
        const char* label;
        std::size_t size;
        int repeats;
    } rows[] = {{"1 MiB", 1u << 20, 20}, {"16 MiB", 16u << 20, 5}, {"64 MiB", 64u << 20, 3}};
    std::printf("%-8s %12s %12s\n", "size", "encode MB/s", "decode MB/s");
    std::mt19937_64 random(1);
    for (const Row& row : rows) {
        const fs::path input = dir / "data.bin";
        {
            std::vector<std::uint64_t> data(row.size / 8);
            std::generate(data.begin(), data.end(), random);
            std::FILE* f = std::fopen(input.c_str(), "wb");
            if (!f || std::fwrite(data.data(), 8, data.size(), f) != data.size() || std::fclose(f) != 0)
                throw Failure{"cannot write test data"};
        }
        double encodeBest = 1e9, decodeBest = 1e9;
        std::vector<std::string> parts;
        for (int i = 0; i < row.repeats; ++i) {
            auto start = std::chrono::steady_clock::now();
            parts = Encode(input.string(), dir.string(), -1);
            encodeBest = std::min(encodeBest, Seconds(start));
            start = std::chrono::steady_clock::now();
            Decode((dir / "decoded.bin").string(), parts);
            decodeBest = std::min(decodeBest, Seconds(start));
        }
        if (fs::file_size(dir / "decoded.bin") != row.size)
            throw Failure{"decoded size differs"};
        std::printf("%-8s %12.0f %12.0f\n", row.label, row.size / encodeBest / 1e6,
                    row.size / decodeBest / 1e6);
    }
}

int Usage() {
    std::fprintf(stderr, "usage: uubench encode INPUT OUTDIR [--part-size KB]\n"
                         "       uubench decode OUTPUT PART...\n"
                         "       uubench speed\n");
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return Usage();
    try {
        BenchSettings settings(args[0] != "speed");
        if (args[0] == "encode" && (args.size() == 3 || (args.size() == 5 && args[3] == "--part-size"))) {
            long kb = -1;
            if (args.size() == 5) {
                char* end = nullptr;
                kb = std::strtol(args[4].c_str(), &end, 10);
                if (*end || kb < 0 || kb > 4000000)
                    throw Failure{"--part-size wants a number of kilobytes"};
            }
            if (!fs::is_directory(args[2]))
                throw Failure{args[2] + " is not a directory"};
            Encode(args[1], args[2], kb);
        } else if (args[0] == "decode" && args.size() >= 3) {
            Decode(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
        } else if (args[0] == "speed" && args.size() == 1) {
            Speed(settings.dir);
        } else {
            return Usage();
        }
    } catch (const Failure& failure) {
        std::fprintf(stderr, "uubench: %s\n", failure.message.c_str());
        return 1;
    } catch (const IException& error) {
        std::fprintf(stderr, "uubench: %s\n", error.text().c_str());
        return 1;
    }
    return 0;
}
