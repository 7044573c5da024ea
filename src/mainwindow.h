#pragma once
// The program's one frame window: the info area at the bottom, a client split canvas with the
// pane area above the progress area, the help window, and the collections of the command
// handling. Its constructor builds and shows the whole window; its destructor saves the settings
// (by deleting theSettings) and releases the language library.
//
// The window is split over files by concern: mainwindow.cpp (construction, layout, destruction),
// mainwindowprogress.cpp (the progress area) and mainwindowcommands.cpp (commands and system
// commands) and mainwindowdrives.cpp (the drive lists and the two drive/path combo boxes).

#include "combocommandhandler.h"
#include "drivecombobox.h"
#include "filepane.h"
#include "framedtextpainter.h"
#include "icommandhandler.h"
#include "iframewindow.h"
#include "ihelphandler.h"
#include "ihelpwindow.h"
#include "iinfoarea.h"
#include "imouseclickhandler.h"
#include "imulticellcanvas.h"
#include "iselecthandler.h"
#include "isetcanvas.h"
#include "istatictext.h"
#include "istring.h"
#include "iviewport.h"
#include "jobhost.h"
#include "layoutsplitcanvas.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

class DecodeJob;
class EncodeJob;
class SettingsNotebook;

class MainWindow : public IFrameWindow,
                   public ICommandHandler,
                   public ISelectHandler,
                   public IHelpHandler,
                   public IMouseClickHandler,
                   public JobHost {
public:
    // Builds, fills and shows the window. IAccessError when a resource of the user resource
    // library or a text of languageResources is missing; IInvalidRequest when the help file
    // cannot be attached, after message 33003 has told the user. User-interface thread.
    MainWindow();
    ~MainWindow() override;

    // The frame's show operation, then the info area is repainted at once.
    virtual MainWindow& Show(bool show = true);
    // Stores a copy of the directory, unchanged.
    void SetTargetDirectory(const IString& directory);
    IString TargetDirectory() const override;
    // Column and row sizes of a pane canvas.
    void SetPaneLayout(IMultiCellCanvas& canvas);
    // Fills both drive lists, attaches the combo boxes' handlers and returns the current
    // drive's entry.
    IString FillDriveLists();

    // The progress area grows by one row (true) or scrolls to its newest row (false). Any thread;
    // each call is carried whole to the user-interface thread, so calls never interleave.
    bool AddProgressRow(std::uint32_t rowHeight) override;
    // The progress area shrinks by one row's share, or closes with the last row. Any thread.
    void RemoveProgressRow(std::int32_t rowHeight, const std::function<void()>& hideRow = {}) override;
    // The jobs' host window: owner of their boxes and dialogs, receiver of their finish commands.
    IWindow* HostWindow() override { return this; }

    // How long leaving the program waits for running jobs to stop (tests shorten it). A job
    // still running then uses the settings, the language library and this window: the
    // destructor saves the settings and ends the program at once, freeing nothing.
    static std::chrono::milliseconds jobStopLimit;

protected:
    // Commands and system commands (the command handling).
    bool command(ICommandEvent& event) override;
    bool systemCommand(ICommandEvent& event) override;
    virtual bool Command(ICommandEvent& event);
    virtual bool SystemCommand(ICommandEvent& event);
    // The exit question (mainwindowcommands.cpp): true when the window may close.
    bool QueryExit();
    // Enter in a combo box's entry field (or a list entry chosen with the keyboard): its pane
    // changes to the text.
    virtual bool ComboEnter(IControlEvent& event);
    // Clicks on a combo box: the opening click selects the entry of the shown directory, the
    // closing one changes the pane to a different entry chosen in the list.
    virtual bool ComboClicked(IMouseClickEvent& event);
    bool enter(IControlEvent& event) override { return ComboEnter(event); }
    bool mouseClicked(IMouseClickEvent& event) override { return ComboClicked(event); }

private:
    // The command handling (mainwindowcommands.cpp).
    void FileListCommand(unsigned long commandId, const IString& text);
    void ProcessDroppedFiles();
    IWindow* ChooseContainer();
    void PassToPanes(unsigned long commandId);
    // CMD_SETTINGS: builds the settings notebook the first time, then centres and shows it.
    void ShowSettings();
    // Run by the destructor before the settings go: stops the jobs and waits for their threads
    // (at most jobStopLimit). True when none runs any more.
    bool StopJobs();

    void BuildWindows();
    void ArrangeWindows();
    void AttachHelpFile();
    void OpenPane(FilePane& pane, DriveComboBox& combo, const IString& directory);
    // Lays the frame out again (which sizes a combo box back to its cell and closes its list).
    void ForceLayout(const ISize& size);
    // The progress area's view comes to its newest row, and the window is painted anew; both
    // soon after, once for many rows (mainwindowprogress.cpp).
    void ScrollToNewestRow();
    void Repaint();
    // Runs work on the user-interface thread when the loop comes round, unless this window has
    // gone by then.
    void Later(std::function<void()> work);
    std::shared_ptr<MainWindow*> lifetime = std::make_shared<MainWindow*>(this);

public:
    // Members in the order of construction; other parts of the program reach the ones they use.
    IInfoArea infoArea;
    ISplitCanvas clientCanvas;
    LayoutSplitCanvas paneCanvas;
    IViewPort progressViewPort;
    ISetCanvas ProgressSetCanvas;
    IMultiCellCanvas leftCanvas;
    IMultiCellCanvas rightCanvas;
    DriveComboBox leftCombo;
    DriveComboBox rightCombo;
    FilePane leftPane;
    FilePane rightPane;
    ComboCommandHandler leftComboHandler;
    ComboCommandHandler rightComboHandler;
    FramedTextPainter infoPainter;
    IHelpWindow helpWindow;
    SettingsNotebook* settingsDialog = nullptr;
    IString targetDirectory;
    std::set<IString> droppedFiles;
    std::set<DecodeJob*> aUUDecodeSet;
    std::set<EncodeJob*> aUUEncodeList;
    // File-list commands that arrive while ProcessFiles asks its questions wait here, in order.
    bool processingFiles = false;
    std::deque<std::pair<unsigned long, IString>> heldFileCommands;
    std::uint32_t maxProgressPercent = 40;
    std::uint32_t progressRows = 0;
    bool scrollPending = false; // a scroll to the newest row is on its way
    std::uint32_t comboListOpen = 0;
};
