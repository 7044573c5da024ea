// The decode job's life around its file work: its row, its thread, deleting its sources.
#include "decodejob.h"

#include "commands.h"
#include "globals.h"
#include "ieventids.h"
#include "iexception.h"
#include "imessagebox.h"
#include "jobhost.h"
#include "joboutput.h"
#include "jobquestions.h"
#include "jobrow.h"
#include "jobthreads.h"
#include "messagetext.h"
#include "pathhelpers.h"
#include "settingsprofile.h"

DecodeJob::DecodeJob(const DecodeEntry& entry, ISetCanvas* progressCanvas, JobHost* mainWindow,
                     IWindow* container)
    : UUDecode(entry, nullptr) {
    auto ownRow = std::make_unique<JobRow>(progressCanvas, mainWindow->HostWindow(), container);
    row = ownRow.get();
    progress = row;
    ownedRow = std::move(ownRow);
    this->mainWindow = mainWindow;
    // The existing-file question, for a file that appears at the output's name after
    // ProcessFiles looked: asked about the output, as ProcessFiles asks.
    ownedQuestions = std::make_unique<JobQuestions>(mainWindow->HostWindow(), IString(), outputPath, &turn);
    questions = ownedQuestions.get();
    // The boxes about parts that stay are the main window's.
    row->turn = &turn;
    showPartBox = [this, mainWindow](const IString& text) {
        JobTurn::UserWait waiting(&turn);
        IMessageBox(mainWindow->HostWindow()).show(text, IMessageBox::okButton | IMessageBox::errorIcon);
    };
    mainWindow->AddProgressRow(row->rowHeight);
    JobThreads::Start(thread, turn, [this] { Run(); });
}

DecodeJob::~DecodeJob() = default;

void DecodeJob::Run() {
    try {
        row->ShowArea();
        row->ShowRow(); // its share of the progress area was added when the job was made
        row->SetOutputName(outputPath, true);
        // The file work runs at idle time; this thread stays in its class for the row's removal
        // and the notices, which an ordinary user's thread could not return to.
        IThread::runAtIdleTime([this] {
            const int failure = DecodeAllParts();
            // Parts go only when every one of them reached a whole output.
            if (theSettings->DeleteDecodeSource() != 0 && failure == 0)
                DeleteSources();
        });
    } catch (...) {
        JobOutput::ReportUnexpected(*row, std::current_exception());
    }
    // An output that was not put in place goes with the claims.
    claims.ReleaseAll();
    try {
        row->Leave(*mainWindow, true);
    } catch (...) {
        JobOutput::ReportUnexpected(*row, std::current_exception());
    }
    // The turn lasts until the windows have caught up with the job (the row's removal waits for
    // them): a job that finishes in no time gives way only once what it showed has been shown.
    turn.End();
    // Only an output that is in place is announced.
    if (outputCommitted)
        row->FileCreated(outputPath);
    // From here on the main window may delete the job at any moment.
    mainWindow->HostWindow()->postEvent(IEventIds::WM_COMMAND, CMD_DECODE_DONE, static_cast<void*>(this));
}
