// The constructors that take their metrics from the window system.
#include "ifont.h"

#include "iwindow.h"
#include "uithread.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>
#include <algorithm>

// Fonts are measured on the user-interface thread: Qt's font caches belong to the thread that
// uses them, and a job thread that measured would leave its own cache to be torn down at its end.
IFont::IFont() {
    UiThread::run([this] {
        QFont font = QApplication::font();
        takeMetricsOf(&font);
    });
}

IFont::IFont(const IWindow* window) {
    UiThread::run([this, window] {
        QFont font = window && window->qtWidget() ? window->qtWidget()->font() : QApplication::font();
        // Measuring takes a while, and the windows asked about (every job's labels) mostly
        // share one font: the latest font's metrics are kept.
        static QFont latestFont;
        static IFont latestMetrics(WidthTable{}, 0);
        static bool measured = false;
        if (!measured || !(font == latestFont)) {
            takeMetricsOf(&font);
            latestFont = font;
            latestMetrics = *this;
            measured = true;
        } else {
            *this = latestMetrics;
        }
    });
}

IFont::IFont(const IString& faceName, unsigned long pointSize) {
    UiThread::run([&] {
        // As IGraphicContext::drawString chooses it.
        QFont font = QApplication::font();
        if (!faceName.isEmpty())
            font.setFamily(QString::fromUtf8(faceName.c_str()));
        if (pointSize)
            font.setPointSize(static_cast<int>(pointSize));
        takeMetricsOf(&font);
    });
}

void IFont::takeMetricsOf(const void* qfont) {
    QFontMetrics metrics(*static_cast<const QFont*>(qfont));
    for (int c = 0; c < 256; ++c) {
        // Bytes are shown through UTF-8; a byte of a multi-byte sequence is measured as its
        // Latin-1 character, which is close enough for fitting a label.
        int width = metrics.horizontalAdvance(QChar(c < 0x20 ? ' ' : c));
        widths_[c] = width > 0 ? static_cast<unsigned long>(width) : 0;
    }
    maxCharHeight_ = static_cast<unsigned long>(metrics.height());
    maxDescender_ = static_cast<unsigned long>(metrics.descent());
    // Accents on capitals may reach above the font's own ascent.
    const int accented =
        -metrics.tightBoundingRect(QStringLiteral("\u00C0\u00C2\u00C4\u00C5\u00C9\u00D6\u00DC")).top();
    maxAscender_ = static_cast<unsigned long>(std::max(metrics.ascent(), accented));
    avgCharWidth_ = static_cast<unsigned long>(metrics.averageCharWidth());
}
