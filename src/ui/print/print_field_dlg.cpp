/*
 * Edits one print field of a project and stores it. InitDialog must run before the dialog is
 * shown: it fills m_field with the defaults or the stored field and copies it to the controls.
 * CheckInput builds a changed copy from the controls, checks its number and writes it in one
 * transaction; m_field takes the copy only after the commit. m_nNumber is the number the row is
 * stored under, and comparing it with the typed number shows whether the field is being
 * renumbered.
 */
#include "ui/print/print_field_dlg.h"

#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/param/sys_cs_tab.h"
#include "core/print/print_paper.h"
#include "core/text/c_format.h"
#include "ui/edit/mask_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

CMaskEdit* MakeEdit(const QString& mask, int limit, QWidget* parent)
{
    auto* edit = new CMaskEdit(parent);
    edit->SetMask(mask, limit);
    return edit;
}

} // namespace

// Only builds the controls; their values come from InitDialog. The database is kept as a plain
// pointer and must outlive the dialog.
CPrintFieldDlg::CPrintFieldDlg(CDaoDatabase* db, int project, int number, bool add, QWidget* parent)
    : CPlacedDlg(kDialogId, parent), m_pDb(db), m_nProject(project), m_nNumber(number), m_bAdd(add)
{
    m_pNumber = MakeEdit(QStringLiteral("NUMBER 1"), 4, this);
    m_pName = MakeEdit(QStringLiteral("MDBSTRING"), -1, this);
    m_pName->setMaxLength(50);
    m_pX = MakeEdit(QStringLiteral("NUMBER 1"), 5, this);
    m_pY = MakeEdit(QStringLiteral("NUMBER 1"), 5, this);
    m_pHeight = MakeEdit(QStringLiteral("NUMBER 1"), 4, this);
    m_pWeight = MakeEdit(QStringLiteral("NUMBER 100 900"), 3, this);
    m_pPrintWidth = MakeEdit(QStringLiteral("NUMBER 0"), 3, this);
    m_pFace = new QComboBox(this);
    m_pFace->addItems({QStringLiteral("宋体"), QStringLiteral("黑体"), QStringLiteral("楷体_GB2312"),
                       QStringLiteral("仿宋_GB2312")});
    m_pItalic = new QCheckBox(QStringLiteral("斜体"), this);
    m_pUnderline = new QCheckBox(QStringLiteral("下划线"), this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("序号："), m_pNumber);
    form->addRow(QStringLiteral("字域名称："), m_pName);
    form->addRow(QStringLiteral("横坐标："), m_pX);
    form->addRow(QStringLiteral("纵坐标："), m_pY);
    form->addRow(QStringLiteral("字高："), m_pHeight);
    form->addRow(QStringLiteral("字粗："), m_pWeight);
    form->addRow(QStringLiteral("打印宽度："), m_pPrintWidth);
    form->addRow(QStringLiteral("字样："), m_pFace);
    auto* checks = new QHBoxLayout;
    checks->addWidget(m_pItalic);
    checks->addWidget(m_pUnderline);
    auto* ok = new QPushButton(QStringLiteral("确认"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    SetOkButton(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(checks);
    layout->addLayout(buttons);
}

bool CPrintFieldDlg::InitDialog()
{
    // Starts afresh, so that adding shows the defaults of CPrintField and nothing left from an
    // earlier call.
    m_field = CPrintField();
    if (m_bAdd) {
        setWindowTitle(QStringLiteral("增加打印字域"));
        m_field.m_nNumber = PrintPaper::NextUserFieldNumber(m_nProject, m_pDb);
    } else {
        setWindowTitle(QStringLiteral("修改打印字域属性"));
        if (m_field.Load(m_nProject, m_nNumber, m_pDb) < 0) {
            KvMessageBox(QStringLiteral("该字域不存在！"));
            return false;
        }
    }
    // A stored face that is not among the four offered leaves the box without a choice. CheckInput
    // then keeps the face of m_field, so saving other changes does not replace it.
    const int face = m_pFace->findText(m_field.m_sFace);
    if (face >= 0)
        m_pFace->setCurrentIndex(face);
    else
        m_pFace->setCurrentIndex(-1);
    m_pNumber->setText(QString::number(m_field.m_nNumber));
    m_pX->setText(QString::number(m_field.m_nX));
    m_pY->setText(QString::number(m_field.m_nY));
    m_pHeight->setText(QString::number(m_field.m_nHeight));
    m_pWeight->setText(QString::number(m_field.m_nWeight));
    m_pName->setText(m_field.m_sName);
    m_pPrintWidth->setText(QString::number(m_field.m_nPrintWidth));
    m_pItalic->setChecked(m_field.m_nItalic != 0);
    m_pUnderline->setChecked(m_field.m_nUnderline != 0);

    // A module's field keeps its number and name.
    const bool moduleField = !m_bAdd && m_field.m_nNumber < CPrintField::kFirstUserField;
    // With the number locked, CheckInput reads back the number the field already has, so its row
    // is replaced in place. The focus goes to the first control that can be changed.
    m_pNumber->setReadOnly(moduleField);
    m_pName->setReadOnly(moduleField);
    (moduleField ? m_pX : m_pNumber)->setFocus();
    return true;
}

bool CPrintFieldDlg::CheckInput()
{
    const int number = ScanInt(m_pNumber->text());
    // Lower numbers are kept for the fields that modules offer. This is tested before the
    // transaction begins, so no lock is held while the message is up.
    if (m_bAdd && number < CPrintField::kFirstUserField) {
        KvMessageBox(QStringLiteral("用户自定义字域的序号应不小于1000！"));
        m_pNumber->setFocus();
        return false;
    }
    // Working on a copy of m_field keeps whatever no control shows, and leaves m_field untouched
    // when the number is refused.
    CPrintField f = m_field;
    f.m_nNumber = number;
    f.m_nX = ScanInt(m_pX->text());
    f.m_nY = ScanInt(m_pY->text());
    f.m_nHeight = ScanInt(m_pHeight->text());
    f.m_nWeight = ScanInt(m_pWeight->text());
    f.m_sName = m_pName->text();
    f.m_nPrintWidth = ScanInt(m_pPrintWidth->text());
    if (m_pFace->currentIndex() >= 0)
        f.m_sFace = m_pFace->currentText();
    f.m_nItalic = m_pItalic->isChecked() ? 1 : 0;
    f.m_nUnderline = m_pUnderline->isChecked() ? 1 : 0;

    // The number is checked and taken under the write lock, so that another
    // program adding a field meanwhile cannot take it too; a changed field
    // replaces its row in the same transaction.
    CDaoTransaction tr(m_pDb, true);
    // A field that keeps its number is not tested, since its own row would count as the duplicate.
    // Changing 1001 to 1005 asks only whether 1005 exists; if it is free, row 1001 is deleted and
    // 1005 is saved.
    if ((m_bAdd || number != m_nNumber) && PrintPaper::FieldExists(m_nProject, number, m_pDb)) {
        // Rolled back before the message, so the write lock is not held while the user reads it.
        tr.Rollback();
        KvMessageBox(QStringLiteral("字域序号重复！"));
        m_pNumber->setFocus();
        return false;
    }
    // Deletes by the old number, because f may already carry a new one.
    if (!m_bAdd)
        CSysCsTab().DeleteRow(m_nProject, m_nNumber, m_pDb);
    f.Save(m_nProject, m_pDb);
    tr.Commit();
    m_field = f;
    // Must follow the stored number: a later check of a changed field compares with it and deletes
    // the row by it.
    m_nNumber = number;
    return true;
}
