/*
 * Shows one warehouse as a code, a name and its notes, and stores it on OK. The constructor fills
 * the fields and keeps the warehouse as it was given; CheckInput passes that together with
 * Edited() to WarehouseEdit::Save. The outcome decides which field gets the focus and whether the
 * dialog may close.
 */
#include "inventory/catalogue_ui/warehouse_edit_dlg.h"

#include "core/app/db_error_report.h"
#include "inventory/catalogue/inventory_tables.h"
#include "inventory/catalogue/warehouse_edit.h"
#include "ui/dialog/ok_cancel_layout.h"
#include "ui/edit/mask_edit.h"

#include <QFormLayout>
#include <QLabel>

namespace {
const QString kTextMask = QStringLiteral("STRING NOT |[]'");

CMaskEdit* TextEdit(QWidget* parent, int id, const QString& text)
{
    auto* edit = new CMaskEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->SetMask(kTextMask);
    edit->setMaxLength(CWarehouse::kTextWidth);
    edit->setText(text);
    return edit;
}
} // namespace

CWarehouseEditDlg::CWarehouseEditDlg(CDaoDatabase* db, bool isNew, const CWarehouse& warehouse, QWidget* parent)
    : CKvDlg(915, parent)
    , m_pDb(db)
    , m_bNew(isNew)
    , m_old(warehouse)
    , m_nNotes(CWarehouse::NoteCount(db))
    , m_pCode(new CMaskEdit(this))
{
    setWindowTitle(isNew ? QStringLiteral("新增仓库") : QStringLiteral("修改仓库属性"));
    m_pCode->setObjectName(QStringLiteral("1001"));
    m_pCode->SetMask(QStringLiteral("STRING DIGIT"), CWarehouse::kCodeWidth);
    m_pCode->setText(warehouse.m_sCode);
    m_pName = TextEdit(this, 1003, warehouse.m_sName);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("仓库代码"), m_pCode);
    form->addRow(QStringLiteral("仓库名称"), m_pName);
    const QStringList captions = CWarehouse::NoteCaptions(db);
    // An edit is made for every note column, even a hidden one, so m_aNotes has a fixed length.
    // Labels take even ids and edits odd ones: i = 1 gives 1006 and 1007.
    for (int i = 0; i < InventoryTables::kValueColumns; ++i) {
        auto* label = new QLabel(captions.value(i), this);
        label->setObjectName(QString::number(1004 + 2 * i));
        m_aNotes << TextEdit(this, 1005 + 2 * i, warehouse.m_aNotes.value(i));
        form->addRow(label, m_aNotes.last());
        // The notes not in use are hidden; the dialog shrinks to the rest.
        form->setRowVisible(m_aNotes.last(), i < m_nNotes);
    }
    KvLayOutWithOkCancel(this, form);
}

CWarehouse CWarehouseEditDlg::Edited() const
{
    CWarehouse w;
    w.m_sCode = m_pCode->text();
    w.m_sName = m_pName->text();
    // Hidden notes are left out, so the result holds exactly m_nNotes notes.
    for (int i = 0; i < m_nNotes; ++i)
        w.m_aNotes << m_aNotes[i]->text();
    return w;
}

bool CWarehouseEditDlg::CheckInput()
{
    WarehouseEdit::Outcome out;
    // An error leaves no usable outcome, so focus and stored code are not touched and the dialog
    // stays open.
    if (!KvRunReportingDbErrors([&] { out = WarehouseEdit::Save(m_bNew, m_old, Edited(), m_pDb); }))
        return false;
    if (out.focus == WarehouseEdit::Field::Code)
        m_pCode->setFocus();
    else if (out.focus == WarehouseEdit::Field::Name)
        m_pName->setFocus();
    // The code comes from the outcome, not from the field, because the list selects its row by the
    // code actually stored.
    if (out.stored)
        m_sStoredCode = out.code;
    return out.stored;
}
