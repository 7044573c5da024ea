#pragma once
// What a job's file work shows outside itself: its progress row, its error boxes and the notices
// of finished files. A job implements it with its row's widgets, message boxes owned by the
// progress area and posted commands; tests and the benchmark use plain recorders. Every call
// comes from the job's own thread.

class IException;
class IString;

class JobProgress {
public:
    virtual ~JobProgress() = default;
    // inputLabel: the file being read, shortened to its column.
    virtual void SetInputName(const IString& path) = 0;
    // outputLabel: the file being written, shortened to its column when shorten is set.
    virtual void SetOutputName(const IString& path, bool shorten) = 0;
    // Shows inputLabel, progressBar, percentLabel and outputLabel if they are hidden.
    virtual void ShowRowContents() = 0;
    // percentLabel becomes the number followed by "%"; progressBar's arm moves to that tick.
    virtual void ShowPercent(unsigned percent) = 0;
    // The exception's newest text in a modal error box (OK); returns when it is closed.
    virtual void ShowError(const IException& error) = 0;
    // A complete output file: CMD_FILE_CREATED to the pane that shows the target directory.
    virtual void FileCreated(const IString& path) = 0;
};
