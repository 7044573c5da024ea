#pragma once
// Another process for tests that need a second instance: a program started with pipes to its
// standard input and output, spoken to a line at a time.

#include <string>
#include <sys/types.h>
#include <vector>

class ChildProcess {
public:
    // Starts program with the arguments; its standard error stays the test's.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments);
    // Closes its input and waits for it to end.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line it writes, without its line feed; empty at its end or after ten seconds.
    std::string ReadLine();
    void WriteLine(const std::string& line);
    // Closes its input and waits for it to end; returns its exit status (-1 when it did not exit).
    int Wait();
    // Ends it at once, as a user's kill does, and waits for it.
    void Kill();

private:
    pid_t pid_ = -1;
    int in_ = -1;  // its standard input
    int out_ = -1; // its standard output
    std::string pending_;
};

// The path of a program built beside the running test program.
std::string ProgramBesideTest(const std::string& name);
