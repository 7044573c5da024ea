#include "filedeletion.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

int DeleteUserFile(const IString& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0 && !S_ISLNK(status.st_mode) &&
        (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return EACCES;
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}
