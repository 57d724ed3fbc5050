#pragma once

#include <QList>
#include <QTreeWidget>

#include <functional>

class CDataCheck;
class CDataCheckTopicDlg;

// The topic list of the data-relation check: number, topic and formula, with
// the topic's check state as the row's icon (and as Qt::UserRole data).
// Copies go to the clipboard under the private format 537.
class CDataCheckTopicList : public QTreeWidget
{
public:
    explicit CDataCheckTopicList(CDataCheck* check, QWidget* parent = nullptr);

    static QString ClipFormat();

    // Rereads the topics; keepSelection selects the topics selected before,
    // select (topic numbers) selects those instead when given.
    void Refill(bool keepSelection, const QList<int>& select = {});
    QList<int> SelectedRows() const;

    // Command states.
    bool CanAdd() const;
    bool CanCheck() const;
    bool CanChangeOrRemove() const;

    void AddTopics();
    void ChangeTopic();
    void RemoveTopic();
    void CopyTopics();
    void PasteTopics();

    // Runs the topic dialog; tests replace it.
    std::function<int(CDataCheckTopicDlg&)> m_runTopicDialog;
    // The list's open command ("检测"): the owning dialog runs the check.
    std::function<void()> m_onCheck;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CDataCheck* m_pCheck;
};
