// The encode job's life around its file work: its row, its dialogs and its thread.
#include "encodejob.h"

#include "commands.h"
#include "ieventids.h"
#include "iexception.h"
#include "jobhost.h"
#include "joboutput.h"
#include "jobquestions.h"
#include "jobrow.h"
#include "jobthreads.h"
#include "messagetext.h"
#include "pathhelpers.h"

namespace {
constexpr unsigned long messageNotReadable = 32933;
}

EncodeJob::EncodeJob(const IString& inputPath, ISetCanvas* progressCanvas, JobHost* mainWindow,
                     IWindow* container, const IString& targetDirectory)
    : UUEncode(inputPath, targetDirectory, nullptr, nullptr) {
    auto ownRow = std::make_unique<JobRow>(progressCanvas, mainWindow->HostWindow(), container);
    row = ownRow.get();
    progress = row;
    ownedRow = std::move(ownRow);
    this->mainWindow = mainWindow;
    row->turn = &turn;
    ownedQuestions =
        std::make_unique<JobQuestions>(mainWindow->HostWindow(), targetDirectory, inputPath, &turn);
    questions = ownedQuestions.get();
    JobThreads::Start(thread, turn, [this] { Run(); });
}

EncodeJob::~EncodeJob() = default;

void EncodeJob::Run() {
    bool rowAdded = false;
    try {
        row->ShowArea();
        row->SetInputName(inputPath);
        row->ShowRowContents();
        IString partName;
        if (!OpenInput()) {
            if (inputFile.isOpen())
                inputFile.close(); // refused and reported: another job writes it
            else {
                IAccessError error(MessageText(messageNotReadable, {FileNameOf(inputPath)}), 0,
                                   IException::unrecoverable);
                error.addLocation({"encodejob", "UUEncode::Run()", __LINE__});
                row->ShowError(error);
            }
        } else if (NextPartName(partName) == 0) {
            rowAdded = true;
            mainWindow->AddProgressRow(row->rowHeight);
            row->ShowRow();
            // The file work runs at idle time; this thread stays in its class for the row's
            // removal and the notices, which an ordinary user's thread could not return to.
            IThread::runAtIdleTime([&] {
                WriteParts(partName);
                inputFile.close();
            });
        }
    } catch (...) {
        JobOutput::ReportUnexpected(*row, std::current_exception());
    }
    // Parts that were not put in place go with the claims.
    claims.ReleaseAll();
    try {
        row->Leave(*mainWindow, rowAdded);
    } catch (...) {
        JobOutput::ReportUnexpected(*row, std::current_exception());
    }
    // The turn lasts until the windows have caught up with the job (the row's removal waits for
    // them): a job that finishes in no time gives way only once what it showed has been shown.
    turn.End();
    // From here on the main window may delete the job at any moment.
    mainWindow->HostWindow()->postEvent(IEventIds::WM_COMMAND, CMD_ENCODE_DONE, static_cast<void*>(this));
}
