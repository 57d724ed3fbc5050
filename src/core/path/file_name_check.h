#pragma once

#include <QString>

// Checks a file or folder name before a file is saved or a folder created.
// Names are POSIX paths: "/" separates; the characters : ? * | < > and the
// double quote are refused inside a name. Names with a drive or a network
// share found in stored data (a drive such as "C:\x" or a network name
// "\\server\share") are recognised and answer "no such drive" (4) or "no
// share" (5).
class CFileNameCheck
{
public:
    enum Status {
        Empty = 0,          // 文件名为空！
        Correct = 1,        // 文件名正确！
        Exists = 2,         // 文件名已存在！
        BadDrive = 4,       // 文件名中含有无效驱动器名！
        NoDrive = 5,        // 文件名无驱动器名！
        BadName = -1,       // forbidden character or malformed name
        CreateFailed = -21  // 创建文件夹失败！
    };

    CFileNameCheck() = default;
    explicit CFileNameCheck(const QString& name);
    virtual ~CFileNameCheck() = default;

    // Stores and checks the name: status 1, or the failure found; extension
    // and title are taken from the last component.
    void SetFileName(const QString& name);

    // Splits path into the root that must exist ("/", "./", "../", "..")
    // and the rest below it; sets the status on a failure.
    void CheckSyntax(const QString& path, QString& root, QString& rest);

    // Status 2 when the status is 1 and the name is an existing file.
    void CheckExists();

    // Creates the folder with every missing folder above it. Returns the
    // status: 1 when done, -21 when a folder could not be created, or the
    // failure of the name.
    int CreateFolder(const QString& path);

    // The status's message text; returns the status.
    int GetStatusText(QString& text) const;

    const QString& FullName() const { return m_strFullName; }
    const QString& Extension() const { return m_strExtension; }
    const QString& Title() const { return m_strTitle; }
    const QString& Drive() const { return m_strDrive; }
    const QString& Server() const { return m_strServer; }
    int GetStatus() const { return m_nStatus; }

private:
    bool CheckDriveOrShareName(const QString& path, QString& root, QString& rest);

    QString m_strFullName;
    QString m_strExtension;
    QString m_strTitle;
    QString m_strDrive;
    QString m_strServer;
    int m_nStatus = Empty;
};
