#pragma once
// What the jobs and ProcessFiles need of the main window: its progress area, its target
// directory and the window itself (owner of their dialogs and boxes, receiver of their finish
// commands). The main window is the one host; tests use a plain frame.

#include "istring.h"

#include <cstdint>
#include <functional>

class IWindow;

class JobHost {
public:
    virtual ~JobHost() = default;
    // Any thread; each call is whole (calls never interleave).
    virtual bool AddProgressRow(std::uint32_t rowHeight) = 0;
    // hideRow (may be empty) hides the job's own row, on the user-interface thread, in the same
    // call once the area's new size has been worked out: a removal weighs the area against the
    // rows that remain at work.
    virtual void RemoveProgressRow(std::int32_t rowHeight, const std::function<void()>& hideRow = {}) = 0;
    virtual IString TargetDirectory() const = 0;
    virtual IWindow* HostWindow() = 0;
};
