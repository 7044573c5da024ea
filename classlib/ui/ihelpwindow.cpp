#include "ihelpwindow.h"

#include "helpfile.h"
#include "iapplication.h"
#include "iexception.h"
#include "iwindow.h"
#include "qtconvert.h"
#include "resourceaccess.h"
#include "uithread.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <vector>

using namespace IEventIds;

namespace {
std::map<const IWindow*, IHelpWindow*> servedWindows;

IString FindHelpFile(const IString& name) {
    // A name, never a path: the same rule as for the resource libraries.
    if (name.includes("/") || name == "." || name == "..")
        return IString();
    for (const IString& dir : IDynamicLinkLibrary::searchPath()) {
        IString candidate = dir + "/" + name;
        struct stat st;
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            return candidate;
    }
    return IString();
}

QString Paragraphs(const IString& text) {
    QString html;
    for (const QString& paragraph : toQt(text).split(QStringLiteral("\n\n")))
        html += QStringLiteral("<p>") +
                paragraph.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) +
                QStringLiteral("</p>");
    return html;
}
} // namespace

struct IHelpWindow::Data {
    std::vector<res::HelpItem> table;
    HelpFile file;
    IString title;
    std::vector<IWindow*> associated;
    IWindow* active = nullptr;
    std::unique_ptr<QWidget> viewer;
    QTextBrowser* browser = nullptr;
    unsigned long shownPanel = 0;
    IString shownTitle;
    IString shownText;
};

IHelpWindow::IHelpWindow(unsigned long helpTableId, IWindow* associatedWindow)
    : d_(std::make_unique<Data>()) {
    auto items = UserResources().helpItemsOf(helpTableId);
    if (items.empty())
        ThrowMissingResource("help table", helpTableId, "IHelpWindow::IHelpWindow");
    for (const res::HelpItem* item : items)
        d_->table.push_back(*item);
    setAssociatedWindow(associatedWindow);
}

IHelpWindow::~IHelpWindow() {
    UiThread::run([this] {
        std::erase_if(servedWindows, [this](const auto& entry) { return entry.second == this; });
        d_->viewer.reset();
    });
}

IHelpWindow& IHelpWindow::addLibraries(const IString& fileNames) {
    IString missing;
    UiThread::run([&] {
        std::istringstream names(fileNames.str());
        std::string word;
        while (names >> word) {
            IString name(word);
            IString path = FindHelpFile(name);
            if (path.isEmpty() || !d_->file.read(path)) {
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
// The viewer: one top-level window with a text browser; links "panel:N" open panel N.
std::unique_ptr<QWidget> MakeViewer(IHelpWindow* help, QTextBrowser*& browser, const IString& title) {
    auto viewer = std::make_unique<QWidget>(nullptr, Qt::Window);
    viewer->setWindowTitle(toQt(title));
    auto* layout = new QVBoxLayout(viewer.get());
    layout->setContentsMargins(0, 0, 0, 0);
    browser = new QTextBrowser(viewer.get());
    browser->setOpenLinks(false);
    QObject::connect(browser, &QTextBrowser::anchorClicked, [help](const QUrl& url) {
        if (url.scheme() == QStringLiteral("panel"))
            help->show(url.path().toULong());
    });
    layout->addWidget(browser);
    viewer->resize(480, 360);
    return viewer;
}
} // namespace

IHelpWindow& IHelpWindow::show(unsigned long panelId) {
    UiThread::run([&] {
        const HelpFile::Panel* panel = d_->file.panel(panelId);
        if (!panel) {
            IWindow* target = associatedWindow();
            // Panel 0 is the note itself, asked for after an error that nobody dealt with.
            IEvent error(target, HM_ERROR, HMERR_PANEL_NOT_FOUND, panelId);
            if (panelId == 0 || !target || !target->dispatchToHandlers(error)) {
                d_->shownPanel = 0;
                d_->shownTitle = d_->title;
                d_->shownText =
                    IApplication::exists()
                        ? IApplication::current().layerText(40102, "No help is available for this item.")
                        : IString("No help is available for this item.");
            } else {
                return;
            }
        } else {
            d_->shownPanel = panelId;
            d_->shownTitle = panel->title;
            d_->shownText = panel->text;
        }
        if (!d_->viewer)
            d_->viewer = MakeViewer(this, d_->browser, d_->title);
        d_->browser->setHtml(QStringLiteral("<h3>") + toQt(d_->shownTitle).toHtmlEscaped() +
                             QStringLiteral("</h3>") + Paragraphs(d_->shownText));
        d_->viewer->show();
        d_->viewer->raise();
    });
    return *this;
}

IHelpWindow& IHelpWindow::show(Display display) {
    UiThread::run([&] {
        if (display == general) {
            IWindow* window = associatedWindow();
            showHelpFor(window, window ? window->id() : 0);
            return;
        }
        if (display == usingHelp) {
            IApplication* app = IApplication::exists() ? &IApplication::current() : nullptr;
            d_->shownTitle = app ? app->layerText(40100, "Using help") : IString("Using help");
            d_->shownText = app ? app->layerText(40101, "Press F1 for help on the window you are working in.")
                                : IString();
        } else {
            d_->shownTitle = d_->file.title().isEmpty() ? d_->title : d_->file.title();
            d_->shownText = IString();
        }
        d_->shownPanel = 0;
        if (!d_->viewer)
            d_->viewer = MakeViewer(this, d_->browser, d_->title);
        QString html =
            QStringLiteral("<h3>") + toQt(d_->shownTitle).toHtmlEscaped() + QStringLiteral("</h3>");
        if (display == usingHelp) {
            html += Paragraphs(d_->shownText);
        } else {
            for (unsigned long number : d_->file.panelNumbers())
                html += QStringLiteral("<p><a href=\"panel:%1\">").arg(number) +
                        toQt(d_->file.panel(number)->title).toHtmlEscaped() + QStringLiteral("</a></p>");
        }
        d_->browser->setHtml(html);
        d_->viewer->show();
        d_->viewer->raise();
    });
    return *this;
}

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

IHelpWindow& IHelpWindow::setAssociatedWindow(IWindow* window) {
    UiThread::run([&] {
        if (!window)
            return;
        d_->associated.push_back(window);
        servedWindows[window] = this;
    });
    return *this;
}

IWindow* IHelpWindow::associatedWindow() const {
    return UiThread::call([&] { return d_->associated.empty() ? nullptr : d_->associated.front(); });
}

IHelpWindow& IHelpWindow::setActiveWindow(IWindow* active, IWindow*) {
    UiThread::run([&] { d_->active = active; });
    return *this;
}

IWindow* IHelpWindow::activeWindow() const {
    return UiThread::call([&] { return d_->active; });
}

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
            show(item->panel);
            return;
        }
        IWindow* target = associatedWindow();
        IEvent error(target, HM_ERROR, HMERR_NO_HELP_FOR_WINDOW, windowId);
        if (!target || !target->dispatchToHandlers(error))
            show(0UL);
    });
}

unsigned long IHelpWindow::shownPanel() const {
    return UiThread::call([&] { return d_->shownPanel; });
}

IString IHelpWindow::shownTitle() const {
    return UiThread::call([&] { return d_->shownTitle; });
}

IString IHelpWindow::shownText() const {
    return UiThread::call([&] { return d_->shownText; });
}
