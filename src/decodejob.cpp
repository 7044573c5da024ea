// The decode job's life around its file work: its row, its thread, deleting its sources.
#include "decodejob.h"

#include "commands.h"
#include "globals.h"
#include "ieventids.h"
#include "iexception.h"
#include "imessagebox.h"
#include "joboutput.h"
#include "jobquestions.h"
#include "jobrow.h"
#include "jobthreads.h"
#include "jobhost.h"
#include "messagetext.h"
#include "pathhelpers.h"
#include "settingsprofile.h"

DecodeJob::DecodeJob(const DecodeEntry& entry, ISetCanvas* progressCanvas, JobHost* mainWindow, IWindow* container)
    : UUDecode(entry, nullptr) {
    auto ownRow = std::make_unique<JobRow>(progressCanvas, mainWindow->HostWindow(), container);
    row = ownRow.get();
    progress = row;
    ownedRow = std::move(ownRow);
    this->mainWindow = mainWindow;
    // The existing-file question, for a file that appears at the output's name after
    // ProcessFiles looked: asked about the output, as ProcessFiles asks.
    ownedQuestions = std::make_unique<JobQuestions>(mainWindow->HostWindow(), IString(), outputPath);
    questions = ownedQuestions.get();
    // The boxes about parts that stay are the main window's.
    showPartBox = [mainWindow](const IString& text) {
        IMessageBox(mainWindow->HostWindow()).show(text, IMessageBox::okButton | IMessageBox::errorIcon);
    };
    mainWindow->AddProgressRow(row->rowHeight);
    JobThreads::Start(thread, [this] { Run(); });
}

DecodeJob::~DecodeJob() = default;

void DecodeJob::Run() {
    try {
        row->ShowArea();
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
        mainWindow->RemoveProgressRow(static_cast<std::int32_t>(row->rowHeight));
    } catch (...) {
        JobOutput::ReportUnexpected(*row, std::current_exception());
    }
    // Only an output that is in place is announced.
    if (outputCommitted)
        row->FileCreated(outputPath);
    // From here on the main window may delete the job at any moment.
    mainWindow->HostWindow()->postEvent(IEventIds::WM_COMMAND, CMD_DECODE_DONE, static_cast<void*>(this));
}
