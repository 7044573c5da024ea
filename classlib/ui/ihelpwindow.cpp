/*
 * Keeps three things: a copy of a help table from the user resources, the panels read from help
 * files, and a viewer window made on first display. Every public call runs its work on the
 * user-interface thread through UiThread. Requests go from show or showHelpFor to ShowPanel.
 * ShowPanel picks the panel or raises HM_ERROR at the associated window, then hands the page to
 * Present, which fills the viewer and places it beside the served window. Links, Contents and
 * Index inside the viewer pass through Navigate, so the page changes and the window is not moved.
 * A file-wide map from associated windows to help windows lets helpWindow find the one serving any
 * window.
 */
#include "ihelpwindow.h"

#include "helpfile.h"
#include "helpviewer.h"
#include "iapplication.h"
#include "iexception.h"
#include "iwindow.h"
#include "qtconvert.h"
#include "resourceaccess.h"
#include "uithread.h"

#include <QApplication>
#include <QCollator>
#include <QIcon>
#include <algorithm>
#include <map>
#include <sstream>
#include <vector>

using namespace IEventIds;

namespace {
// Each associated window maps to the help window that serves it. A later setAssociatedWindow with
// the same window overwrites the entry, and a destroyed help window erases every entry pointing at
// it. Used only inside UiThread lambdas.
std::map<const IWindow*, IHelpWindow*> servedWindows;

// Where a help file of that name may lie, in the order of the resource libraries' search.
std::vector<IString> HelpFileCandidates(const IString& name) {
    // A name, never a path: the same rule as for the resource libraries.
    if (name.includes("/") || name == "." || name == "..")
        return {};
    std::vector<IString> candidates;
    // One candidate per search directory, in searchPath order: directories /a and /b with name
    // x.hlp give /a/x.hlp, then /b/x.hlp.
    for (const IString& dir : IDynamicLinkLibrary::searchPath())
        candidates.push_back(dir + "/" + name);
    return candidates;
}

// Escapes each piece before inserting the breaks, so markup characters in help text show as they
// stand and only the added tags are HTML. A blank line (two newlines) splits paragraphs and a
// single newline becomes a line break: "A\nB\n\nC" gives <p>A<br>B</p><p>C</p>.
QString Paragraphs(const IString& text) {
    QString html;
    for (const QString& paragraph : toQt(text).split(QStringLiteral("\n\n")))
        html += QStringLiteral("<p>") +
                paragraph.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) +
                QStringLiteral("</p>");
    return html;
}
} // namespace

// Private state, touched only on the user-interface thread.
struct IHelpWindow::Data {
    // Copies of the table items, taken from the resource lookup in the constructor.
    std::vector<res::HelpItem> table;
    HelpFile file;
    IString title;
    // Every window passed to setAssociatedWindow, in order. The first one receives HM_ERROR and
    // lends the viewer its icon.
    std::vector<IWindow*> associated;
    // When not null, overrides the requesting frame in showHelpFor and the served window in
    // Present.
    IWindow* active = nullptr;
    // Made by Viewer on first use and reset in the destructor on the user-interface thread.
    std::unique_ptr<HelpViewer> viewer;
    // True while the user moves within the viewer: the page changes, the window stays.
    bool navigating = false;
    // Stays 0 whenever the page is not a file panel: the no-help note, Using help, the index or
    // the contents.
    unsigned long shownPanel = 0;
    IString shownTitle;
    IString shownText;
};

// Throws before anything is registered when the table is empty or absent. The items are copied
// first, and only then is the window entered in servedWindows.
IHelpWindow::IHelpWindow(unsigned long helpTableId, IWindow* associatedWindow)
    : d_(std::make_unique<Data>()) {
    auto items = UserResources().helpItemsOf(helpTableId);
    if (items.empty())
        ThrowMissingResource("help table", helpTableId, "IHelpWindow::IHelpWindow");
    for (const res::HelpItem* item : items)
        d_->table.push_back(*item);
    setAssociatedWindow(associatedWindow);
}

// Runs on the user-interface thread so that the shared map and the Qt viewer are touched only
// there. The map entries go first, so helpWindow can no longer hand out this object.
IHelpWindow::~IHelpWindow() {
    UiThread::run([this] {
        std::erase_if(servedWindows, [this](const auto& entry) { return entry.second == this; });
        d_->viewer.reset();
    });
}

// Reads the names in turn and stops at the first one that no candidate yields. The failing name is
// only recorded inside the lambda, and the exception is raised after UiThread::run returns, so it
// is thrown on the caller's thread.
IHelpWindow& IHelpWindow::addLibraries(const IString& fileNames) {
    IString missing;
    UiThread::run([&] {
        // Extraction with >> treats any run of whitespace as one separator. An empty or all-blank
        // string reads no name and succeeds.
        std::istringstream names(fileNames.str());
        std::string word;
        while (names >> word) {
            IString name(word);
            // Another program's file of the same name found first is passed over.
            if (!d_->file.readFirstOf(HelpFileCandidates(name))) {
                missing = name;
                return;
            }
        }
    });
    if (!missing.isEmpty()) {
        IInvalidRequest error(IString("The help file ") + missing + " cannot be found or read.");
        error.addLocation({"ihelpwindow", "IHelpWindow::addLibraries", __LINE__});
        throw error;
    }
    return *this;
}

// The title is stored even before the viewer exists, and Viewer applies it when it creates one.
IHelpWindow& IHelpWindow::setTitle(const IString& title) {
    UiThread::run([&] {
        d_->title = title;
        if (d_->viewer)
            d_->viewer->setWindowTitle(toQt(title));
    });
    return *this;
}

IString IHelpWindow::title() const {
    return UiThread::call([&] { return d_->title; });
}

namespace {
QString Heading(const IString& title) {
    return QStringLiteral("<h3>") + toQt(title).toHtmlEscaped() + QStringLiteral("</h3>");
}

QString Link(unsigned long panel, const QString& text) {
    return QStringLiteral("<a href=\"panel:%1\">").arg(panel) + text.toHtmlEscaped() + QStringLiteral("</a>");
}

IString LayerText(unsigned long id, const char* fallback) {
    return IApplication::exists() ? IApplication::current().layerText(id, fallback) : IString(fallback);
}

// A caption without its mnemonic mark.
IString Plain(const IString& caption) {
    return fromQt(toQt(caption).remove(QLatin1Char('~')));
}

constexpr unsigned long contentsCaption = 5270, indexCaption = 5271;
} // namespace

// The three actions (a link to a panel, Contents, Index) go through Navigate, so following them
// replaces the page without moving the window.
HelpViewer& IHelpWindow::Viewer() {
    if (!d_->viewer) {
        d_->viewer = std::make_unique<HelpViewer>(
            toQt(LayerText(contentsCaption, "~Contents")), toQt(LayerText(indexCaption, "~Index")),
            HelpViewer::Actions{[this](unsigned long panel) { Navigate([&] { show(panel); }); },
                                [this] { Navigate([&] { show(contents); }); },
                                [this] { Navigate([&] { show(index); }); }});
        d_->viewer->setWindowTitle(toQt(d_->title));
        // The program's icon: the one of the window it serves.
        IWindow* window = associatedWindow();
        QWidget* widget = window ? window->qtWidget() : nullptr;
        QIcon icon = widget ? widget->window()->windowIcon() : QIcon();
        // Falls back to the application icon when there is no associated window or widget, or when
        // its top-level window has no icon.
        d_->viewer->setWindowIcon(icon.isNull() ? QApplication::windowIcon() : icon);
    }
    return *d_->viewer;
}

// Present reads the flag while step runs and skips ShowBeside.
void IHelpWindow::Navigate(const std::function<void()>& step) {
    d_->navigating = true;
    step();
    d_->navigating = false;
}

// Always replaces the page. Only a request from outside the viewer also places the window: beside
// served, else the active window, else the first associated one, else with no reference widget.
void IHelpWindow::Present(const QString& html, IWindow* served) {
    HelpViewer& viewer = Viewer();
    viewer.ShowPage(html);
    if (d_->navigating)
        return;
    if (!served)
        served = d_->active ? d_->active : associatedWindow();
    viewer.ShowBeside(served ? served->qtWidget() : nullptr);
}

// Passes no served window, so Present places the viewer beside the active window or the associated
// one.
IHelpWindow& IHelpWindow::show(unsigned long panelId) {
    UiThread::run([&] { ShowPanel(panelId, nullptr); });
    return *this;
}

// When the files lack the panel, sends HM_ERROR with HMERR_PANEL_NOT_FOUND and the panel id to the
// first associated window, and stops if a handler returns true. Otherwise it shows the no-help
// note under the window's title. Without a target window, the note is shown at once.
void IHelpWindow::ShowPanel(unsigned long panelId, IWindow* served) {
    const HelpFile::Panel* panel = d_->file.panel(panelId);
    if (!panel) {
        IWindow* target = associatedWindow();
        // Panel 0 is the note itself, asked for after an error that nobody dealt with.
        IEvent error(target, HM_ERROR, HMERR_PANEL_NOT_FOUND, panelId);
        if (panelId != 0 && target && target->dispatchToHandlers(error))
            return;
        d_->shownPanel = 0;
        d_->shownTitle = d_->title;
        // Text from the application's layer by id, or the English fallback when no application
        // exists.
        d_->shownText = LayerText(40102, "No help is available for this item.");
    } else {
        d_->shownPanel = panelId;
        d_->shownTitle = panel->title;
        d_->shownText = panel->text;
    }
    Present(Heading(d_->shownTitle) + Paragraphs(d_->shownText), served);
}

// The general case calls showHelpFor with the associated window's own id as the control id, and
// that id never matches a control entry, so the window's own entry answers. The other displays
// build the page here and set shownPanel to 0; keys falls to the default branch and shows the
// contents.
IHelpWindow& IHelpWindow::show(Display display) {
    UiThread::run([&] {
        QString html;
        switch (display) {
        case general: {
            IWindow* window = associatedWindow();
            showHelpFor(window, window ? window->id() : 0);
            // Leaves the lambda, so shownPanel and the page are whatever showHelpFor's ShowPanel
            // made of them.
            return;
        }
        case usingHelp:
            d_->shownTitle = LayerText(40100, "Using help");
            d_->shownText = LayerText(40101, "Press F1 for help on the window you are working in.");
            html = Heading(d_->shownTitle) + Paragraphs(d_->shownText);
            break;
        case index:
            d_->shownTitle = Plain(LayerText(indexCaption, "~Index"));
            d_->shownText = IString();
            html = Heading(d_->shownTitle) + IndexHtml();
            break;
        default:
            // Uses the files' title, or the window's title when the files give none.
            d_->shownTitle = d_->file.title().isEmpty() ? d_->title : d_->file.title();
            d_->shownText = IString();
            html = Heading(d_->shownTitle);
            // Lists only panels marked as topics, in panelNumbers order.
            for (unsigned long number : d_->file.panelNumbers())
                if (const HelpFile::Panel* panel = d_->file.panel(number); panel->topic)
                    html += QStringLiteral("<p>") + Link(number, toQt(panel->title)) + QStringLiteral("</p>");
            break;
        }
        d_->shownPanel = 0;
        Present(html, nullptr);
    });
    return *this;
}

// Every topic's title and keywords in alphabetical order, each leading to its panel; a keyword
// names its panel's title after it.
QString IHelpWindow::IndexHtml() const {
    // One index line; a non-empty panelTitle marks a keyword line.
    struct Entry {
        QString text;
        QString panelTitle; // empty for a title of its own
        unsigned long panel;
    };
    std::vector<Entry> entries;
    for (unsigned long number : d_->file.panelNumbers()) {
        const HelpFile::Panel* panel = d_->file.panel(number);
        if (!panel->topic)
            continue;
        entries.push_back({toQt(panel->title), QString(), number});
        for (const IString& keyword : panel->keywords)
            entries.push_back({toQt(keyword), toQt(panel->title), number});
    }
    // Compares case-insensitively in the default locale, so "apple" sorts before "Banana".
    // stable_sort keeps equal texts in collection order: earlier panel numbers first, and a title
    // before its own keywords.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const Entry& a, const Entry& b) { return collator.compare(a.text, b.text) < 0; });
    QString html;
    for (const Entry& entry : entries) {
        html += QStringLiteral("<p>") + Link(entry.panel, entry.text);
        if (!entry.panelTitle.isEmpty())
            html += QStringLiteral(" \u2013 ") + entry.panelTitle.toHtmlEscaped();
        html += QStringLiteral("</p>");
    }
    return html;
}

// Does nothing before the viewer exists. The viewer is kept, so the next show reuses it.
IHelpWindow& IHelpWindow::hide() {
    UiThread::run([&] {
        if (d_->viewer)
            d_->viewer->hide();
    });
    return *this;
}

bool IHelpWindow::isVisible() const {
    return UiThread::call([&] { return d_->viewer && d_->viewer->isVisible(); });
}

// Ignores a null window. The same window may enter the list twice, while the map keeps one entry
// per window, pointing at the latest help window.
IHelpWindow& IHelpWindow::setAssociatedWindow(IWindow* window) {
    UiThread::run([&] {
        if (!window)
            return;
        d_->associated.push_back(window);
        servedWindows[window] = this;
    });
    return *this;
}

// Always the first window ever associated, whatever was added later.
IWindow* IHelpWindow::associatedWindow() const {
    return UiThread::call([&] { return d_->associated.empty() ? nullptr : d_->associated.front(); });
}

// A null active window restores the requesting frame as the source of table entries.
IHelpWindow& IHelpWindow::setActiveWindow(IWindow* active, IWindow*) {
    UiThread::run([&] { d_->active = active; });
    return *this;
}

IWindow* IHelpWindow::activeWindow() const {
    return UiThread::call([&] { return d_->active; });
}

// At each step the owner is taken before the parent, so an owned window finds its owner's help
// window before its parent's. The walk ends with null at a window that has neither, or after 64
// steps.
IHelpWindow* IHelpWindow::helpWindow(const IWindow* window) {
    return UiThread::call([&]() -> IHelpWindow* {
        // Owners first, then parents, a bounded walk in case of a cycle.
        for (int depth = 0; window && depth < 64; ++depth) {
            if (auto found = servedWindows.find(window); found != servedWindows.end())
                return found->second;
            window = window->owner() ? window->owner() : window->parent();
        }
        return nullptr;
    });
}

// Scans the whole table for entries with the window's id. The first entry with control id 0 is the
// window's entry, the first with the requested control id is the control's entry, and the
// control's entry wins. For example, with entries (100, 0, panel 10) and (100, 5, panel 11),
// control 5 shows panel 11 and control 7 shows panel 10.
void IHelpWindow::showHelpFor(IWindow* frame, unsigned long controlId) {
    UiThread::run([&] {
        IWindow* window = d_->active ? d_->active : frame;
        unsigned long windowId = window ? window->id() : 0;
        const res::HelpItem* forWindow = nullptr;
        const res::HelpItem* forControl = nullptr;
        for (const res::HelpItem& item : d_->table)
            if (item.windowId == windowId) {
                if (item.controlId == 0 && !forWindow)
                    forWindow = &item;
                else if (item.controlId == controlId && controlId != windowId && !forControl)
                    forControl = &item;
            }
        if (const res::HelpItem* item = forControl ? forControl : forWindow) {
            ShowPanel(item->panel, window);
            return;
        }
        IWindow* target = associatedWindow();
        // When nothing matches, HMERR_NO_HELP_FOR_WINDOW with the window id goes to the first
        // associated window. If no handler deals with it, or there is no such window, ShowPanel
        // runs with panel 0, which never raises a second error.
        IEvent error(target, HM_ERROR, HMERR_NO_HELP_FOR_WINDOW, windowId);
        if (!target || !target->dispatchToHandlers(error))
            ShowPanel(0, window);
    });
}

// These getters read on the user-interface thread, so a show made from another thread is seen once
// that call has returned.
unsigned long IHelpWindow::shownPanel() const {
    return UiThread::call([&] { return d_->shownPanel; });
}

IString IHelpWindow::shownTitle() const {
    return UiThread::call([&] { return d_->shownTitle; });
}

IString IHelpWindow::shownText() const {
    return UiThread::call([&] { return d_->shownText; });
}
