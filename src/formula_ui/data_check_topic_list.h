#pragma once

#include "ui/list/kv_list_ctrl.h"

#include <QList>

#include <functional>

class CDataCheck;
class CDataCheckTopicDlg;

// The topic list of the data-relation check: number, topic and formula, with
// the topic's check state as the row's icon (and as Qt::UserRole data of its
// first cell). The open command is "检测"; copies go to the clipboard under
// the private format 537 as the topics' records.
class CDataCheckTopicList : public CKvListCtrl
{
    Q_OBJECT

public:
    // databaseName: the open year file's, whose topics the list shows.
    CDataCheckTopicList(CDataCheck* check, const QString& databaseName, QWidget* parent = nullptr);

    // The columns, once after Init().
    void AddTopicColumns();
    // Rereads the topics; keepSelection selects the topics selected before,
    // select (topic numbers) selects those instead when given.
    void Refill(bool keepSelection, const QList<int>& select = {});

    void AddTopics();
    void ChangeTopic();
    void RemoveTopic();
    void CopyTopics();
    void PasteTopics();

    // --- The list base's operations -------------------------------------------
    unsigned GetClipboardFormat() override;   // 537
    QString GetDatabaseName() override;
    // The state icons, by state: not run, failed, balanced, not balanced.
    QList<QIcon> GetIcons() override;
    void CustomizeContextMenu(QMenu* menu) override;
    bool IsCommandAllowed(int command) override;
    void CopyToClipboard(bool cut) override;
    void OnNew() override { AddTopics(); }
    void OnOpen() override;
    void OnModify() override { ChangeTopic(); }
    void OnDelete() override { RemoveTopic(); }
    void OnPaste() override { PasteTopics(); }

    // Runs the topic dialog; tests replace it.
    std::function<int(CDataCheckTopicDlg&)> m_runTopicDialog;
    // The list's open command ("检测"): the owning dialog runs the check.
    std::function<void()> m_onCheck;

private:
    CDataCheck* m_pCheck;
    QString m_sYearFile;
};
