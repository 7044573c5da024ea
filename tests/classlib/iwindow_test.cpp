#include "icommandhandler.h"
#include "iexception.h"
#include "iframewindow.h"
#include "ipaintevent.h"
#include "ipainthandler.h"
#include "istatictext.h"
#include "uitestapp.h"
#include "uithread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMenuBar>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using namespace IEventIds;

namespace {
constexpr unsigned long testEvent = WM_USER + 1;

// Appends its letter for every event it sees; consumes the events listed.
class TraceHandler : public IHandler {
public:
    TraceHandler(std::string& trace, char letter, std::vector<unsigned long> consumes = {})
        : trace_(trace), letter_(letter), consumes_(std::move(consumes)) {}
    bool dispatchHandlerEvent(IEvent& event) override {
        trace_ += letter_;
        bool consumed = std::find(consumes_.begin(), consumes_.end(), event.eventId()) != consumes_.end();
        if (consumed)
            event.setResult(static_cast<unsigned long>(letter_));
        return consumed;
    }

private:
    std::string& trace_;
    char letter_;
    std::vector<unsigned long> consumes_;
};

// Records each command's id and value, and on which thread it arrived.
class CommandRecorder : public ICommandHandler {
public:
    std::vector<std::pair<unsigned long, std::string>> commands;
    bool allOnUiThread = true;

protected:
    bool command(ICommandEvent& event) override {
        allOnUiThread = allOnUiThread && UiThread::isUiThread();
        commands.emplace_back(event.commandId(), event.value().isText() ? event.value().asText() : "");
        return true;
    }
};
} // namespace

TEST(IWindowHandlers, NewestFirstUntilOneConsumes) {
    TestApp();
    IStaticText window(7, nullptr, nullptr);
    std::string trace;
    TraceHandler a(trace, 'a'), b(trace, 'b', {testEvent}), c(trace, 'c');
    a.handleEventsFor(&window);
    b.handleEventsFor(&window);
    c.handleEventsFor(&window);
    struct Case {
        const char* name;
        unsigned long eventId;
        std::string expected;
        unsigned long reply;
    } cases[] = {
        {"consumed by the middle handler", testEvent, "cb", 'b'},
        {"passed by every handler", testEvent + 1, "cba", 0},
    };
    for (const Case& test : cases) {
        trace.clear();
        IEventData reply = window.sendEvent(test.eventId);
        EXPECT_EQ(trace, test.expected) << test.name;
        EXPECT_EQ(reply.asUnsignedLong(), test.reply) << test.name;
    }
    b.stopHandlingEventsFor(&window);
    trace.clear();
    window.sendEvent(testEvent);
    EXPECT_EQ(trace, "ca");
    {
        TraceHandler d(trace, 'd');
        d.handleEventsFor(&window);
        trace.clear();
        window.sendEvent(testEvent);
        EXPECT_EQ(trace, "dca");
    }
    // A destroyed handler has left the chain.
    trace.clear();
    window.sendEvent(testEvent);
    EXPECT_EQ(trace, "ca");
}

TEST(IWindowHandlers, UnconsumedCommandGoesOnToTheOwner) {
    TestApp();
    IFrameWindow frame(1, IWindow::desktopWindow(), nullptr, IRectangle(), IFrameWindow::defaultStyle());
    IStaticText child(9, &frame, &frame);
    std::string trace;
    TraceHandler onChild(trace, 'c'), onFrame(trace, 'f', {WM_COMMAND});
    onChild.handleEventsFor(&child);
    onFrame.handleEventsFor(&frame);
    child.sendEvent(WM_COMMAND, 4001);
    EXPECT_EQ(trace, "cf");
    trace.clear();
    // Events other than commands, notices and help stay with the window.
    child.sendEvent(testEvent);
    EXPECT_EQ(trace, "c");
}

TEST(IWindowEvents, CommandsPostedFromAWorkerArriveInOrderOnTheUiThread) {
    TestApp();
    IStaticText window(7, nullptr, nullptr);
    CommandRecorder recorder;
    recorder.handleEventsFor(&window);
    constexpr int count = 200;
    std::thread worker([&] {
        for (int i = 0; i < count; ++i) {
            // The text is the sender's buffer, changed right after posting: the layer copied it.
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "file%d", i);
            window.postEvent(WM_COMMAND, 2001, buffer);
            std::snprintf(buffer, sizeof buffer, "changed");
        }
        window.postEvent(WM_COMMAND, 2002, 0);
    });
    ASSERT_TRUE(ProcessEventsUntil([&] { return recorder.commands.size() == count + 1; }));
    worker.join();
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(recorder.commands[i], std::make_pair(2001UL, "file" + std::to_string(i)));
    EXPECT_EQ(recorder.commands.back().first, 2002UL);
    EXPECT_TRUE(recorder.allOnUiThread);
}

// Calls carried from another thread: a call that runs a loop of its own (as a modal box does)
// lets the calls queued after it run inside that loop, in their order, also those queued before
// it began; and calls that keep queueing more do not keep the loop from its other events.
TEST(IWindowThreads, CarriedCallsRunInOrderAlsoInsideALoopOfOneOfThem) {
    TestApp();
    std::vector<int> order;
    std::atomic<bool> allQueued = false;
    std::thread worker([&] {
        UiThread::post([&] {
            order.push_back(0);
            QEventLoop loop;
            // The box's loop ends once the calls queued after it have run inside it.
            QTimer poll;
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            QObject::connect(&poll, &QTimer::timeout, [&] {
                if (order.size() == 4 || std::chrono::steady_clock::now() > limit)
                    loop.quit();
            });
            poll.start(1);
            loop.exec();
            order.push_back(4);
        });
        for (int i = 1; i <= 3; ++i)
            UiThread::post([&order, i] { order.push_back(i); });
        allQueued = true;
    });
    while (!allQueued)
        std::this_thread::yield();
    worker.join();
    ASSERT_TRUE(ProcessEventsUntil([&] { return order.size() == 5; }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));

    // Each call queues the next one: a timer's event still comes through.
    bool stop = false;
    int ran = 0;
    std::function<void()> next = [&] {
        ++ran;
        if (!stop)
            UiThread::post(next);
    };
    UiThread::post(next);
    bool timerSeen = false;
    QTimer::singleShot(0, [&] { timerSeen = true; });
    const bool seen = ProcessEventsUntil([&] { return timerSeen; });
    stop = true;
    // The call still queued refers to this test's variables: it runs before the test ends.
    const int before = ran;
    ASSERT_TRUE(ProcessEventsUntil([&] { return ran > before; }));
    EXPECT_TRUE(seen);
}

TEST(IWindowEvents, EventForADestroyedWindowIsDropped) {
    TestApp();
    std::string trace;
    TraceHandler handler(trace, 'h');
    auto window = std::make_unique<IStaticText>(7, nullptr, nullptr);
    handler.handleEventsFor(window.get());
    window->postEvent(testEvent);
    window.reset();
    IStaticText other(8, nullptr, nullptr);
    bool arrived = false;
    CommandRecorder marker;
    marker.handleEventsFor(&other);
    other.postEvent(WM_COMMAND, 1);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !marker.commands.empty(); }));
    (void)arrived;
    EXPECT_EQ(trace, "");
}

TEST(IWindowThreads, OperationsFromAWorkerAreCarriedToTheUiThread) {
    TestApp();
    IStaticText label(6, nullptr, nullptr, IRectangle(), 0);
    std::atomic<bool> done = false;
    std::thread worker([&] {
        label.setText("from a job");
        label.sizeTo(ISize(120, 24));
        label.show();
        done = true;
    });
    ASSERT_TRUE(ProcessEventsUntil([&] { return done.load(); }));
    EXPECT_TRUE(label.isVisible());
    worker.join();
    EXPECT_EQ(label.text(), IString("from a job"));
    EXPECT_EQ(label.size(), ISize(120, 24));
}

// A carried call that throws hands its exception back to the thread that made it: it neither
// runs into the event loop nor leaves that thread waiting, and the loop goes on serving calls.
TEST(IWindowThreads, AnExceptionOfACarriedCallReachesItsCaller) {
    TestApp();
    IStaticText label(6, nullptr, nullptr, IRectangle(), 0);
    std::atomic<bool> done = false;
    std::string caught;
    std::thread worker([&] {
        try {
            UiThread::run([] {
                IAccessError error("no such text");
                throw error;
            });
        } catch (const IException& error) {
            caught = error.text().str();
        }
        label.setText("after the failure");
        done = true;
    });
    const bool finished = ProcessEventsUntil([&] { return done.load(); });
    if (!finished)
        worker.detach(); // it waits for good: the failure
    ASSERT_TRUE(finished);
    worker.join();
    EXPECT_EQ(caught, "no such text");
    EXPECT_EQ(label.text(), IString("after the failure"));
}

TEST(IFrameWindow, BuiltFromTheFrameResourceWithMenuAndTitle) {
    TestApp();
    IFrameWindow frame(1, IWindow::desktopWindow(), nullptr, IRectangle(),
                       IFrameWindow::defaultStyle() | IFrameWindow::menuBar | IFrameWindow::accelerator);
    frame.setIcon(1);
    EXPECT_EQ(frame.titleBarText(), IString("Ostrel"));
    auto* bar = frame.qtWidget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions()[0]->text(), QString("&File"));

    // Choosing a menu item posts its command to the frame.
    CommandRecorder recorder;
    recorder.handleEventsFor(&frame);
    bar->actions()[0]->menu()->actions()[2]->trigger();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !recorder.commands.empty(); }));
    EXPECT_EQ(recorder.commands[0].first, 4007UL);
}

TEST(IFrameWindow, MissingResourcesThrowAccessError) {
    TestApp();
    struct Case {
        const char* name;
        unsigned long id;
        unsigned long style;
    } cases[] = {
        {"no frame resource", 77, IFrameWindow::defaultStyle()},
        {"no dialog template", 330 + 1000000, IFrameWindow::dialogResource},
    };
    for (const Case& test : cases)
        EXPECT_THROW(IFrameWindow(test.id, IWindow::desktopWindow(), nullptr, IRectangle(), test.style),
                     IAccessError)
            << test.name;
    IFrameWindow frame(1);
    EXPECT_THROW(frame.setIcon(99), IAccessError);
}

TEST(IFrameWindow, DialogAnswererGivesTheResultOnAnyThread) {
    TestApp();
    IFrameWindow owner(1);
    IFrameWindow dialog(1, IWindow::desktopWindow(), &owner, IRectangle(), IFrameWindow::dialogResource);
    std::vector<IFrameWindow::DialogRecord> seen;
    IFrameWindow::setTestAnswerer([&](const IFrameWindow::DialogRecord& record) {
        seen.push_back(record);
        return 3UL;
    });
    EXPECT_EQ(dialog.showModally(), 3UL);
    // The user-interface thread never waits for a worker: it keeps processing events meanwhile.
    std::atomic<unsigned long> fromWorker = 0;
    std::thread worker([&] { fromWorker = dialog.showModally(); });
    ASSERT_TRUE(ProcessEventsUntil([&] { return fromWorker != 0; }));
    worker.join();
    IFrameWindow::setTestAnswerer({});
    EXPECT_EQ(fromWorker, 3UL);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].id, 1UL);
    EXPECT_EQ(seen[0].owner, &owner);
    EXPECT_EQ(seen[0].frame, &dialog);
    EXPECT_TRUE(seen[0].onUiThread);
    EXPECT_FALSE(seen[1].onUiThread);
}

TEST(IFrameWindow, ModalDialogEndsWithTheCommandThatDismissesIt) {
    TestApp();
    IFrameWindow owner(1);
    IFrameWindow dialog(1, IWindow::desktopWindow(), &owner, IRectangle(), IFrameWindow::dialogResource);
    struct Case {
        const char* name;
        unsigned long eventId;
        unsigned long parameter;
        unsigned long result;
    } cases[] = {
        {"a command's id", WM_COMMAND, 1, 1},
        {"closing is Cancel", WM_SYSCOMMAND, SC_CLOSE, 2},
    };
    for (const Case& test : cases) {
        dialog.postEvent(test.eventId, test.parameter);
        EXPECT_EQ(dialog.showModally(), test.result) << test.name;
        EXPECT_FALSE(dialog.isVisible()) << test.name;
    }
}

namespace {
// Notes whether the window was painted since it was last changed.
class PaintNoter : public IPaintHandler {
public:
    bool changed = false;
    int paints = 0;

protected:
    bool paintWindow(IPaintEvent&) override {
        ++paints;
        changed = false;
        return false;
    }
};
} // namespace

// Paints are paced (at most one per frame time for each window), never dropped: a window changed
// again and again, however quickly, shows its latest change soon after.
TEST(IWindowPaint, AWindowChangedAgainAndAgainShowsItsLatestChange) {
    TestApp();
    IFrameWindow frame(1);
    frame.sizeTo(ISize(200, 100));
    PaintNoter noter;
    noter.handleEventsFor(&frame);
    frame.show();
    ASSERT_TRUE(ProcessEventsUntil([&] { return noter.paints > 0; }));
    for (int round = 0; round < 5; ++round) {
        for (int change = 0; change < 3; ++change) {
            noter.changed = true;
            frame.invalidate();
            QCoreApplication::processEvents();
        }
        EXPECT_TRUE(ProcessEventsUntil([&] { return !noter.changed; })) << "round " << round;
    }
    noter.stopHandlingEventsFor(&frame);
}
