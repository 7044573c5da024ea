#include "ifont.h"

#include "iwindow.h"
#include "uithread.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <optional>

namespace {
IFontMetrics Measure(const QFont& font) {
    QFontMetrics metrics(font);
    IFontMetrics::WidthTable widths{};
    for (int c = 0; c < 256; ++c) {
        // Bytes are shown through UTF-8; a byte of a multi-byte sequence is measured as its
        // Latin-1 character, which is close enough for fitting a label.
        int width = metrics.horizontalAdvance(QChar(c < 0x20 ? ' ' : c));
        widths[c] = width > 0 ? static_cast<unsigned long>(width) : 0;
    }
    // Accents on capitals may reach above the font's own ascent.
    const int accented =
        -metrics.tightBoundingRect(QStringLiteral("\u00C0\u00C2\u00C4\u00C5\u00C9\u00D6\u00DC")).top();
    return IFontMetrics(widths, static_cast<unsigned long>(metrics.height()),
                        static_cast<unsigned long>(metrics.descent()),
                        static_cast<unsigned long>(std::max(metrics.ascent(), accented)),
                        static_cast<unsigned long>(metrics.averageCharWidth()));
}

// Measuring takes a while, and the windows asked about (every job's labels) mostly share one
// font: the latest font's metrics are kept. User-interface thread only.
IFontMetrics MetricsOf(const QFont& font) {
    static QFont latestFont;
    static std::optional<IFontMetrics> latest;
    if (!latest || !(font == latestFont)) {
        latest = Measure(font);
        latestFont = font;
    }
    return *latest;
}

// Fonts are measured on the user-interface thread: Qt's font caches belong to the thread that
// uses them, and a job thread that measured would leave its own cache to be torn down at its end.
// A call dropped after the message loop has ended gives no metrics.
IFontMetrics Measured(const std::function<QFont()>& font) {
    return UiThread::call([&] { return MetricsOf(font()); });
}
} // namespace

IFont::IFont() : IFontMetrics(Measured([] { return QApplication::font(); })) {}

IFont::IFont(const IWindow* window)
    : IFontMetrics(Measured([window] {
          return window && window->qtWidget() ? window->qtWidget()->font() : QApplication::font();
      })) {}

IFont::IFont(const IString& faceName, unsigned long pointSize)
    : IFontMetrics(Measured([&] {
          // As IGraphicContext::drawString chooses it.
          QFont font = QApplication::font();
          if (!faceName.isEmpty())
              font.setFamily(QString::fromUtf8(faceName.c_str()));
          if (pointSize)
              font.setPointSize(static_cast<int>(pointSize));
          return font;
      })) {}
