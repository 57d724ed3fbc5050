#pragma once

#include "accounts/frd.h"
#include "ui/dialog/placed_dlg.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <optional>

class CDaoDatabase;
class CMaskEdit;

// The editor of one party or group of the party catalogue (dialog 920):
// its own code segment, name and notes. OK stores the entry itself (its
// code follows into the bills and settlements that refer to it); Code()
// then holds its code.
class CCustomerEditDlg : public CPlacedDlg
{
    Q_OBJECT

public:
    // level: the parent of the entry; code: the entry changed, or the entry
    // selected for a new one (its name and notes are proposed).
    CCustomerEditDlg(CDaoDatabase* db, int type, const QString& level, const QString& code, bool isNew, bool isParty,
                     const QStringList& noteCaptions, QWidget* parent = nullptr);

    QString Code() const { return m_sCode; }
    int SegmentLength() const { return m_nSegmentLength; }
    // 1001 segment, 1003 name, 1004 ... notes.
    CMaskEdit* Edit(int id) const;

    // Where the editor opens: a position remembered by the catalogue
    // dialog, or unset: over its parent, as every dialog opens.
    void SetPosition(std::optional<QPoint> position) { m_position = position; }

    bool CheckInput() override;

protected:
    void OnInitDialog() override;

private:
    CDaoDatabase* m_pDb;
    bool m_bNew;
    QString m_sPrefix;
    QString m_sCode;
    int m_nSegmentLength = 14;
    CFrd m_entry;
    CFrd m_old;
    QList<CMaskEdit*> m_notes;
    std::optional<QPoint> m_position;
};
