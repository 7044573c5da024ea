// The decode job's life around its file work: its row, its thread, deleting its sources.
#include "decode.h"

#include "commands.h"
#include "globals.h"
#include "ieventids.h"
#include "imessagebox.h"
#include "ipathinfo.h"
#include "jobrow.h"
#include "jobthreads.h"
#include "jobhost.h"
#include "messagetext.h"
#include "pathhelpers.h"
#include "settingsprofile.h"

#include <cerrno>
#include <unistd.h>

namespace {
constexpr unsigned long messageNotDeleted = 5010;
}

UUDecode::UUDecode(const DecodeEntry& entry, ISetCanvas* progressCanvas, JobHost* mainWindow, IWindow* container)
    : UUDecode(entry, nullptr) {
    auto ownRow = std::make_unique<JobRow>(progressCanvas, mainWindow->HostWindow(), container);
    row = ownRow.get();
    progress = row;
    ownedRow = std::move(ownRow);
    this->mainWindow = mainWindow;
    mainWindow->AddProgressRow(row->rowHeight);
    JobThreads::Start(thread, [this] { Run(); });
}

void UUDecode::Run() {
    row->ShowArea();
    row->SetOutputName(outputPath, true);
    // The file work runs at idle time; this thread stays in its class for the row's removal and
    // the notices, which an ordinary user's thread could not return to.
    IThread::runAtIdleTime([this] {
        const int failure = DecodeAllParts();
        // Parts go only when every one of them reached a whole output.
        if (theSettings->DeleteDecodeSource() != 0 && failure == 0)
            DeleteSources();
    });
    claims.ReleaseAll();
    mainWindow->RemoveProgressRow(static_cast<std::int32_t>(row->rowHeight));
    delete parts;
    parts = nullptr;
    bool isDirectory = false;
    // An output that could not even be created, or was refused, is not announced.
    if (outputOpened && IPathInfo::query(outputPath, isDirectory) == IPathInfo::noError)
        row->FileCreated(outputPath);
    // From here on the main window may delete the job at any moment.
    mainWindow->HostWindow()->postEvent(IEventIds::WM_COMMAND, CMD_DECODE_DONE, static_cast<void*>(this));
}

void UUDecode::DeleteSources() {
    if (!parts)
        return;
    for (const IString& part : *parts)
        if (::unlink(part.c_str()) != 0)
            IMessageBox(mainWindow->HostWindow())
                .show(MessageText(messageNotDeleted, {FileNameOf(part)}), IMessageBox::okButton | IMessageBox::errorIcon);
}
