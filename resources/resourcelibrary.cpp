// One resource library: its tables come from the .inc files the build names (OSTREL_STRINGS,
// OSTREL_MENUS, ...); a kind the library does not have is left empty.
#include "resourcetable.h"

#include <iterator>

namespace {
#ifdef OSTREL_ICONS
#include "icondata.inc"
#endif

// Always an array, so the build must name OSTREL_STRINGS; std::size in the table relies on it.
const res::String strings[] = {
#include OSTREL_STRINGS
};

#ifdef OSTREL_MENUS
const res::MenuItem menuItems[] = {
#include OSTREL_MENUS
};
#else
// A kind the build leaves out is a null pointer, which countOf turns into a count of 0.
const res::MenuItem* const menuItems = nullptr;
#endif
#ifdef OSTREL_ACCELERATORS
const res::Accelerator accelerators[] = {
#include OSTREL_ACCELERATORS
};
#else
const res::Accelerator* const accelerators = nullptr;
#endif
#ifdef OSTREL_ICONS
const res::Icon icons[] = {
#include OSTREL_ICONS
};
#else
const res::Icon* const icons = nullptr;
#endif
#ifdef OSTREL_DIALOGS
const res::Dialog dialogs[] = {
#include OSTREL_DIALOGS
};
#else
const res::Dialog* const dialogs = nullptr;
#endif
#ifdef OSTREL_CONTROLS
const res::Control controls[] = {
#include OSTREL_CONTROLS
};
#else
const res::Control* const controls = nullptr;
#endif
#ifdef OSTREL_HELPITEMS
const res::HelpItem helpItems[] = {
#include OSTREL_HELPITEMS
};
#else
const res::HelpItem* const helpItems = nullptr;
#endif

// An array binds here and yields its length: a menu .inc with three entries gives 3.
template <class T, std::size_t N> constexpr std::size_t countOf(const T (&)[N]) {
    return N;
}
// A null pointer has no array type, so it binds here and yields 0.
template <class T> constexpr std::size_t countOf(const T* const&) {
    return 0;
}

// Each kind's pointer is followed by its count, so an empty kind pairs nullptr with 0.
const res::Table table{
    strings,   std::size(strings), menuItems, countOf(menuItems), accelerators, countOf(accelerators),
    icons,     countOf(icons),     dialogs,   countOf(dialogs),   controls,     countOf(controls),
    helpItems, countOf(helpItems),
};
} // namespace

// extern "C" and default visibility export the name unmangled, so it can be looked up by name; the
// table is static, so the pointer stays valid while the library is loaded.
extern "C" __attribute__((visibility("default"))) const res::Table* OstrelResourceTable() {
    return &table;
}
