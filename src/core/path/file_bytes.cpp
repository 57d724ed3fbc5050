#include "core/path/file_bytes.h"

#include <QFile>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace FileBytes {

namespace {

#ifdef Q_OS_LINUX
// The rest of a read from the open fd, which it closes: the file whole
// into *bytes, *look filled when given. -1: not a regular file, for the
// portable read to try.
int ReadOpen(int fd, QByteArray* bytes, Look* look)
{
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    if (look) {
        look->plain = true;
        look->mode = st.st_mode;
        look->owner = st.st_uid;
    }
    bytes->resize(qsizetype(st.st_size));
    qsizetype got = 0;
    while (got < bytes->size()) {
        const ssize_t n = ::read(fd, bytes->data() + got, size_t(bytes->size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return 0;
        }
        if (n == 0) // shorter than its size said
            break;
        got += n;
    }
    ::close(fd);
    bytes->resize(got);
    return 1;
}
#endif

bool ReadFile(const QString& path, QByteArray* bytes, Look* look)
{
#ifdef Q_OS_LINUX
    const QByteArray native = QFile::encodeName(path);
    // The look is at the file itself: a link is opened again, through.
    int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | (look ? O_NOFOLLOW : 0));
    if (fd < 0 && look && errno == ELOOP) {
        look = nullptr;
        fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0)
        return false;
    if (const int read = ReadOpen(fd, bytes, look); read >= 0)
        return read == 1;
    // Anything but a plain file: as below.
#endif
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

} // namespace

bool Read(const QString& path, QByteArray* bytes)
{
    return ReadFile(path, bytes, nullptr);
}

bool Read(const QString& path, QByteArray* bytes, Look* look)
{
    *look = Look();
    return ReadFile(path, bytes, look);
}

} // namespace FileBytes
