#include "ifileicon.h"

#include "uithread.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

struct IFileIcon::Data {
    QIcon icon;
};

namespace {
// The provider gives one icon per kind of file; asking it once per kind keeps a directory of
// thousands of files quick to list. The kind is told from the bytes of the path (names need not
// be UTF-8): directory, program, or a file by its suffix.
QString KindOf(const IString& path, bool& isDirectory) {
    struct stat st;
    isDirectory = ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    if (isDirectory)
        return QStringLiteral("/dir");
    if (::access(path.c_str(), X_OK) == 0)
        return QStringLiteral("/exe");
    IString name = path.subString(path.lastIndexOf('/') + 1);
    std::size_t dot = name.lastIndexOf('.');
    return dot > 1 ? QString::fromUtf8(name.subString(dot + 1).c_str()).toLower() : QString();
}
} // namespace

IFileIcon IFileIcon::load(const IString& path) {
    return UiThread::call([&] {
        static std::map<QString, std::shared_ptr<const Data>> cache;
        static QFileIconProvider provider;
        bool isDirectory = false;
        std::shared_ptr<const Data>& cached = cache[KindOf(path, isDirectory)];
        if (!cached) {
            QIcon icon = provider.icon(isDirectory ? QAbstractFileIconProvider::Folder
                                                   : QAbstractFileIconProvider::File);
            QFileInfo info(QString::fromUtf8(path.c_str(), static_cast<qsizetype>(path.length())));
            if (!isDirectory && info.exists())
                if (QIcon own = provider.icon(info); !own.isNull())
                    icon = own;
            cached = std::make_shared<Data>(Data{icon});
        }
        IFileIcon result;
        if (!cached->icon.isNull())
            result.data_ = cached;
        return result;
    });
}

const void* IFileIcon::iconData() const {
    return data_ ? &data_->icon : nullptr;
}
