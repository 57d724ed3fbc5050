/*
 * Splits a name into a root and the rest below it, and records the outcome in one status that the
 * calls share. SetFileName and CreateFolder each set that status to Correct and then call
 * CheckSyntax, which writes it only on a failure and tries drive and share names before the POSIX
 * forms. The rest is then searched for characters refused below the root. Only CheckExists and
 * CreateFolder look at the disk, and GetStatusText turns the latest status into a message.
 */
#include "core/path/file_name_check.h"

#include "core/path/file_path.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool HasAnyOf(const QString& text, QStringView chars)
{
    for (QChar c : text)
        if (chars.contains(c))
            return true;
    return false;
}

// The first list lets ":" through because a drive name holds one. The second refuses it in the
// rest, so "1:x", which is no drive name, still ends as BadName.
constexpr QStringView kForbidden = u"?*|<>\"";
constexpr QStringView kForbiddenBelowRoot = u":?*|<>\"";

} // namespace

CFileNameCheck::CFileNameCheck(const QString& name)
{
    SetFileName(name);
}

void CFileNameCheck::SetFileName(const QString& name)
{
    m_strFullName = name;
    m_strExtension.clear();
    m_strTitle.clear();
    m_strDrive.clear();
    m_strServer.clear();
    m_nStatus = Correct;
    QString root, rest;
    CheckSyntax(name, root, rest);
    // This runs even after CheckSyntax has failed: "C:\a:b" goes from BadDrive to BadName, while
    // "C:\docs\a.txt" stays BadDrive and still gets the title "a" and the extension "txt".
    if (HasAnyOf(rest, kForbiddenBelowRoot)) {
        m_nStatus = BadName;
        return;
    }
    // Extension and title come from the last component only: folder names
    // may hold a ".".
    const qsizetype slash = LastPathSeparator(rest);
    const QString last = rest.mid(slash + 1);
    const qsizetype dot = last.lastIndexOf(u'.');
    m_strExtension = dot >= 0 ? last.mid(dot + 1) : QString();
    m_strTitle = dot >= 0 ? last.left(dot) : last;
}

// True means the name had a drive or share form and the status now holds a failure; false leaves
// status, root and rest alone, and CheckSyntax goes on with the POSIX forms.
bool CFileNameCheck::CheckDriveOrShareName(const QString& name, QString& root, QString& rest)
{
    QString path = name;
    if (path.startsWith(u"\\\\")) {
        path.replace(u'/', u'\\');
        root = QStringLiteral("\\\\");
        const QString remainder = path.mid(2);
        if (remainder.contains(u"\\\\") || remainder.startsWith(u'\\')) {
            m_nStatus = BadName;
            return true;
        }
        const qsizetype sep = remainder.indexOf(u'\\');
        if (sep < 0) {
            m_strServer = remainder;
            root += remainder;
            m_nStatus = NoDrive;
            return true;
        }
        // "\\server\share\dir\a.txt" gives server "server", drive "share", root "\\server\share\"
        // and rest "dir\a.txt".
        m_strServer = remainder.left(sep);
        root += remainder.left(sep + 1);
        const QString afterServer = remainder.mid(sep + 1);
        const qsizetype sep2 = afterServer.indexOf(u'\\');
        m_strDrive = sep2 < 0 ? afterServer : afterServer.left(sep2);
        root += sep2 < 0 ? afterServer : afterServer.left(sep2 + 1);
        rest = sep2 < 0 ? QString() : afterServer.mid(sep2 + 1);
        m_nStatus = BadDrive;   // no network shares here
        return true;
    }
    // A drive name: letters before a ":" with no separator in front of it.
    const qsizetype colon = name.indexOf(u':');
    if (colon > 0) {
        const QString drive = name.left(colon);
        bool letters = true;
        for (QChar c : drive)
            if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
                letters = false;
        if (letters) {
            root = drive + QStringLiteral(":\\");
            m_strDrive = drive;
            rest = name.mid(colon + 1);
            rest.replace(u'/', u'\\');
            if (rest.startsWith(u'\\'))
                rest.remove(0, 1);
            m_nStatus = BadDrive;   // no drive letters here
            return true;
        }
    }
    return false;
}

void CFileNameCheck::CheckSyntax(const QString& path, QString& root, QString& rest)
{
    root.clear();
    rest.clear();
    if (path.isEmpty()) {
        m_nStatus = Empty;
        return;
    }
    if (HasAnyOf(path, kForbidden)) {
        m_nStatus = BadName;
        return;
    }
    if (CheckDriveOrShareName(path, root, rest))
        return;
    // The order matters: the accepted dot forms must come before the plain "." test, which refuses
    // names such as ".profile". "./a" gives root "./" and rest "a"; a bare "a/b" gets the root
    // "./" as well.
    if (path == u".") {
        root = QStringLiteral("./");
    } else if (path.startsWith(u'/')) {
        root = QStringLiteral("/");
        rest = path.mid(1);
    } else if (path.startsWith(u"./") || path == u"..") {
        root = path.left(2);
        rest = path.mid(2);
    } else if (path.startsWith(u"../")) {
        root = QStringLiteral("../");
        rest = path.mid(3);
    } else if (path.startsWith(u'.')) {
        m_nStatus = BadName;
    } else {
        root = QStringLiteral("./");
        rest = path;
    }
}

void CFileNameCheck::CheckExists()
{
    if (m_nStatus == Correct && QFileInfo(m_strFullName).isFile())
        m_nStatus = Exists;
}

int CFileNameCheck::CreateFolder(const QString& path)
{
    m_nStatus = Correct;
    QString root, rest;
    CheckSyntax(path, root, rest);
    if (m_nStatus == Correct && QFileInfo(path).isFile())
        m_nStatus = Exists;
    if (m_nStatus != Correct)
        return m_nStatus;
    if (HasAnyOf(rest, kForbiddenBelowRoot)) {
        m_nStatus = BadName;
        return m_nStatus;
    }
    // For "a/b" the root is "./", so "./a" and then "./a/b" are looked at and made where missing.
    // A failure ends the loop, and folders made before it stay. For "/" or ".." there are no parts
    // and nothing is made.
    QString level = root;
    const QStringList parts = rest.split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (!level.isEmpty() && !level.endsWith(u'/'))
            level += u'/';
        level += part;
        const QFileInfo fi(level);
        if (fi.isDir())
            continue;
        if (fi.exists() || !QDir().mkdir(level)) {
            m_nStatus = CreateFailed;
            break;
        }
    }
    return m_nStatus;
}

int CFileNameCheck::GetStatusText(QString& text) const
{
    switch (m_nStatus) {
    case Empty: text = QStringLiteral("文件名为空！"); break;
    case Correct: text = QStringLiteral("文件名正确！"); break;
    case Exists: text = QStringLiteral("文件名已存在！"); break;
    case BadDrive: text = QStringLiteral("文件名中含有无效驱动器名！"); break;
    case NoDrive: text = QStringLiteral("文件名无驱动器名！"); break;
    case BadName: text = QStringLiteral("文件名不能包含以下字母！\n\n\t/?*|<>\""); break;
    case CreateFailed: text = QStringLiteral("创建文件夹失败！"); break;
    default: text.clear(); break;
    }
    return m_nStatus;
}
