// jobbench: encodes and decodes one 64 MiB file through the jobs themselves (ProcessFiles, job
// threads, progress rows, headless), and through the bare codec, and prints both MB/s for each
// direction with the jobs' cost over the codec. Best of three runs each.
#include "decodejob.h"
#include "encodejob.h"

#include "finishjob.h"
#include "globals.h"
#include "iapplication.h"
#include "icommandhandler.h"
#include "idynamiclinklibrary.h"
#include "iframewindow.h"
#include "isetcanvas.h"
#include "jobhost.h"
#include "jobprogress.h"
#include "processfiles.h"
#include "quietprogress.h"
#include "settingsprofile.h"
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr std::size_t fileSize = 64u << 20;
constexpr int runs = 3;

// The main window's part for the jobs: its progress canvas, its collections, its finish commands.
class BenchHost : public IFrameWindow, public ICommandHandler, public JobHost {
public:
    BenchHost() : IFrameWindow(1), canvas(10, this, this) {
        sizeTo(ISize(800, 560));
        handleEventsFor(this);
    }
    ~BenchHost() override { stopHandlingEventsFor(this); }
    bool AddProgressRow(std::uint32_t) override { return true; }
    void RemoveProgressRow(std::int32_t, const std::function<void()>&) override {}
    IString TargetDirectory() const override { return target; }
    IWindow* HostWindow() override { return this; }
    void Run(const fs::path& file) {
        std::set<IString> dropped{file.c_str()};
        { ProcessFiles action(dropped, &canvas, this, nullptr, decodes, encodes); }
        // The message loop as the program runs it: it wakes for each call from a job's thread.
        if (!decodes.empty() || !encodes.empty())
            loop.exec();
    }

    IString target;
    ISetCanvas canvas;
    QEventLoop loop;
    std::set<DecodeJob*> decodes;
    std::set<EncodeJob*> encodes;

protected:
    void QuitWhenIdle() {
        if (decodes.empty() && encodes.empty())
            loop.quit();
    }
    bool command(ICommandEvent& event) override {
        if (event.commandId() == 2004)
            FinishJob(decodes, static_cast<DecodeJob*>(event.value().asPointer()));
        else if (event.commandId() == 322)
            FinishJob(encodes, static_cast<EncodeJob*>(event.value().asPointer()));
        else
            return false;
        QuitWhenIdle();
        return true;
    }
};

// Runs the jobs and the bare codec in turn, each into a fresh output after a sync, so that neither
// pays for the other's write-back; the best time of each counts.
std::pair<double, double> BestOfEach(const std::function<void()>& jobs, const std::function<void()>& codec,
                                     const std::function<void()>& removeOutputs) {
    double best[2] = {1e30, 1e30};
    for (int i = 0; i < 2 * runs; ++i) {
        removeOutputs();
        ::sync();
        const auto start = Clock::now();
        (i % 2 == 0 ? jobs : codec)();
        best[i % 2] = std::min(best[i % 2], std::chrono::duration<double>(Clock::now() - start).count());
    }
    return {fileSize / 1e6 / best[0], fileSize / 1e6 / best[1]};
}

void Print(const char* direction, double jobs, double codec) {
    std::printf("%-7s jobs %8.1f MB/s   codec %8.1f MB/s   jobs cost %5.1f%%\n", direction, jobs, codec,
                (codec / jobs - 1.0) * 100.0);
}
} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    IApplication app;
    app.setUserResourceLibrary("english");
    (void)argc;
    (void)argv;
    fs::path dir = fs::temp_directory_path() / ("jobbench-" + std::to_string(::getpid()));
    fs::create_directories(dir / "in");
    fs::create_directories(dir / "jobs");
    fs::create_directories(dir / "codec");
    languageResources = new IDynamicLinkLibrary("english");
    theSettings = new SettingsProfile((dir / "ostrel.ini").c_str(), 1);
    theSettings->SetMultiPartOutput(0);
    theSettings->SetAutoOutputFileName(1);
    theSettings->SetOverwriteEncodedFiles(1);
    theSettings->SetOverwriteDecodedFiles(1);
    {
        std::mt19937 random(1);
        std::string data(fileSize, '\0');
        for (char& c : data)
            c = static_cast<char>(random());
        std::ofstream(dir / "in" / "data.bin", std::ios::binary).write(data.data(), data.size());
    }
    const IString jobsDir = (dir / "jobs").string().c_str() + IString("/");
    const IString codecDir = (dir / "codec").string().c_str() + IString("/");
    BenchHost host;
    host.target = jobsDir;

    QuietProgress quiet;
    const auto [encodeJobs, encodeCodec] =
        BestOfEach([&] { host.Run(dir / "in" / "data.bin"); },
                   [&] {
                       UUEncode codec((dir / "in" / "data.bin").c_str(), codecDir, &quiet);
                       IString name;
                       if (codec.OpenInput() && codec.NextPartName(name) == 0)
                           codec.WriteParts(name);
                   },
                   [&] {
                       fs::remove(dir / "jobs" / "data.000");
                       fs::remove(dir / "codec" / "data.000");
                   });
    // Decode the part the jobs wrote, from a directory of its own so the output lands beside it.
    host.Run(dir / "in" / "data.bin");
    fs::create_directories(dir / "encoded");
    fs::rename(dir / "jobs" / "data.000", dir / "encoded" / "data.000");
    const auto [decodeJobs, decodeCodec] =
        BestOfEach([&] { host.Run(dir / "encoded" / "data.000"); },
                   [&] {
                       UUDecode codec(DecodeEntry(codecDir + "data.bin",
                                                  PartSet{(dir / "encoded" / "data.000").c_str()}, true),
                                      &quiet);
                       codec.DecodeAllParts();
                   },
                   [&] {
                       fs::remove(dir / "encoded" / "data.bin");
                       fs::remove(dir / "codec" / "data.bin");
                   });
    Print("encode", encodeJobs, encodeCodec);
    Print("decode", decodeJobs, decodeCodec);
    delete theSettings;
    theSettings = nullptr;
    delete languageResources;
    fs::remove_all(dir);
    return 0;
}
