#pragma once

#include "ui/dialog/kv_dlg.h"

#include <QString>

class QFileSystemModel;
class QLineEdit;
class QTreeView;

// "文件夹浏览": the user types a folder path or picks a folder in the tree of
// the file system (folders only, hidden ones included). OK checks the path:
// an empty or malformed path, or the name of a file, keeps the dialog open
// with a message; a missing folder may be created (a failed creation keeps
// the dialog open with "创建文件夹失败！").
class CBrowseFolderDlg : public CKvDlg
{
    Q_OBJECT

public:
    explicit CBrowseFolderDlg(const QString& folder, QWidget* parent = nullptr);

    QString GetFolder() const { return m_sFolder; }

    bool CheckInput() override;

    QLineEdit* PathEdit() const { return m_pPath; }
    QTreeView* FolderTree() const { return m_pTree; }
    QFileSystemModel* FolderModel() const { return m_pModel; }

protected:
    // The folder the tree opened at is in sight at the tree's first size.
    void OnInitDialog() override;

private:
    // The tree opens at the folder, or at the nearest folder above it that
    // exists: the levels down to it open, the folder selected and in sight.
    void OpenAt(const QString& folder);
    void OnSelectionChanged();

    QString m_sFolder;
    QLineEdit* m_pPath;
    QTreeView* m_pTree;
    QFileSystemModel* m_pModel;
};
