// The jobs' rows in the progress area: windows only for the rows of jobs at work, none for a row
// whose job ended before the windows caught up, and a row at work shows its names.
#include "jobfixture.h"
#include "messagetext.h"
#include "uithread.h"

#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QWidget>
#include <chrono>
#include <thread>

namespace {
// Counts the windows put into the progress area (each row is one window there; the area keeps
// them in pages of its own, made with the first row that needs one).
class RowWindowCounter : public QObject {
public:
    explicit RowWindowCounter(QWidget* area) : area(area) { area->installEventFilter(this); }
    ~RowWindowCounter() override { area->removeEventFilter(this); }
    int made = 0; // windows put into the area: rows, or pages for them
    // Row windows that exist now, and those of them shown.
    int Alive() const { return static_cast<int>(Rows().size()); }
    QList<QWidget*> Shown() const {
        QList<QWidget*> shown;
        for (QWidget* row : Rows())
            if (row->isVisibleTo(area))
                shown.append(row);
        return shown;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent*>(event)->child()->isWidgetType())
            ++made;
        return false;
    }

private:
    QList<QWidget*> Rows() const {
        QList<QWidget*> rows;
        for (QWidget* page : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            rows += page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        return rows;
    }
    QWidget* area;
};

class JobRowsTest : public JobFixture {
protected:
    void SetUp() override {
        JobFixture::SetUp();
        counter = std::make_unique<RowWindowCounter>(host->progressCanvas.qtWidget());
    }
    void TearDown() override {
        JobFixture::TearDown();
        counter.reset();
    }
    std::unique_ptr<RowWindowCounter> counter;
};

// Jobs that run to their end while the user-interface thread is busy elsewhere leave rows that
// would be shown and hidden again before a paint: no window is made for them.
TEST_F(JobRowsTest, JobsThatEndBeforeTheWindowsCatchUpMakeNoRowWindows) {
    constexpr int files = 6;
    std::set<IString> dropped;
    for (int i = 0; i < files; ++i) {
        WriteFile(in + "q" + std::to_string(i), Bytes(3000, i));
        dropped.insert((in + "q" + std::to_string(i)).c_str());
    }
    {
        ProcessFiles action(dropped, &host->progressCanvas, host.get(), pane.get(), host->aUUDecodeSet,
                            host->aUUEncodeList);
    }
    EXPECT_EQ(counter->made, 0) << "jobs waiting for their turns hold no windows";
    // The jobs need nothing of this thread until their rows are given up.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(host->rowsAdded == files && host->rows == 0) && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(host->rowsAdded, files);
    ASSERT_TRUE(host->WaitForJobs());
    EXPECT_EQ(counter->made, 0);
    EXPECT_EQ(Listing(out).size(), static_cast<std::size_t>(files));
}

// With one turn, the progress area holds the windows of the row at work and at most the one of
// the job before it, which goes with its job; every row goes in the end.
TEST_F(JobRowsTest, OnlyRowsOfJobsAtWorkHaveWindows) {
    TurnLimit turns(1);
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i) {
        names.push_back("w" + std::to_string(i));
        WriteFile(in + names.back(), Bytes(200000, i));
    }
    std::set<IString> dropped;
    for (const std::string& name : names)
        dropped.insert((in + name).c_str());
    {
        ProcessFiles action(dropped, &host->progressCanvas, host.get(), pane.get(), host->aUUDecodeSet,
                            host->aUUEncodeList);
    }
    int most = 0;
    ASSERT_TRUE(RunEventsUntil([&] {
        most = std::max(most, counter->Alive());
        return host->aUUEncodeList.empty();
    }));
    EXPECT_LE(most, 2);
    EXPECT_EQ(counter->Alive(), 0);
    EXPECT_EQ(Listing(out).size(), names.size());
}

// A job whose box waits for the user has its row shown, with the name of its output.
TEST_F(JobRowsTest, ARowAtWorkIsShownWithItsNames) {
    theSettings->SetOverwriteDecodedFiles(1);
    WriteFile(in + "bad.uue", "begin 644 bad.bin\r\nM" + std::string(59, '!') + "a\r\n`\r\nend\r\n");
    QList<QWidget*> shown;
    QStringList texts;
    answerer.OnBox([&](const IMessageBox::Record&) {
        // Asked on the job's thread: the windows are looked at on theirs, after what the job
        // asked them to show before its box.
        UiThread::run([&] {
            shown = counter->Shown();
            for (QWidget* row : shown)
                for (QLabel* label : row->findChildren<QLabel*>())
                    if (label->isVisibleTo(row))
                        texts.append(label->text());
        });
    });
    Process({"bad.uue"});
    EXPECT_EQ(answerer.BoxTexts(), std::vector<IString>{IString(MessageText(5002).c_str())});
    EXPECT_EQ(shown.size(), 1);
    bool outputNamed = false;
    for (const QString& text : texts)
        outputNamed = outputNamed || text.endsWith("bad.bin");
    EXPECT_TRUE(outputNamed) << texts.join(" | ").toStdString();
}

// A job that lasts has its row shown after a moment without a box of its own: here the job waits
// in the main window's box about a part it keeps.
TEST_F(JobRowsTest, ARowOfAJobThatLastsIsShownAfterAMoment) {
    theSettings->SetMultiPartOutput(1);
    theSettings->SetMaxPartSize(4);
    theSettings->SetDeleteDecodeSource(1);
    theSettings->SetConfirmFileOrder(0);
    WriteFile(in + "p.bin", Bytes(6000, 5));
    Process({"p.bin"});
    const std::vector<std::string> parts = Listing(out);
    ASSERT_EQ(parts.size(), 3u);
    for (const std::string& part : parts) {
        std::rename((out + part).c_str(), (in + part).c_str());
        ::chmod((in + part).c_str(), 0444);
    }
    const int madeBefore = counter->made;
    bool seen = false;
    answerer.OnBox([&](const IMessageBox::Record&) {
        if (seen)
            return;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!seen && std::chrono::steady_clock::now() < limit) {
            UiThread::run([&] { seen = counter->Shown().size() == 1; });
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    Process(parts);
    EXPECT_EQ(answerer.BoxTexts().size(), 3u);
    EXPECT_TRUE(seen);
    EXPECT_GT(counter->made, madeBefore);
}
} // namespace
