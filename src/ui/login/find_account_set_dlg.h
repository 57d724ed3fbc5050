#pragma once

#include "ui/dialog/kv_dlg.h"
#include "ui/edit/mask_edit.h"

#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

// Dialog 808: searches a folder tree (or every search place) for folders
// that hold year files, lists them and the years of the selected one, and
// hands back the chosen year file.
class CFindAccountSetDlg : public CKvDlg
{
    Q_OBJECT
public:
    // ext: the data-file extension; openFolder: the folder of the open year
    // file (preselected when the search finds it), openYear its year.
    CFindAccountSetDlg(const QString& ext, const QString& openFolder, const QString& openYear,
                       QWidget* parent = nullptr);

    // After OK: the chosen year file and its folder.
    QString ResultPath() const { return m_result; }
    QString Folder() const { return m_place; }

    QLineEdit* PlaceEdit() const { return m_placeEdit; }
    QListWidget* FolderList() const { return m_folders; }
    QListWidget* YearList() const { return m_years; }

    void OnSearch();
    void OnFolderSelected();
    void OnBrowse();
    // "打开" (OK): with a folder and a year selected the dialog ends with OK.
    bool CheckInput() override;
    void OnOpen() { accept(); }

private:
    void Tick();

    QString m_ext;
    QString m_openFolder;
    QString m_openYear;
    QString m_place;
    QString m_result;
    int m_tick = 0;
    int m_frame = 0;
    CMaskEdit* m_placeEdit;
    QListWidget* m_folders;
    QListWidget* m_years;
    QPushButton* m_search;
    QPushButton* m_open;
    QPushButton* m_cancel;
    QLabel* m_animation;
    QTimer* m_timer;
};
