// How long a file pane takes to show a large directory: FilePane::ChangeDirectory (read, sort,
// one record with its icon per entry) on a directory of N files, best of a few runs.
//
//     panebench [COUNT]        # default 10000 files; prints milliseconds per change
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

int main(int argc, char** argv) {
    int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    if (count <= 0) {
        std::fprintf(stderr, "usage: panebench [COUNT]\n");
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char pattern[] = "/tmp/panebench-XXXXXX";
    if (!::mkdtemp(pattern))
        return 1;
    std::string dir = pattern;
    const char* suffixes[] = {".txt", ".uue", ".bin", ".jpg", ".c", ""};
    for (int i = 0; i < count; ++i)
        std::ofstream(dir + "/file " + std::to_string(i) + suffixes[i % 6]) << i;

    IApplication app;
    app.setUserResourceLibrary("english");
    languageResources = new IDynamicLinkLibrary("english");
    FilePane pane(1005, nullptr, nullptr, nullptr, "Left pane");
    pane.Show();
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
