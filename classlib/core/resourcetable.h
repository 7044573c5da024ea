#pragma once
// The layout of a resource library: a shared object built from C++ tables that exports one
// function, OstrelResourceTable, returning the library's table. Language libraries and the
// layer's own module share this layout; every library of one build is built from this header,
// so new kinds of resources are added as new members at the end.

#include <cstddef>

namespace res {

struct String {
    unsigned long id;
    const char* text; // UTF-8; "%#" marks where a value goes
};

struct Table {
    const String* strings; // sorted by id
    std::size_t stringCount;
};

} // namespace res

#define OSTREL_RESOURCE_ENTRY "OstrelResourceTable"
extern "C" const res::Table* OstrelResourceTable();
