#include "ioutlinebox.h"

#include "uithread.h"

#include <QWidget>

IOutlineBox::IOutlineBox(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
                         unsigned long style) {
    UiThread::run([&] {
        auto* box = new QWidget;
        initialize(box, id, parent, owner);
        if (rect.width() > 0 || rect.height() > 0)
            moveSizeTo(rect);
        box->setVisible(style & visible);
    });
}

IOutlineBox& IOutlineBox::setColor(const IColor& color) {
    setBackgroundColor(color);
    return *this;
}
