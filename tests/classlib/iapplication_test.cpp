// The toolkit's own texts follow the language of the user resource library.
#include "iapplication.h"
#include "uitestapp.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {
// The texts of a text field's context menu and the standard file dialog's buttons.
QStringList ToolkitTexts() {
    QStringList texts;
    QLineEdit field;
    // createStandardContextMenu hands ownership of the new menu to the caller, so unique_ptr
    // deletes it.
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    QFileDialog dialog;
    // Only the non-native dialog builds its buttons as Qt widgets that findChildren can reach.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        texts << button->text().remove(QLatin1Char('&'));
    // "Look in:" is a label, not a button, so it is read through the translator directly.
    texts << QCoreApplication::translate("QFileDialog", "Look in:");
    return texts;
}
} // namespace

TEST(IApplication, ToolkitTextsFollowTheLanguageLibrary) {
    IApplication& app = TestApp();
    app.setUserResourceLibrary("german");
    const QStringList german = ToolkitTexts();
    // German is loaded first and English second, so the switch is checked in both directions and
    // the application ends in English.
    app.setUserResourceLibrary("english");
    const QStringList english = ToolkitTexts();
    for (const char* text : {"Undo", "Paste", "Select All", "Cancel", "Look in:"}) {
        EXPECT_TRUE(english.contains(QString::fromLatin1(text))) << text;
        EXPECT_FALSE(german.contains(QString::fromLatin1(text))) << text << " stays English in German";
    }
    EXPECT_TRUE(german.contains(QStringLiteral("Rückgängig"))) << german.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(german.contains(QStringLiteral("Abbrechen")));
}
