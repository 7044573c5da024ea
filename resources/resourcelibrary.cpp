// One resource library: its tables come from the files named by the build (OSTREL_STRINGS).
#include "resourcetable.h"

#include <iterator>

namespace {
const res::String strings[] = {
#include OSTREL_STRINGS
};

const res::Table table{strings, std::size(strings)};
} // namespace

extern "C" __attribute__((visibility("default"))) const res::Table* OstrelResourceTable() { return &table; }
