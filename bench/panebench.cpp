// How long a file pane takes to show a large directory: FilePane::ChangeDirectory (read, sort,
// one record with its icon per entry) on a directory of N files, best of a few runs; and how
// long it takes to delete them all (every file selected, FilePane::DeleteSelected), against
// rm removing as many files.
//
//     panebench [COUNT]            # default 10000 files; prints milliseconds per change
//     panebench delete [COUNT]     # milliseconds for the pane's delete and for rm
#include "filepane.h"
#include "globals.h"
#include "iapplication.h"
#include "idynamiclinklibrary.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;

void MakeFiles(const std::string& dir, int count) {
    const char* suffixes[] = {".txt", ".uue", ".bin", ".jpg", ".c", ""};
    for (int i = 0; i < count; ++i)
        std::ofstream(dir + "/file " + std::to_string(i) + suffixes[i % 6]) << i;
}

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The pane's delete of every file against rm of as many files, best of three each.
int BenchDelete(FilePane& pane, const std::string& dir, int count) {
    double paneBest = 1e9, rmBest = 1e9;
    for (int run = 0; run < 3; ++run) {
        MakeFiles(dir, count);
        pane.ChangeDirectory(dir.c_str());
        for (ICnrObj* record : pane.objects())
            pane.setSelected(record);
        auto start = Clock::now();
        pane.DeleteSelected();
        paneBest = std::min(paneBest, MillisecondsSince(start));
        if (pane.objectCount() != 1) // ".." stays
            std::fprintf(stderr, "%lu records left\n", pane.objectCount());

        MakeFiles(dir, count);
        start = Clock::now();
        std::system(("cd '" + dir + "' && rm -f -- file*").c_str());
        rmBest = std::min(rmBest, MillisecondsSince(start));
    }
    std::printf("%d files: pane delete %.1f ms, rm %.1f ms (best of 3)\n", count, paneBest, rmBest);
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    bool deleting = argc > 1 && std::string(argv[1]) == "delete";
    int countArg = deleting ? 2 : 1;
    int count = argc > countArg ? std::atoi(argv[countArg]) : 10000;
    if (count <= 0) {
        std::fprintf(stderr, "usage: panebench [delete] [COUNT]\n");
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char pattern[] = "/tmp/panebench-XXXXXX";
    if (!::mkdtemp(pattern))
        return 1;
    std::string dir = pattern;

    IApplication app;
    app.setUserResourceLibrary("english");
    languageResources = new IDynamicLinkLibrary("english");
    FilePane pane(1005, nullptr, nullptr, nullptr, "Left pane");
    pane.Show();
    if (deleting) {
        int result = BenchDelete(pane, dir, count);
        pane.ChangeDirectory("/");
        std::system(("rm -rf '" + dir + "'").c_str());
        delete languageResources;
        return result;
    }
    MakeFiles(dir, count);
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        auto start = std::chrono::steady_clock::now();
        pane.ChangeDirectory(dir.c_str());
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    std::printf("%d files: %.1f ms per directory change (best of 5), %lu records\n", count, best,
                pane.objectCount());
    pane.ChangeDirectory("/");
    std::system(("rm -rf '" + dir + "'").c_str());
    delete languageResources;
    return 0;
}
