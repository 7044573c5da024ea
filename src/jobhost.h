#pragma once
// What the jobs and ProcessFiles need of the main window: its progress area, its target
// directory and the window itself (owner of their dialogs and boxes, receiver of their finish
// commands). The main window is the one host; tests use a plain frame.

#include "istring.h"

#include <cstdint>

class IWindow;

class JobHost {
public:
    virtual ~JobHost() = default;
    // Any thread; each call is whole (calls never interleave).
    virtual bool AddProgressRow(std::uint32_t rowHeight) = 0;
    // row (may be null) is the job's own row, hidden by the same call once the area's new size
    // has been worked out: a removal weighs the area against the rows that remain at work.
    virtual void RemoveProgressRow(std::int32_t rowHeight, IWindow* row = nullptr) = 0;
    virtual IString TargetDirectory() const = 0;
    virtual IWindow* HostWindow() = 0;
};
