#include "core/path/file_replacement.h"

#include "core/path/file_steps.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>

#ifdef Q_OS_LINUX
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The end of a new file's name while it waits for its place, and how long
// one may wait before it counts as left behind.
constexpr const char* kLeftoverSuffix = ".kvnew";
constexpr qint64 kLeftoverAgeSeconds = 60;

// Six letters drawn at random, which tell a new file's name from another's.
QByteArray SixLetters()
{
    QByteArray letters;
    for (int i = 0; i < 6; ++i)
        letters += "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"[QRandomGenerator::global()->bounded(52)];
    return letters;
}

#ifdef Q_OS_LINUX
// The folder part of a native path; "." for a bare name.
QByteArray FolderOf(const QByteArray& native)
{
    const qsizetype slash = native.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : native.left(slash);
}

bool WriteAll(int fd, QByteArrayView bytes)
{
    const char* p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

// The process's file mode mask as the kernel reports it, read once (the
// program never changes it); -1 when it cannot be read.
int ProcessUmask()
{
    static const int mask = [] {
        int value = -1;
        if (FILE* status = std::fopen("/proc/self/status", "re")) {
            char line[256];
            while (std::fgets(line, sizeof line, status))
                if (std::sscanf(line, "Umask: %o", &value) == 1)
                    break;
            std::fclose(status);
        }
        return value;
    }();
    return mask;
}

// Whether the process may write the file, as access(W_OK) answers: for
// the file's owner its owner write bit answers at once (an access list
// never narrows the owner's own bits); anyone else asks the system. The
// user the process runs for is asked once (the program never changes it).
bool Writable(int at, const QByteArray& name, mode_t mode, uid_t owner)
{
    static const uid_t user = ::getuid();
    if (owner == user && (mode & S_IWUSR))
        return true;
    return ::faccessat(at, name.constData(), W_OK, 0) == 0;
}

// Gives the unnamed file fd the name `name` (from the folder `at`); false
// (errno set) when not. Naming a file by its descriptor alone is refused
// by older kernels to callers without the right to read any folder: then,
// and from then on, it goes through the descriptor's name in /proc.
bool LinkAs(int fd, int at, const QByteArray& name)
{
    if (!CFileSteps::Take()) {
        errno = EIO;
        return false;
    }
    static std::atomic<bool> byDescriptor{true};
    if (byDescriptor.load(std::memory_order_relaxed)) {
        if (::linkat(fd, "", at, name.constData(), AT_EMPTY_PATH) == 0)
            return true;
        if (errno != ENOENT && errno != EPERM)
            return false;
        byDescriptor.store(false, std::memory_order_relaxed);
    }
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    return ::linkat(AT_FDCWD, self.constData(), at, name.constData(), AT_SYMLINK_FOLLOW) == 0;
}
#endif

} // namespace

CReplacementFolder::~CReplacementFolder()
{
#ifdef Q_OS_LINUX
    if (m_fd >= 0)
        ::close(m_fd);
#endif
}

void CReplacementFolder::HoldFolderOf(const QString& path)
{
#ifdef Q_OS_LINUX
    const QByteArray folder = FolderOf(QFile::encodeName(path));
    if (m_fd >= 0 && folder == m_native)
        return;
    if (m_fd >= 0)
        ::close(m_fd);
    m_native = folder;
    m_fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
#else
    Q_UNUSED(path);
#endif
}

CFileReplacement::CFileReplacement(const QString& path, const CReplacementFolder* folder)
    : m_path(path), m_folder(folder)
{
}

CFileReplacement::~CFileReplacement()
{
#ifdef Q_OS_LINUX
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_temporary.isEmpty() && CFileSteps::Take())
        ::unlinkat(m_at, m_temporary.constData(), 0);
#endif
}

bool CFileReplacement::Open(const FileBytes::Look* seen)
{
#ifdef Q_OS_LINUX
    const QByteArray native = QFile::encodeName(m_path);
    // From the folder held, when it is this file's, by the file's own name.
    const QByteArray folder = FolderOf(native);
    m_at = AT_FDCWD;
    m_name = native;
    if (m_folder && m_folder->m_fd >= 0 && m_folder->m_native == folder && !native.endsWith('/')) {
        m_at = m_folder->m_fd;
        m_name = native.mid(native.lastIndexOf('/') + 1);
    }
    bool exists = true;
    mode_t mode = 0;
    uid_t owner = 0;
    if (seen && seen->plain) {
        mode = seen->mode;
        owner = seen->owner;
    } else {
        struct stat st;
        exists = ::fstatat(m_at, m_name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (exists) {
            mode = st.st_mode;
            owner = st.st_uid;
        }
    }
    // A link, a folder or anything else unusual takes QSaveFile's way.
    if (!native.isEmpty() && ((exists && S_ISREG(mode)) || (!exists && errno == ENOENT))) {
        if (exists && !Writable(m_at, m_name, mode, owner))
            return false;
        // The old file's permissions are given at once when the mask keeps
        // them whole, else set afterwards.
        const mode_t kept = exists ? mode & 07777 : 0;
        const int mask = exists ? ProcessUmask() : -1;
        const bool given = exists && mask >= 0 && (kept & (mode_t(mask) | 07000)) == 0;
        const mode_t made = given ? kept : exists ? 0600 : 0666;
        const int fd =
            ::openat(m_at, m_at == AT_FDCWD ? folder.constData() : ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, made);
        if (fd >= 0) {
            if (exists && !given && ::fchmod(fd, kept) != 0) {
                ::close(fd);
                return false;
            }
            m_fd = fd;
            m_existed = exists;
            return true;
        }
        // No unnamed files in this folder (or none at all): as below.
    }
#endif
    m_save = std::make_unique<QSaveFile>(m_path);
    return m_save->open(QIODevice::WriteOnly);
}

bool CFileReplacement::Commit(QByteArrayView bytes)
{
#ifdef Q_OS_LINUX
    if (m_fd >= 0) {
        const int fd = TakeWritten(bytes);
        if (fd < 0)
            return false;
        // A new file takes its name at once; an old one is replaced by a
        // renamed copy.
        if (!m_existed && LinkAs(fd, m_at, m_name)) {
            ::close(fd);
            return true;
        }
        if ((m_existed || errno == EEXIST) && NameTemporary(fd)) {
            ::close(fd);
            return Place();
        }
        // The file could not be named (no /proc, say): written again the
        // portable way, unless the steps were stopped.
        ::close(fd);
        if (CFileSteps::Stopped())
            return false;
        m_save = std::make_unique<QSaveFile>(m_path);
        if (!m_save->open(QIODevice::WriteOnly))
            return false;
    }
#endif
    return CommitSaveFile(bytes);
}

bool CFileReplacement::Prepare(QByteArrayView bytes)
{
#ifdef Q_OS_LINUX
    if (m_fd >= 0) {
        const int fd = TakeWritten(bytes);
        if (fd < 0)
            return false;
        const bool named = NameTemporary(fd);
        ::close(fd);
        if (named)
            return true;
        if (CFileSteps::Stopped())
            return false;
        m_save = std::make_unique<QSaveFile>(m_path);
        if (!m_save->open(QIODevice::WriteOnly))
            return false;
    }
#endif
    if (!m_save || !CFileSteps::Take())
        return false;
    if (m_save->write(bytes.data(), bytes.size()) != bytes.size() || !m_save->flush()) {
        m_diskFull = m_save->error() == QFileDevice::ResourceError;
        m_save.reset();
        return false;
    }
    return true;
}

bool CFileReplacement::Place()
{
#ifdef Q_OS_LINUX
    if (!m_temporary.isEmpty()) {
        const bool placed =
            CFileSteps::Take() && ::renameat(m_at, m_temporary.constData(), m_at, m_name.constData()) == 0;
        if (!placed) {
            NoteFailure(errno);
            if (CFileSteps::Take())
                ::unlinkat(m_at, m_temporary.constData(), 0);
        }
        m_temporary.clear();
        return placed;
    }
#endif
    if (!m_save || !CFileSteps::Take())
        return false;
    const bool placed = m_save->commit();
    if (!placed)
        m_diskFull = m_save->error() == QFileDevice::ResourceError;
    m_save.reset();
    return placed;
}

bool CFileReplacement::Create(QByteArrayView bytes)
{
#ifdef Q_OS_LINUX
    if (m_fd >= 0) {
        if (m_existed) {
            ::close(m_fd);
            m_fd = -1;
            m_nameTaken = true;
            return false;
        }
        const int fd = TakeWritten(bytes);
        if (fd < 0)
            return false;
        const bool named = LinkAs(fd, m_at, m_name);
        m_nameTaken = !named && errno == EEXIST;
        ::close(fd);
        if (named || m_nameTaken || CFileSteps::Stopped())
            return named;
        // Not named by its descriptor (no /proc, say): as below.
    }
#endif
    // The bytes in a new file of a name of its own, renamed to the path:
    // a rename never replaces a file here.
    m_save.reset();
    if (QFileInfo::exists(m_path)) {
        m_nameTaken = true;
        return false;
    }
    const QString temporary = m_path + u'.' + QString::fromLatin1(SixLetters()) + QLatin1String(kLeftoverSuffix);
    QFile file(temporary);
    if (!CFileSteps::Take() || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const bool written = file.write(bytes.data(), bytes.size()) == bytes.size() && file.flush();
    file.close();
    if (written && CFileSteps::Take() && QFile::rename(temporary, m_path))
        return true;
    m_nameTaken = QFileInfo::exists(m_path);
    CFileSteps::Remove(temporary);
    return false;
}

int CFileReplacement::TakeWritten(QByteArrayView bytes)
{
#ifdef Q_OS_LINUX
    const int fd = m_fd;
    m_fd = -1;
    if (!CFileSteps::Take()) {
        ::close(fd);
        return -1;
    }
    if (WriteAll(fd, bytes) && (::fdatasync(fd) == 0 || errno == EINVAL))
        return fd;
    NoteFailure(errno);
    ::close(fd);
#else
    Q_UNUSED(bytes);
#endif
    return -1;
}

bool CFileReplacement::NameTemporary(int fd)
{
#ifdef Q_OS_LINUX
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray temp = m_name + '.' + SixLetters() + kLeftoverSuffix;
        if (LinkAs(fd, m_at, temp)) {
            m_temporary = temp;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
#else
    Q_UNUSED(fd);
#endif
    return false;
}

void CFileReplacement::NoteFailure(int error)
{
#ifdef Q_OS_LINUX
    m_diskFull = error == ENOSPC || error == EDQUOT || error == EFBIG;
#else
    Q_UNUSED(error);
#endif
}

bool CFileReplacement::CommitSaveFile(QByteArrayView bytes)
{
    if (!m_save || !CFileSteps::Take())
        return false;
    if (m_save->write(bytes.data(), bytes.size()) != bytes.size()) {
        m_diskFull = m_save->error() == QFileDevice::ResourceError;
        m_save->cancelWriting();
        return false;
    }
    if (m_save->commit())
        return true;
    m_diskFull = m_save->error() == QFileDevice::ResourceError;
    return false;
}

QStringList CFileReplacement::RemoveLeftovers(const QString& folder)
{
    static const QRegularExpression name(QStringLiteral("^.+\\.[A-Za-z]{6}")
                                         + QRegularExpression::escape(QLatin1String(kLeftoverSuffix)) + u'$');
    const QDateTime now = QDateTime::currentDateTime();
    QStringList removed;
    const QFileInfoList entries = QDir(folder).entryInfoList({QLatin1Char('*') + QLatin1String(kLeftoverSuffix)},
                                                             QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink() || !name.match(entry.fileName()).hasMatch()
            || entry.lastModified().secsTo(now) < kLeftoverAgeSeconds)
            continue;
        if (CFileSteps::Remove(entry.filePath()))
            removed << entry.fileName();
    }
    return removed;
}
