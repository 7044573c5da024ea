/*
 * Implements the spin button with a QAbstractSpinBox subclass that keeps no number of its own: the
 * value is parsed from the line edit's text every time, and stepping writes the new number back as
 * text. lower and upper are read only by stepBy and stepEnabled, so the arrows stop at the limits
 * while typed or set values are not clamped. Public methods forward to the widget on the UI thread
 * through SpinOf.
 */
#include "inumericspinbutton.h"

#include "qtconvert.h"
#include "uithread.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <algorithm>

namespace {
constexpr unsigned long largestValue = 4294967295UL;

unsigned long LeadingNumber(const QString& text) {
    unsigned long number = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        // Digits are read until the first non-digit, so "12ab" gives 12 and an empty field gives
        // 0; each step is capped at largestValue.
        number = std::min(largestValue, number * 10 + static_cast<unsigned long>(c.unicode() - '0'));
    }
    return number;
}

class NumberSpinBox : public QAbstractSpinBox {
public:
    long lower = 0;
    long upper = 100;

    QLineEdit* Field() const { return lineEdit(); }
    unsigned long Value() const { return LeadingNumber(lineEdit()->text()); }
    void SetValue(unsigned long value) {
        QString text = QString::number(value);
        // Leaves the field untouched when it already shows the number.
        if (lineEdit()->text() != text)
            lineEdit()->setText(text);
    }

    void stepBy(int steps) override {
        // The sum is taken in long long so that stepping down from 0 cannot wrap. For example,
        // with limits 0 and 100, value 100 plus one step gives 101, clamped to 100. std::max keeps
        // the clamp's upper bound at least lower, so with lower 10 and upper 5 every step lands on
        // 10.
        long long next = static_cast<long long>(Value()) + steps;
        SetValue(static_cast<unsigned long>(std::clamp<long long>(next, lower, std::max(lower, upper))));
    }
    QValidator::State validate(QString& input, int&) const override {
        // ASCII digits only: the value is read from them, and other scripts' digits would read as 0.
        bool digits = std::all_of(input.begin(), input.end(),
                                  [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
        // An empty field passes, since all_of holds on no characters, and reads as 0.
        return digits ? QValidator::Acceptable : QValidator::Invalid;
    }
    // Room for the largest value, as QSpinBox measures its own.
    QSize minimumSizeHint() const override {
        ensurePolished();
        QStyleOptionSpinBox option;
        initStyleOption(&option);
        // The width of "4294967295" in the widget's font plus 2 pixels, at the line edit's height;
        // the style adds the arrows and frame.
        QSize text(fontMetrics().horizontalAdvance(QString::number(largestValue)) + 2,
                   lineEdit()->minimumSizeHint().height());
        return style()->sizeFromContents(QStyle::CT_SpinBox, &option, text, this);
    }
    QSize sizeHint() const override { return QAbstractSpinBox::sizeHint().expandedTo(minimumSizeHint()); }

protected:
    // The arrows are enabled by comparing the parsed value with the limits, so a typed value above
    // upper still allows stepping down toward the range.
    StepEnabled stepEnabled() const override {
        StepEnabled enabled = StepNone;
        long long value = static_cast<long long>(Value());
        if (value < upper)
            enabled |= StepUpEnabled;
        if (value > lower)
            enabled |= StepDownEnabled;
        return enabled;
    }
};

NumberSpinBox* SpinOf(const IWindow* window) {
    return static_cast<NumberSpinBox*>(window->qtWidget());
}
} // namespace

INumericSpinButton::INumericSpinButton(unsigned long id, IWindow* parent, IWindow* owner,
                                       const IRectangle& rect, unsigned long style) {
    UiThread::run([&] {
        auto* spin = new NumberSpinBox;
        bool left = style & justLeft, right = style & justRight;
        // Both flags centre the number, justRight alone puts it on the right, and anything else
        // puts it on the left.
        spin->setAlignment(left && right ? Qt::AlignHCenter : right ? Qt::AlignRight : Qt::AlignLeft);
        spin->Field()->setText(QStringLiteral("0"));
        initialize(spin, id, parent, owner);
        // Fixed once the widget is initialized, so the field never gets narrower than the largest
        // value needs.
        spin->setMinimumWidth(spin->minimumSizeHint().width());
        if (rect.width() > 0 || rect.height() > 0)
            moveSizeTo(rect);
        spin->setVisible(style & visible);
    });
}

INumericSpinButton& INumericSpinButton::setRange(long lower, long upper) {
    UiThread::run([&] {
        SpinOf(this)->lower = lower;
        // The limits are stored in the order given, without a check; stepBy copes when upper is
        // below lower.
        SpinOf(this)->upper = upper;
    });
    return *this;
}

long INumericSpinButton::lowerLimit() const {
    return UiThread::call([&] { return SpinOf(this)->lower; });
}

long INumericSpinButton::upperLimit() const {
    return UiThread::call([&] { return SpinOf(this)->upper; });
}

unsigned long INumericSpinButton::value() const {
    return UiThread::call([&] { return SpinOf(this)->Value(); });
}

INumericSpinButton& INumericSpinButton::setValue(unsigned long value) {
    UiThread::run([&] { SpinOf(this)->SetValue(value); });
    return *this;
}

IString INumericSpinButton::text() const {
    return UiThread::call([&] { return fromQt(SpinOf(this)->Field()->text()); });
}

IWindow& INumericSpinButton::setText(const IString& text) {
    // Writes the text as given; value then reads only its leading digits.
    UiThread::run([&] { SpinOf(this)->Field()->setText(toQt(text)); });
    return *this;
}
