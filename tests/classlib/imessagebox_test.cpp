/*
 * Tests IMessageBox through its test answerer and its handling of boxes shown from worker threads.
 * An answerer set with setTestAnswerer receives a Record of title, text, style and thread for each
 * box, from the UI thread or any other, and its return value becomes the answer. Severity and
 * exception overloads map to fixed button and icon styles. With no answerer, a box requested on a
 * worker thread appears on the UI thread while the worker waits.
 */
#include "iapplication.h"
#include "iexception.h"
#include "imessagebox.h"
#include "uitestapp.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <thread>

namespace {
// Every test first makes sure the shared test application exists.
IApplication& App() {
    return TestApp();
}
} // namespace

TEST(IMessageBox, AnswererRecordsEveryBoxOnAnyThread) {
    App();
    std::vector<IMessageBox::Record> seen;
    std::mutex m;
    // The answerer also runs on the worker thread below, so each push into seen is guarded by the
    // mutex.
    IMessageBox::setTestAnswerer([&](const IMessageBox::Record& r) {
        std::lock_guard lock(m);
        seen.push_back(r);
        return IMessageBox::no;
    });
    EXPECT_EQ(IMessageBox().setTitle("T").show("question", IMessageBox::yesNoButton | IMessageBox::queryIcon),
              IMessageBox::no);
    std::thread([] {
        // Shown from another thread, an exception contributes its text and gets an OK button with
        // the error icon. onUiThread is false.
        IMessageBox::Response r = IMessageBox().show(IInvalidRequest("bad data"));
        EXPECT_EQ(r, IMessageBox::no);
    }).join();
    // An empty answerer turns recording off again for later tests.
    IMessageBox::setTestAnswerer({});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].title, IString("T"));
    EXPECT_TRUE(seen[0].onUiThread);
    EXPECT_EQ(seen[1].text, IString("bad data"));
    EXPECT_EQ(seen[1].style, IMessageBox::okButton | IMessageBox::errorIcon);
    EXPECT_FALSE(seen[1].onUiThread);
}

TEST(IMessageBox, SeverityStyles) {
    App();
    std::vector<unsigned long> styles;
    IMessageBox::setTestAnswerer([&](const IMessageBox::Record& r) {
        styles.push_back(r.style);
        return IMessageBox::ok;
    });
    for (auto s : {IMessageBox::information, IMessageBox::warning, IMessageBox::actionable,
                   IMessageBox::critical, IMessageBox::catastrophic})
        IMessageBox().show("x", s);
    // A recoverable IAccessError maps like critical: retry and cancel with the error icon.
    IMessageBox().show(IAccessError("r", 0, IException::recoverable));
    IMessageBox::setTestAnswerer({});
    std::vector<unsigned long> expected{IMessageBox::okButton | IMessageBox::informationIcon,
                                        IMessageBox::enterCancelButton | IMessageBox::warningIcon,
                                        IMessageBox::retryCancelButton | IMessageBox::queryIcon,
                                        IMessageBox::retryCancelButton | IMessageBox::errorIcon,
                                        IMessageBox::okButton | IMessageBox::errorIcon,
                                        IMessageBox::retryCancelButton | IMessageBox::errorIcon};
    EXPECT_EQ(styles, expected);
}

TEST(IMessageBox, RealBoxFromAWorkerThreadIsShownOnTheUiThread) {
    App();
    // Press the default button of the box that appears; the worker waits for the answer.
    QTimer poll;
    // The poll runs on the main thread's event loop, which is where the worker's box must appear.
    QObject::connect(&poll, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                EXPECT_EQ(box->text(), QString("from a job"));
                EXPECT_EQ(box->buttons().size(), 2);
                box->defaultButton()->click();
            }
    });
    poll.start(10);
    IMessageBox::Response answer = IMessageBox::unknown;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        // defButton2 makes No the default, so the poll's click answers no.
        answer = IMessageBox().show("from a job", IMessageBox::yesNoButton | IMessageBox::defButton2);
        done = true;
    });
    // The main thread keeps processing events until the worker finishes. Blocking in join first
    // would keep the UI thread from ever showing the box.
    while (!done)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    worker.join();
    EXPECT_EQ(answer, IMessageBox::no);
}
