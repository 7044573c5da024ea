/*
 * Runs a second program for tests, with pipes on its standard input and output, and talks to it
 * one line at a time. The constructor forks and execs, and ReadLine buffers the output until a
 * line feed arrives. Wait closes the input, so a child reading to the end of its input stops, and
 * then reaps it; the destructor and Kill both go through Wait.
 */
#include "childprocess.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments) {
    int toChild[2], fromChild[2];
    // Close-on-exec keeps these ends out of any program that is exec'd; dup2 clears the flag on
    // descriptors 0 and 1, so only those two reach the child.
    if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    // Built before the fork, because the child only duplicates descriptors and execs, and
    // allocates nothing. execv needs the null at the end of argv.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_ = ::fork();
    // If execv fails, the child ends with 127, its output pipe closes, and ReadLine returns empty.
    if (pid_ == 0) {
        // Only what is safe after a fork of a program with threads: descriptors, then exec.
        ::dup2(toChild[0], 0);
        ::dup2(fromChild[1], 1);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
}

ChildProcess::~ChildProcess() {
    Wait();
    if (out_ >= 0)
        ::close(out_);
}

std::string ChildProcess::ReadLine() {
    for (;;) {
        // A line already in the buffer is returned without reading. Any rest stays buffered for
        // the next call.
        const std::size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        pollfd ready{out_, POLLIN, 0};
        // Waits up to 10000 ms. An empty return means timeout, end of output or an empty line; the
        // caller cannot tell these apart.
        if (out_ < 0 || ::poll(&ready, 1, 10000) <= 0)
            return std::string();
        char buffer[256];
        const ssize_t got = ::read(out_, buffer, sizeof buffer);
        if (got <= 0)
            return std::string();
        pending_.append(buffer, static_cast<std::size_t>(got));
    }
}

void ChildProcess::WriteLine(const std::string& line) {
    const std::string text = line + "\n";
    // One write call: a short write throws. After Wait has closed the input, nothing is written.
    if (in_ >= 0 && ::write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        throw std::runtime_error("write to the child failed");
}

int ChildProcess::Wait() {
    // Closes the input first, so a child reading to its end finishes instead of leaving waitpid
    // blocked.
    if (in_ >= 0) {
        ::close(in_);
        in_ = -1;
    }
    if (pid_ <= 0)
        return -1;
    int status = 0;
    // Retried only on EINTR. Clearing pid_ makes later calls return -1 without waiting again.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    // A child ended by a signal, as after Kill, gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ChildProcess::Kill() {
    if (pid_ > 0)
        ::kill(pid_, SIGKILL);
    Wait();
}

std::string ProgramBesideTest(const std::string& name) {
    char self[PATH_MAX];
    // readlink does not add a terminating null, so the length it returns bounds the string. On
    // failure the path is empty and rfind gives npos; npos + 1 wraps to 0, so just the name is
    // returned.
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path(self, length > 0 ? static_cast<std::size_t>(length) : 0);
    return path.substr(0, path.rfind('/') + 1) + name;
}
