#pragma once
// The row of a benchmark's job, which nobody sees: an error is printed, the rest is dropped.

#include "iexception.h"
#include "jobprogress.h"

#include <cstdio>

class QuietProgress : public JobProgress {
public:
    void SetInputName(const IString&) override {}
    void SetOutputName(const IString&, bool) override {}
    void ShowRowContents() override {}
    void ShowPercent(unsigned) override {}
    void ShowError(const IException& error) override {
        std::fprintf(stderr, "error: %s\n", error.text().c_str());
    }
    void FileCreated(const IString&) override {}
};
