#include "jobrow.h"

#include "commands.h"
#include "ieventids.h"
#include "iexception.h"
#include "ifont.h"
#include "imessagebox.h"
#include "pathhelpers.h"
#include "uithread.h"

#include <string>

namespace {
const IColor white(IColor::white);
const IColor darkGray(IColor::darkGray);
const IColor paleGray(IColor::paleGray);
constexpr std::int32_t labelMargin = 4;
} // namespace

JobRow::Widths JobRow::WidthsFor(long mainWindowWidth) {
    const float u = static_cast<float>(mainWindowWidth / 24);
    Widths widths{};
    widths.input = static_cast<std::int32_t>(6.0f * u);
    widths.bar = static_cast<std::int32_t>(9.0f * u + u / 1.5);
    widths.percent = static_cast<std::int32_t>(1.5 * u);
    widths.output = static_cast<std::int32_t>(mainWindowWidth - widths.input - widths.bar - widths.percent - 40);
    return widths;
}

JobRow::JobRow(ISetCanvas* progressCanvas, IWindow* mainWindow, IWindow* container)
    : progressCanvas(progressCanvas), rowCanvas(1, progressCanvas, progressCanvas), rightEdge(2, &rowCanvas, &rowCanvas),
      topEdge(3, &rowCanvas, &rowCanvas), leftEdge(4, &rowCanvas, &rowCanvas), bottomEdge(5, &rowCanvas, &rowCanvas),
      inputLabel(6, &rowCanvas, &rowCanvas, IRectangle(), 0),
      progressBar(7, &rowCanvas, &rowCanvas, IRectangle(), 101, 0,
                  IProgressIndicator::readOnly | IProgressIndicator::ribbonStrip),
      percentLabel(8, &rowCanvas, &rowCanvas, IRectangle(), 0), outputLabel(9, &rowCanvas, &rowCanvas, IRectangle(), 0),
      container(container) {
    const Widths widths = WidthsFor(mainWindow->size().width());
    inputLabelWidth = widths.input;
    outputLabelWidth = widths.output;
    topEdge.setMinimumSize(ISize(0, 2)).setBackgroundColor(white);
    leftEdge.setMinimumSize(ISize(2, 0)).setBackgroundColor(white);
    rightEdge.setMinimumSize(ISize(2, 0)).setBackgroundColor(darkGray);
    bottomEdge.setMinimumSize(ISize(0, 2)).setBackgroundColor(darkGray);
    topEdge.setColor(white);
    leftEdge.setColor(white);
    rightEdge.setColor(darkGray);
    bottomEdge.setColor(darkGray);
    inputLabel.setAlignment(IStaticText::centerLeft);
    inputLabel.setMinimumSize(ISize(inputLabelWidth, inputLabel.minimumSize().height()));
    inputLabel.sizeTo(ISize(inputLabelWidth, inputLabel.size().height()));
    outputLabel.setAlignment(IStaticText::centerLeft);
    percentLabel.setAlignment(IStaticText::centerLeft);
    percentLabel.setMinimumSize(ISize(widths.percent, percentLabel.minimumSize().height()));
    LayoutRow(widths.bar, widths.percent);
    percentLabel.setText("0%");
    progressBar.setBackgroundColor(paleGray);
    progressBar.enableDrawItem();
    progressBar.sizeTo(ISize(widths.bar, 15));
    ribbonPainter.handleEventsFor(&progressBar);
}

JobRow::~JobRow() {
    ribbonPainter.stopHandlingEventsFor(&progressBar);
}

void JobRow::LayoutRow(std::int32_t barWidth, std::int32_t percentWidth) {
    rowCanvas.addToCell(&leftEdge, 1, 2, 1, 1)
        .addToCell(&topEdge, 1, 1, 8, 1)
        .addToCell(&rightEdge, 8, 2, 1, 2)
        .addToCell(&bottomEdge, 1, 3, 8, 1)
        .addToCell(&inputLabel, 3, 2, 1, 1)
        .addToCell(&progressBar, 4, 2, 1, 1)
        .addToCell(&percentLabel, 5, 2, 1, 1)
        .addToCell(&outputLabel, 6, 2, 1, 1);
    rowCanvas.setColumnWidth(1, 2, false)
        .setColumnWidth(2, 4, false)
        .setColumnWidth(3, inputLabelWidth, true)
        .setColumnWidth(4, barWidth, true)
        .setColumnWidth(5, percentWidth, false)
        .setColumnWidth(6, outputLabelWidth, true)
        .setColumnWidth(7, 4, false)
        .setColumnWidth(8, 2, false);
    rowCanvas.setRowHeight(1, 2, false).setRowHeight(2, 20, false).setRowHeight(3, 2, false);
    rowHeight = 2 + 20 + 2;
    rowCanvas.setBackgroundColor(paleGray);
}

void JobRow::ShowArea() {
    if (!progressCanvas->isVisible())
        progressCanvas->show();
    progressBar.moveArmToTick(0);
}

void JobRow::SetLabel(IStaticText& label, std::int32_t width, IString path) {
    // A column too narrow for any text shows the fill characters alone.
    const long room = static_cast<long>(width) - labelMargin;
    ShortenPath(static_cast<unsigned long>(room > 0 ? room : 0), IFont(&label), path, '.');
    label.setText(path);
}

void JobRow::SetInputName(const IString& path) {
    SetLabel(inputLabel, inputLabelWidth, path);
}

void JobRow::SetOutputName(const IString& path, bool shorten) {
    if (shorten)
        SetLabel(outputLabel, outputLabelWidth, path);
    else
        outputLabel.setText(path);
}

void JobRow::ShowRowContents() {
    if (inputLabel.isVisible())
        return;
    inputLabel.show();
    progressBar.show();
    percentLabel.show();
    outputLabel.show();
}

void JobRow::ShowPercent(unsigned percent) {
    // The job need not wait for its percentage to be drawn. The row outlives the queued update:
    // the job is deleted only on its finish command, which is queued after it.
    UiThread::post([this, percent] {
        if (UiThread::isShutDown())
            return; // the loop has ended: the row may be gone
        percentLabel.setText(IString(std::to_string(percent).c_str()) + "%");
        progressBar.moveArmToTick(percent);
    });
}

void JobRow::ShowError(const IException& error) {
    IMessageBox(progressCanvas).show(error);
}

void JobRow::FileCreated(const IString& path) {
    if (container)
        container->postEvent(IEventIds::WM_COMMAND, CMD_FILE_CREATED, path);
}
