/*
 * Creates one Qt widget per dialog-template control, in template order, as children of the
 * dialog's client. MakeControl picks the widget class from the control's kind and applies the
 * style bits of that kind. BuildTemplateControls then applies what all controls share: the id
 * property, geometry, visibility and enabled state, and a buddy link from each label to the
 * control after it. Radio buttons share a QButtonGroup carried from one call to the next, so the
 * order of the controls decides which buttons exclude each other.
 */
#include "templatecontrols.h"

#include "windowprivate.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

namespace {
QWidget* MakeControl(const res::Control& control, QWidget* client, QButtonGroup*& radioGroup,
                     const std::function<void(unsigned long)>& onPushButton) {
    // The template marks the mnemonic with "~", while Qt marks it with "&".
    QString text =
        QString::fromUtf8(control.text ? control.text : "").replace(QLatin1Char('~'), QLatin1Char('&'));
    switch (control.kind) {
    case res::staticText:
        return new QLabel(text, client);
    case res::entryField: {
        auto* entry = new QLineEdit(text, client);
        entry->setReadOnly(control.style & res::controlReadOnly);
        return entry;
    }
    case res::pushButton: {
        auto* button = new QPushButton(text, client);
        unsigned long id = control.id;
        // A click reports the control's template id to the caller, not the button.
        QObject::connect(button, &QPushButton::clicked, [onPushButton, id] { onPushButton(id); });
        if (control.style & res::controlDefault) {
            button->setDefault(true);
            // Besides setDefault, shortcuts on the client for both Return and the keypad Enter
            // click the default button.
            for (auto key : {Qt::Key_Return, Qt::Key_Enter})
                QObject::connect(new QShortcut(QKeySequence(key), client), &QShortcut::activated, button,
                                 &QPushButton::click);
        }
        return button;
    }
    case res::checkBox: {
        auto* check = new QCheckBox(text, client);
        check->setChecked(control.style & res::controlChecked);
        return check;
    }
    case res::radioButton: {
        auto* radio = new QRadioButton(text, client);
        // A new exclusive group starts at the first radio button and at each one marked
        // controlGroup; any other radio button joins the current group. For example, radios A, B
        // (controlGroup) and C give the groups {A} and {B, C}. Controls of other kinds in between
        // do not end a group.
        if (!radioGroup || (control.style & res::controlGroup))
            radioGroup = new QButtonGroup(client);
        radioGroup->addButton(radio);
        radio->setChecked(control.style & res::controlChecked);
        return radio;
    }
    case res::groupBox:
    case res::outlineBox:
        return new QGroupBox(text, client);
    case res::comboBox: {
        auto* combo = new QComboBox(client);
        // Only controlDropDown gives a pick-only list; without it the combo box also takes typed
        // text.
        combo->setEditable(!(control.style & res::controlDropDown));
        return combo;
    }
    case res::spinButton: {
        auto* spin = new QSpinBox(client);
        spin->setReadOnly(control.style & res::controlReadOnly);
        return spin;
    }
    case res::container:
        return new QTreeWidget(client);
    case res::listBox:
        return new QListWidget(client);
    case res::notebook:
        return new QTabWidget(client);
    // An unknown kind still gets a plain widget, so every control has a widget that carries its
    // id.
    default:
        return new QWidget(client);
    }
}
} // namespace

void BuildTemplateControls(QWidget* client, const std::vector<const res::Control*>& controls,
                           const std::function<void(unsigned long)>& onPushButton) {
    QButtonGroup* radioGroup = nullptr;
    // A label's mnemonic moves the focus to the control that follows it.
    QLabel* label = nullptr;
    for (const res::Control* control : controls) {
        QWidget* widget = MakeControl(*control, client, radioGroup, onPushButton);
        // The label is remembered from the previous control, so a label that comes last gets no
        // buddy.
        if (label)
            label->setBuddy(widget);
        label = qobject_cast<QLabel*>(widget);
        // The control classes find the widget by this id when they take it over.
        widget->setProperty(idProperty, QVariant::fromValue(static_cast<qulonglong>(control->id)));
        widget->setGeometry(control->x, control->y, control->width, control->height);
        widget->setVisible(!(control->style & res::controlHidden));
        widget->setEnabled(!(control->style & res::controlDisabled));
    }
}
