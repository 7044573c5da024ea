#pragma once
// A notebook: pages shown one at a time, each chosen by its tab, with a status line below the
// page that shows the top page's status text (for pages added with statusTextOn).
//
// Pages are windows made with the notebook as parent and added with addLastPage; only the page
// on top is shown, so only its controls take keys. Any other child window of the notebook stays
// hidden. Major tabs are placed above the pages; spiral binding, minor tabs and tab-text
// alignment have no counterpart here.

#include "isize.h"
#include "iwindow.h"

class INotebook : public IWindow {
public:
    enum Style : unsigned long { visible = 0x1 };
    static constexpr unsigned long defaultStyle() { return visible; }

    class PageSettings {
    public:
        enum Attribute : unsigned long {
            noAttribute = 0x0,
            autoPageSize = 0x1,
            statusTextOn = 0x2,
            majorTab = 0x4,
        };
        PageSettings(const IString& tabText, const IString& statusText, unsigned long attributes)
            : tabText_(tabText), statusText_(statusText), attributes_(attributes) {}
        const IString& tabText() const { return tabText_; }
        const IString& statusText() const { return statusText_; }
        unsigned long attributes() const { return attributes_; }

    private:
        IString tabText_;
        IString statusText_;
        unsigned long attributes_;
    };

    INotebook(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect = IRectangle(),
              unsigned long style = defaultStyle());

    // page must have been made with this notebook as its parent.
    INotebook& addLastPage(const PageSettings& settings, IWindow* page);
    unsigned long totalPages() const;
    // The page on top, or null without pages.
    IWindow* topPage() const;
    INotebook& turnToPage(IWindow* page);
    IString tabText(const IWindow* page) const;
    // The text the status line shows now.
    IString statusText() const;
    // Every major tab is at least this large.
    INotebook& setMajorTabSize(const ISize& size);
    ISize majorTabSize() const;
    // The minimum size of the page area; the tabs and the status line come on top of it.
    IWindow& setMinimumSize(const ISize& size) override;
    ISize minimumPageSize() const;

protected:
    void childAdded(IWindow* child) override;
};
