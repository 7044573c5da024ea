#pragma once
// Layer-private conversions between the layer's types and Qt's. IString holds bytes, shown as
// UTF-8 in the window system.

#include "istring.h"

#include <QString>

inline QString toQt(const IString& text) {
    return QString::fromUtf8(text.c_str(), static_cast<qsizetype>(text.length()));
}

inline IString fromQt(const QString& text) {
    QByteArray bytes = text.toUtf8();
    return IString(bytes.constData(), static_cast<std::size_t>(bytes.size()));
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
