#pragma once

#include "ui/list/kv_list_ctrl.h"

#include <functional>

class CFormTemplate;
class CKvDoc;
class QDialog;

// Base of the heading word and note field lists: one row per element of
// the edited layout, copied and pasted through the list's private format
// as plain records (no copy or cut mark).
class CElementListCtrl : public CKvListCtrl
{
    Q_OBJECT
public:
    CElementListCtrl(CKvDoc* doc, CFormTemplate* layout, unsigned format, QWidget* parent = nullptr);

    // Refills from the layout and selects the rows.
    void Refill(const QList<int>& select = {});
    virtual void RestoreDefaults() = 0;

    void CustomizeContextMenu(QMenu* menu) override;
    bool IsCommandAllowed(int command) override;
    unsigned GetClipboardFormat() override { return m_nFormat; }
    void CopyToClipboard(bool cut) override;
    int GetClipboardItems(QStringList& items, bool& cut) override;
    void OnOpen() override;
    void OnModify() override;
    void OnPaste() override;

    // Runs a dialog modally; tests replace it.
    std::function<int(QDialog&)> m_runDialog;

protected:
    virtual int ElementCount() const = 0;
    virtual QStringList RowTexts(int index) const = 0;
    // The clipboard text of the elements at the positions.
    virtual QString ClipText(const QList<int>& positions) const = 0;
    // Appends the pasted elements; returns how many were added.
    virtual int Paste(const QString& text, QStringList* refused) = 0;
    virtual void RunDialog(bool isNew, int index) = 0;

    CKvDoc* m_pDoc;
    CFormTemplate* m_pLayout;

private:
    unsigned m_nFormat;
};
