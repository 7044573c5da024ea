// A resource library for tests: the English tables without dialog controls, less the
// one resource named by OSTREL_TEST_LACK ("string:3000", "dialog:1", "help:200", "menu:1"),
// read at each load, so one test program can try every missing resource in turn.
#include "resourcetable.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {
#include "icondata.inc"

// Each table is filled by an included file and is never changed; the kept vectors below are
// filtered copies.
const res::String strings[] = {
#include "english_strings.inc"
};
const res::MenuItem menuItems[] = {
#include "english_menus.inc"
};
const res::Accelerator accelerators[] = {
#include "accelerators.inc"
};
const res::Icon icons[] = {
#include "icons.inc"
};
const res::Dialog dialogs[] = {
#include "english_dialogs.inc"
};
const res::HelpItem helpItems[] = {
#include "helptable.inc"
};

// An empty kind matches none of the four names, so nothing is removed.
struct Lack {
    std::string kind;
    unsigned long id = 0;
};

// Without a colon nothing is removed. A number that does not parse gives id 0.
Lack LackFromEnvironment() {
    Lack lack;
    if (const char* value = std::getenv("OSTREL_TEST_LACK")) {
        std::string text(value);
        std::size_t colon = text.find(':');
        if (colon != std::string::npos) {
            lack.kind = text.substr(0, colon);
            lack.id = std::strtoul(text.c_str() + colon + 1, nullptr, 10);
        }
    }
    return lack;
}

// When lacking, drops every entry whose key matches, not just the first; otherwise copies all
// entries.
template <class T, class Key>
std::vector<T> Without(const T* entries, std::size_t count, bool lacking, Key key) {
    std::vector<T> kept;
    for (std::size_t i = 0; i < count; ++i)
        if (!lacking || !key(entries[i]))
            kept.push_back(entries[i]);
    return kept;
}

// Kept at file scope, so the pointers in table stay valid after the function returns. Each call
// replaces them, together with table.
std::vector<res::String> keptStrings;
std::vector<res::MenuItem> keptMenus;
std::vector<res::Dialog> keptDialogs;
std::vector<res::HelpItem> keptHelp;
res::Table table;
} // namespace

// Reads the variable again on every call, so one process can load the library with a different
// resource missing each time.
extern "C" __attribute__((visibility("default"))) const res::Table* OstrelResourceTable() {
    Lack lack = LackFromEnvironment();
    keptStrings = Without(strings, std::size(strings), lack.kind == "string",
                          [&](const res::String& s) { return s.id == lack.id; });
    keptMenus = Without(menuItems, std::size(menuItems), lack.kind == "menu",
                        [&](const res::MenuItem& m) { return m.menuId == lack.id; });
    keptDialogs = Without(dialogs, std::size(dialogs), lack.kind == "dialog",
                          [&](const res::Dialog& d) { return d.id == lack.id; });
    keptHelp = Without(helpItems, std::size(helpItems), lack.kind == "help",
                       [&](const res::HelpItem& h) { return h.tableId == lack.id; });
    // Accelerators and icons are always complete. The pair after the dialogs is null with size 0,
    // and help entries are filtered by tableId.
    table = res::Table{keptStrings.data(),
                       keptStrings.size(),
                       keptMenus.data(),
                       keptMenus.size(),
                       accelerators,
                       std::size(accelerators),
                       icons,
                       std::size(icons),
                       keptDialogs.data(),
                       keptDialogs.size(),
                       nullptr,
                       0,
                       keptHelp.data(),
                       keptHelp.size()};
    return &table;
}
