#pragma once
// Layer-private conversions between the layer's types and Qt's. IString holds bytes, shown as
// UTF-8 in the window system.

#include "istring.h"

#include <QString>

// Bytes that are not UTF-8 (names on disk may hold any bytes) travel as the lone surrogates
// U+DC80 to U+DCFF, so that a text shown in a window and read back keeps its bytes.
namespace qtconvert {
inline int Utf8SequenceLength(const unsigned char* p, std::size_t left) {
    unsigned char b = p[0];
    int n = b < 0x80                 ? 1
            : b >= 0xC2 && b <= 0xDF ? 2
            : b >= 0xE0 && b <= 0xEF ? 3
            : b >= 0xF0 && b <= 0xF4 ? 4
                                     : 0;
    if (n == 0 || static_cast<std::size_t>(n) > left)
        return 0;
    for (int i = 1; i < n; ++i)
        if ((p[i] & 0xC0) != 0x80)
            return 0;
    if ((b == 0xE0 && p[1] < 0xA0) || (b == 0xED && p[1] > 0x9F) || (b == 0xF0 && p[1] < 0x90) ||
        (b == 0xF4 && p[1] > 0x8F))
        return 0;
    return n;
}
} // namespace qtconvert

inline QString toQt(const IString& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.c_str());
    const std::size_t length = text.length();
    QString result;
    result.reserve(static_cast<qsizetype>(length));
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < length;) {
        int n = qtconvert::Utf8SequenceLength(p + i, length - i);
        if (n) {
            i += static_cast<std::size_t>(n);
            continue;
        }
        result += QString::fromUtf8(text.c_str() + runStart, static_cast<qsizetype>(i - runStart));
        result += QChar(static_cast<char16_t>(0xDC00 + p[i]));
        runStart = ++i;
    }
    result += QString::fromUtf8(text.c_str() + runStart, static_cast<qsizetype>(length - runStart));
    return result;
}

inline IString fromQt(const QString& text) {
    std::string bytes;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t unit = text[i].unicode();
        bool escaped = unit >= 0xDC80 && unit <= 0xDCFF && (i == 0 || !text[i - 1].isHighSurrogate());
        if (!escaped)
            continue;
        bytes += text.mid(runStart, i - runStart).toUtf8().toStdString();
        bytes += static_cast<char>(unit - 0xDC00);
        runStart = i + 1;
    }
    bytes += text.mid(runStart).toUtf8().toStdString();
    return IString(std::move(bytes));
}

#include "icolor.h"

#include <QColor>

inline QColor toQt(const IColor& color) {
    return QColor(color.redMix(), color.greenMix(), color.blueMix());
}

inline IColor fromQt(const QColor& color) {
    return IColor(static_cast<unsigned char>(color.red()), static_cast<unsigned char>(color.green()),
                  static_cast<unsigned char>(color.blue()));
}
