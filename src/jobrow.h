#pragma once
// A job's progress row in the main window's progress area: a raised frame on pale grey with the
// shortened name of the file being read, a progress bar with a blue ribbon, the percentage
// ("0%" at first) and the shortened name of the file being written. It is the job's JobProgress:
// its updates come from the job's thread and are carried to the user-interface thread by the
// windows; its error boxes are owned by the progress area and its notices posted to the pane.
//
// Built on the user-interface thread; destroyed with its job, on the user-interface thread.

#include "imulticellcanvas.h"
#include "ioutlinebox.h"
#include "iprogressindicator.h"
#include "isetcanvas.h"
#include "istatictext.h"
#include "jobprogress.h"
#include "ribbondrawhandler.h"

#include <cstdint>

class JobRow : public JobProgress {
public:
    // progressCanvas holds the row; the main window's width sizes its columns, once; container
    // receives CMD_FILE_CREATED.
    JobRow(ISetCanvas* progressCanvas, IWindow* mainWindow, IWindow* container);
    ~JobRow() override;

    // The column widths of a main window w units wide: columns 3, 4, 5 and 6.
    struct Widths {
        std::int32_t input, bar, percent, output;
    };
    static Widths WidthsFor(long mainWindowWidth);

    // The progress area is shown if hidden; the arm moves to tick 0.
    void ShowArea();

    void SetInputName(const IString& path) override;
    void SetOutputName(const IString& path, bool shorten) override;
    void ShowRowContents() override;
    void ShowPercent(unsigned percent) override;
    void ShowError(const IException& error) override;
    void FileCreated(const IString& path) override;

    std::uint32_t rowHeight = 0;
    std::int32_t inputLabelWidth = 0;
    std::int32_t outputLabelWidth = 0;

    ISetCanvas* progressCanvas;
    IMultiCellCanvas rowCanvas;
    IOutlineBox rightEdge;
    IOutlineBox topEdge;
    IOutlineBox leftEdge;
    IOutlineBox bottomEdge;
    IStaticText inputLabel;
    IProgressIndicator progressBar;
    IStaticText percentLabel;
    IStaticText outputLabel;
    IWindow* container;
    RibbonDrawHandler ribbonPainter;

private:
    void LayoutRow(std::int32_t barWidth, std::int32_t percentWidth);
    void SetLabel(IStaticText& label, std::int32_t width, IString path);
};
