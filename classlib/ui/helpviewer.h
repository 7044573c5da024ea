#pragma once
// The help window's own window (private to the layer): Contents and Index buttons above a text
// browser whose "panel:N" links open panel N. It opens beside the window it serves, and a modal
// dialog or box never blocks it: while one is up the viewer belongs to it, as its transient
// window, so the user can read, scroll and close help beside the dialog that asked for it.
// User-interface thread only.

#include <QWidget>
#include <functional>

class QTextBrowser;

class HelpViewer : public QWidget {
public:
    struct Actions {
        std::function<void(unsigned long)> openPanel;
        std::function<void()> showContents;
        std::function<void()> showIndex;
    };
    // Captions with "~" before the mnemonic.
    HelpViewer(const QString& contentsCaption, const QString& indexCaption, Actions actions);

    void ShowPage(const QString& html);
    // Shows the viewer and raises it. It moves beside served (a window of the program) when it
    // was hidden or covers that window now; it stays where the user put it otherwise.
    void ShowBeside(QWidget* served);

protected:
    bool event(QEvent* event) override;

private:
    void FollowModal();

    QTextBrowser* browser_;
};

// Where a window of that size goes beside around (both in screen coordinates) within screen:
// right of it, else left of it, else at the screen's right edge; its top level with around's,
// kept on the screen.
QPoint PlaceBeside(const QRect& around, const QSize& size, const QRect& screen);
