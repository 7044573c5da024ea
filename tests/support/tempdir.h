#pragma once
// Small fixtures for tests on real files: a temporary directory, files written and read whole,
// an environment variable, the current directory and the largest file size set for one scope.

#include "istring.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // The directory's path, without a trailing '/'.
    const std::string& path() const { return path_; }
    // path() + "/" + name
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

void WriteFile(const std::string& path, const std::string& bytes);
// The path of a library (english, german, ostrelrc) as the build made it, beside the test program.
std::string BuiltLibrary(const char* baseName);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);
// The names in a directory, hidden ones included ("." and ".." left out), sorted.
std::vector<std::string> Listing(const std::string& dir);

class ScopedEnv {
public:
    // Sets name to value (or unsets it with nullopt) until the end of the scope.
    ScopedEnv(const char* name, std::optional<std::string> value);
    ~ScopedEnv();

private:
    std::string name_;
    std::optional<std::string> old_;
};

class ScopedCwd {
public:
    explicit ScopedCwd(const std::string& dir);
    ~ScopedCwd();

private:
    std::string old_;
};

class ScopedFileSizeLimit {
public:
    // Until the end of the scope, writing past bytes in any file fails with EFBIG, as on a full
    // disk, for any user (SIGXFSZ is ignored meanwhile).
    explicit ScopedFileSizeLimit(std::uint64_t bytes);
    ~ScopedFileSizeLimit();

private:
    std::uint64_t oldSoftLimit_;
    void (*oldHandler_)(int);
};
