/*
 * Records which records of a container are selected, cursored and at the top, and puts them back
 * after its records have been rebuilt. Records are matched by their icon text; when a name is
 * gone, the record at the remembered position stands in, clamped to the list's end.
 */
#include "paneview.h"

#include "icnrobj.h"

#include <unordered_map>
#include <vector>

namespace {
// Returns 0 when the record is not in the list, so an unknown record counts as the first.
std::size_t PlaceOf(const std::vector<ICnrObj*>& records, const ICnrObj* record) {
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i] == record)
            return i;
    return 0;
}
} // namespace

PaneView PaneView::Of(const ICnrCtl& container) {
    PaneView view;
    for (ICnrObj* record : container.selectedObjects())
        view.selected.insert(record->iconText().str());
    std::vector<ICnrObj*> records = container.objects();
    if (ICnrObj* cursor = container.cursoredObject()) {
        view.cursor = cursor->iconText();
        view.cursorPlace = PlaceOf(records, cursor);
        view.hasCursor = true;
    }
    if (ICnrObj* top = container.firstVisibleObject()) {
        view.top = top->iconText();
        view.topPlace = PlaceOf(records, top);
        view.hasTop = true;
    }
    return view;
}

void PaneView::RestoreIn(ICnrCtl& container) const {
    std::vector<ICnrObj*> records = container.objects();
    // An empty container has nothing to put a cursor or a selection on.
    if (records.empty())
        return;
    std::unordered_map<std::string, ICnrObj*> byName;
    // When two records share a name, emplace keeps the first one.
    for (ICnrObj* record : records)
        byName.emplace(record->iconText().str(), record);
    auto find = [&](const IString& name, std::size_t place) {
        auto found = byName.find(name.str());
        // For example, a remembered place of 7 among 5 records picks index 4.
        return found != byName.end() ? found->second : records[std::min(place, records.size() - 1)];
    };
    // The cursor first: putting it on a line scrolls that line into view.
    container.setCursor(hasCursor ? find(cursor, cursorPlace) : records.front());
    for (const std::string& name : selected)
        if (auto found = byName.find(name); found != byName.end())
            container.setSelected(found->second);
    // The scroll comes last, so the remembered top line wins over the scroll that setting the
    // cursor caused.
    container.scrollToObject(hasTop ? find(top, topPlace) : records.front());
}
