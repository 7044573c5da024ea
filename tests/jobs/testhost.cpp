/*
 * Implements the test host's job callbacks. Row counts are kept in atomics so jobs on any thread
 * can add and remove rows. RemoveProgressRow also counts removals made under the idle scheduling
 * class or while stopRequested is 1. Finish commands are recorded in order and handed to FinishJob
 * with the matching collection, and WaitForJobs handles events until both collections are empty.
 * RecordingPane keeps the text of each CMD_FILE_CREATED command.
 */
#include "testhost.h"

#include "commands.h"
#include "finishjob.h"
#include "globals.h"
#include "jobtestsupport.h"

#include <gtest/gtest.h>
#include <sched.h>

TestHost::TestHost(const IString& targetDirectory)
    : IFrameWindow(1), target(targetDirectory), progressCanvas(10, this, this) {
    sizeTo(ISize(640, 480));
    handleEventsFor(this);
}

TestHost::~TestHost() {
    stopHandlingEventsFor(this);
}

bool TestHost::AddProgressRow(std::uint32_t rowHeight) {
    EXPECT_EQ(rowHeight, 24u);
    const int now = ++rows;
    ++rowsAdded;
    int seen = maxRows;
    // Raises maxRows to now unless it is already at least now. When the exchange fails, seen is
    // reloaded with the current maximum, so a higher value stored by another thread ends the loop.
    // For example, with seen 2 and now 3 the loop stores 3.
    while (now > seen && !maxRows.compare_exchange_weak(seen, now)) {
    }
    return true;
}

void TestHost::RemoveProgressRow(std::int32_t rowHeight, const std::function<void()>&) {
    EXPECT_EQ(rowHeight, 24);
    if (sched_getscheduler(0) == SCHED_IDLE)
        ++removalsAtIdleTime;
    if (stopRequested == 1)
        ++removalsWhileStopping;
    --rows;
}

bool TestHost::WaitForJobs() {
    return RunEventsUntil([this] { return aUUDecodeSet.empty() && aUUEncodeList.empty(); });
}

// Returns true only for the two finish commands; any other command is left for other handlers.
bool TestHost::command(ICommandEvent& event) {
    switch (event.commandId()) {
    case CMD_DECODE_DONE:
        finishCommands.push_back(CMD_DECODE_DONE);
        FinishJob(aUUDecodeSet, static_cast<DecodeJob*>(event.value().asPointer()));
        return true;
    case CMD_ENCODE_DONE:
        finishCommands.push_back(CMD_ENCODE_DONE);
        FinishJob(aUUEncodeList, static_cast<EncodeJob*>(event.value().asPointer()));
        return true;
    default:
        return false;
    }
}

RecordingPane::RecordingPane() : IFrameWindow(1) {
    handleEventsFor(this);
}

RecordingPane::~RecordingPane() {
    stopHandlingEventsFor(this);
}

// Records only CMD_FILE_CREATED and leaves every other command unhandled.
bool RecordingPane::command(ICommandEvent& event) {
    if (event.commandId() != CMD_FILE_CREATED)
        return false;
    created.push_back(event.value().asText());
    return true;
}
