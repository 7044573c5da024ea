#pragma once
// The help window's own window (private to the layer): Contents and Index buttons above a text
// browser whose "panel:N" links open panel N. Help asked for comes in front, with the keyboard,
// beside the window the user works in (a modal dialog or box while one is up, else the window it
// serves), never over it; moving within the help (links, Contents, Index) leaves it where it is.
// Esc closes it, and the window it came from has the keyboard again. A modal dialog or box never
// blocks it: while one is up the viewer belongs to it, as its transient window.
// User-interface thread only.

#include "layeronly.h"

#include "keyboardreturn.h"

#include <QWidget>
#include <functional>
#include <optional>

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

    // Changes the page shown; the window stays where it is.
    void ShowPage(const QString& html);
    // Shows the viewer in front and gives it the keyboard. It moves beside the window the user
    // works in (served, a window of the program, unless a modal window is up) when it was hidden
    // or covers that window now; it stays where the user put it otherwise.
    void ShowBeside(QWidget* served);

protected:
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FollowModal();
    void MoveBeside(const QWidget* window);

    QTextBrowser* browser_;
    // The size the user wants; the viewer is made smaller only where the room beside a window asks.
    QSize wanted_;
    bool placing_ = false;
    std::optional<KeyboardReturn> keyboard_;
};
