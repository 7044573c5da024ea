// batchbench: many small files processed in one action through the real main window (headless),
// as Ctrl+A, Ctrl+P in a pane does it, against the same codec work done on one thread.
//
//     batchbench [COUNT] [WORK_DIR]     # COUNT files of 1 KiB (10000 by default)
//
// Each round encodes the COUNT files in one action into a directory that the left pane shows,
// then decodes the COUNT encoded files in one action; the codec rounds do the same work with
// UUEncode and UUDecode on the calling thread, one file after the other. Jobs and codec take
// turns, three rounds each, and the best time of each counts. Printed for each direction: both
// times and their ratio, the peak resident size during the action (VmHWM, reset before it), the
// resident size before the action and once its jobs are gone, and the most threads seen at once.
// Every decoded file is compared with its input.
#include "decode.h"
#include "encode.h"
#include "globals.h"
#include "iapplication.h"
#include "idynamiclinklibrary.h"
#include "iexception.h"
#include "jobprogress.h"
#include "jobthreads.h"
#include "mainwindow.h"
#include "quietprogress.h"
#include "settingsprofile.h"

#include "commands.h"
#include "ieventids.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr std::size_t fileSize = 1024;
constexpr int rounds = 3;

// A field of /proc/self/status in kB (or a plain count), such as "VmHWM" or "Threads".
long Status(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, key.size(), key) == 0)
            return std::atol(line.c_str() + key.size());
    return -1;
}

void ResetPeak() {
    // "5" sets the peak resident size back to the present one.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Processor time of the calling thread, in seconds.
double ThreadSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct Figures {
    double seconds = 1e30;
    double uiSeconds = 0; // processor time of the user-interface thread
    long peakKb = 0, beforeKb = 0, afterKb = 0, threads = 0;
};

struct Action {
    std::vector<IString> files;
    IString target;
};

// One action through the main window: the target directory, the files and the process command
// as a pane sends them; returns once every job has finished and been deleted.
Figures RunAction(MainWindow& window, const Action& action) {
    using IEventIds::WM_COMMAND;
    Figures figures;
    window.leftPane.ChangeDirectory(action.target);
    QCoreApplication::processEvents();
    ::malloc_trim(0);
    figures.beforeKb = Status("VmRSS");
    ResetPeak();
    const auto start = Clock::now();
    const double uiStart = ThreadSeconds();
    window.postEvent(WM_COMMAND, CMD_SET_TARGET_DIRECTORY, action.target);
    for (const IString& file : action.files)
        window.postEvent(WM_COMMAND, CMD_ADD_FILE, file);
    window.postEvent(WM_COMMAND, CMD_PROCESS_FILES, 0ul);
    // The loop as the program runs it: asleep until an event comes (processEvents with a time
    // limit never sleeps, and a thread that keeps asking the system for events takes time from
    // the jobs and hides how busy the thread really is); a timer wakes it to look at the thread
    // count now and then.
    QTimer look;
    QObject::connect(&look, &QTimer::timeout,
                     [&] { figures.threads = std::max(figures.threads, Status("Threads")); });
    look.start(20);
    bool started = false;
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        started = started || !window.aUUDecodeSet.empty() || !window.aUUEncodeList.empty();
        if (started && window.aUUDecodeSet.empty() && window.aUUEncodeList.empty() &&
            JobThreads::Running() == 0)
            break;
    }
    look.stop();
    QCoreApplication::processEvents();
    figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    figures.uiSeconds = ThreadSeconds() - uiStart;
    figures.peakKb = Status("VmHWM");
    // Measured as before the action: what the allocator keeps of freed memory is given back first.
    ::malloc_trim(0);
    figures.afterKb = Status("VmRSS");
    return figures;
}

// The best time, the highest peak and thread count, the size before the first round and after
// the latest one.
void Keep(Figures& kept, const Figures& round, int index) {
    if (round.seconds < kept.seconds)
        kept.uiSeconds = round.uiSeconds;
    kept.seconds = std::min(kept.seconds, round.seconds);
    kept.peakKb = std::max(kept.peakKb, round.peakKb);
    kept.threads = std::max(kept.threads, round.threads);
    if (index == 0)
        kept.beforeKb = round.beforeKb;
    kept.afterKb = round.afterKb;
}

double Time(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void EncodeOnOneThread(const Action& action) {
    QuietProgress quiet;
    for (const IString& file : action.files) {
        UUEncode codec(file, action.target, &quiet);
        IString name;
        if (codec.OpenInput() && codec.NextPartName(name) == 0)
            codec.WriteParts(name);
    }
}

void DecodeOnOneThread(const Action& action, const std::vector<IString>& outputs) {
    QuietProgress quiet;
    for (std::size_t i = 0; i < action.files.size(); ++i) {
        UUDecode codec(DecodeEntry(outputs[i], PartSet{action.files[i]}, true), &quiet);
        codec.DecodeAllParts();
    }
}

std::string ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void Print(const char* direction, std::size_t count, const Figures& jobs, double codec) {
    std::printf("%-7s %zu files: jobs %.2f s (user-interface thread busy %.2f s), one thread %.2f s (%.2fx); "
                "peak %.1f MB (before the first round %.1f MB, "
                "after the last %.1f MB); at most %ld threads\n",
                direction, count, jobs.seconds, jobs.uiSeconds, codec, jobs.seconds / codec,
                jobs.peakKb / 1024.0, jobs.beforeKb / 1024.0, jobs.afterKb / 1024.0, jobs.threads);
}
} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10000;
    const fs::path dir = argc > 2 ? fs::path(argv[2]) / ("batchbench-" + std::to_string(::getpid()))
                                  : fs::current_path() / ("batchbench-" + std::to_string(::getpid()));
    IApplication app;
    app.setUserResourceLibrary("english");
    fs::create_directories(dir / "in");
    languageResources = new IDynamicLinkLibrary("english");
    theSettings = new SettingsProfile((dir / "ostrel.ini").c_str(), 1);
    theSettings->SetMultiPartOutput(0);
    theSettings->SetAutoOutputFileName(1);
    theSettings->SetConfirmFileOrder(0);
    theSettings->SetDeleteDecodeSource(0);

    Action encode;
    std::vector<std::string> inputs;
    {
        std::mt19937 random(1);
        for (std::size_t i = 0; i < count; ++i) {
            std::string data(fileSize, '\0');
            for (char& c : data)
                c = static_cast<char>(random());
            char name[32];
            std::snprintf(name, sizeof name, "file%05zu.bin", i);
            std::ofstream(dir / "in" / name, std::ios::binary).write(data.data(), data.size());
            encode.files.push_back((dir / "in" / name).c_str());
            inputs.push_back(std::move(data));
        }
    }
    // Every round writes into fresh directories: nothing is overwritten, nothing asked.
    int fresh = 0;
    auto freshDirectory = [&] {
        const fs::path made = dir / ("out" + std::to_string(++fresh));
        fs::create_directories(made);
        return IString(made.c_str()) + "/";
    };
    auto encodedFiles = [](const IString& directory, std::size_t n) {
        Action action;
        for (std::size_t i = 0; i < n; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "file%05zu.000", i);
            action.files.push_back(directory + name);
        }
        return action;
    };

    MainWindow* window = new MainWindow();
    Figures encodeJobs, decodeJobs;
    double encodeCodec = 1e30, decodeCodec = 1e30;
    bool allEqual = true;
    for (int round = 0; round < rounds; ++round) {
        encode.target = freshDirectory();
        ::sync();
        Keep(encodeJobs, RunAction(*window, encode), round);

        Action decode = encodedFiles(encode.target, count);
        decode.target = freshDirectory();
        ::sync();
        Keep(decodeJobs, RunAction(*window, decode), round);
        for (std::size_t i = 0; i < count && allEqual; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "file%05zu.bin", i);
            allEqual = ReadAll(fs::path(decode.target.c_str()) / name) == inputs[i];
        }

        Action codec = encode;
        codec.target = freshDirectory();
        ::sync();
        encodeCodec = std::min(encodeCodec, Time([&] { EncodeOnOneThread(codec); }));
        Action decodeCodecAction = encodedFiles(codec.target, count);
        const IString decodeTarget = freshDirectory();
        std::vector<IString> outputs;
        for (std::size_t i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "file%05zu.bin", i);
            outputs.push_back(decodeTarget + name);
        }
        ::sync();
        decodeCodec = std::min(decodeCodec, Time([&] { DecodeOnOneThread(decodeCodecAction, outputs); }));
        for (std::size_t i = 0; i < count && allEqual; ++i)
            allEqual = ReadAll(outputs[i].c_str()) == inputs[i];
    }
    Print("encode", count, encodeJobs, encodeCodec);
    Print("decode", count, decodeJobs, decodeCodec);
    if (!allEqual)
        std::printf("DECODED FILES DIFFER FROM THEIR INPUTS\n");
    delete window; // with the settings and the language library
    fs::remove_all(dir);
    return allEqual ? 0 : 1;
}
