#pragma once
// Layer-private conversions between the layer's types and Qt's. IString holds bytes, shown as
// UTF-8 in the window system.

#include "layeronly.h"

#include "istring.h"
#include "utf8.h"

#include <QString>

// Bytes that are not UTF-8 (names on disk may hold any bytes) travel as the lone surrogates
// U+DC80 to U+DCFF, so that a text shown in a window and read back keeps its bytes.
inline QString toQt(const IString& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.c_str());
    const std::size_t length = text.length();
    QString result;
    result.reserve(static_cast<qsizetype>(length));
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < length;) {
        int n = utf8::SequenceLength(p + i, length - i);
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
