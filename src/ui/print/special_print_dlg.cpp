/*
 * Shows the fields and paper size of one print project and reads them again through LoadAll after
 * each accepted edit, so the list never patches its own rows. InitDialog must run after
 * construction: it fills both combos and loads the first project. The number parsed from the combo
 * text decides what is loaded, and the number in a row's first column tells which field a command
 * means. Menu picks, list commands and Enter meet in RunCommand, which asks IsCommandAllowed
 * before a field command runs. Paper editing is a separate mode that locks the project and the
 * list until it is confirmed or cancelled.
 */
#include "ui/print/special_print_dlg.h"

#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/param/sys_cs_tab.h"
#include "core/print/print_field.h"
#include "core/print/print_paper.h"
#include "core/session/command_ids.h"
#include "core/text/c_format.h"
#include "ui/dialog/buddy_label.h"
#include "ui/print/coordinate_chart_print.h"
#include "ui/print/print_field_dlg.h"
#include "ui/print/special_print_field_list.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CSpecialPrintDlg::CSpecialPrintDlg(CDaoDatabase* db, QWidget* parent) : CKvDlg(kDialogId, parent), m_pDb(db)
{
    setWindowTitle(QStringLiteral("特殊打印设置"));
    SetEnterMovesFocus(false);
    m_pProject = new QComboBox(this);
    m_pList = new CSpecialPrintFieldList(this, this);
    m_pList->Init();
    // Column 0 has to stay the field number, because SelectedNumber and SelectNumber read it back
    // from there. RefillList fills its cells in this same order.
    m_pList->AddColumns({QStringLiteral("序号"), QStringLiteral("字域名称"), QStringLiteral("打印坐标"),
                         QStringLiteral("字高"), QStringLiteral("字粗"), QStringLiteral("斜体"),
                         QStringLiteral("下划线"), QStringLiteral("字样"), QStringLiteral("打印宽度")},
                        {60, 150, 120, 60, 60, 60, 60, 120, 150});
    m_pPaper = new QComboBox(this);
    m_pPaper->setEditable(true);
    m_pPaperButton = new QPushButton(QStringLiteral("纸张"), this);
    m_pPaperCancel = new QPushButton(QStringLiteral("取消"), this);
    // A push button in a dialog is auto-default unless told otherwise, and Enter could then press
    // a paper button instead of changing the selected field.
    m_pPaperButton->setAutoDefault(false);
    m_pPaperCancel->setAutoDefault(false);

    auto* top = new QGridLayout;
    top->addWidget(KvBuddyLabel(QStringLiteral("&L.打印项目："), m_pProject), 0, 0);
    top->addWidget(m_pProject, 0, 1);
    top->addWidget(KvBuddyLabel(QStringLiteral("&P.纸张尺寸："), m_pPaper), 1, 0);
    top->addWidget(m_pPaper, 1, 1);
    top->addWidget(m_pPaperButton, 1, 2);
    top->addWidget(m_pPaperCancel, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_pList);

    // The signal comes only from the user's own choice, so InitDialog has to call OnProjectChanged
    // itself after setting the index.
    connect(m_pProject, &QComboBox::activated, this, [this](int) { OnProjectChanged(); });
    connect(m_pPaperButton, &QPushButton::clicked, this, &CSpecialPrintDlg::OnPaperButton);
    connect(m_pPaperCancel, &QPushButton::clicked, this, &CSpecialPrintDlg::OnPaperCancel);
    SetPaperEditMode(false);
}

void CSpecialPrintDlg::InitDialog()
{
    QList<int> numbers;
    QStringList names;
    if (KvApp())
        KvApp()->ListSpecialPrintFields(0, -1, numbers, names, m_pDb);
    m_pProject->clear();
    // The number is padded on the right to five characters, so project 12 gives "12", three spaces
    // and the name. OnProjectChanged takes the number from the first four characters; the two must
    // change together.
    for (int i = 0; i < numbers.size(); ++i)
        m_pProject->addItem(QStringLiteral("%1%2").arg(numbers[i], -5).arg(names.value(i)));
    m_pPaper->clear();
    m_pPaper->addItems(PrintPaper::PaperChoices());
    m_pProject->setCurrentIndex(m_pProject->count() > 0 ? 0 : -1);
    OnProjectChanged();
}

void CSpecialPrintDlg::OnProjectChanged()
{
    m_nProject = -1;
    if (m_pProject->currentIndex() >= 0)
        m_nProject = ScanInt(m_pProject->currentText().left(4));
    RefillList();
}

void CSpecialPrintDlg::RefillList()
{
    m_pList->DeleteAllItems();
    if (m_nProject < 0)
        return;
    QList<CPrintField> fields;
    // An empty project makes the modules supply its default fields, after which the rows are
    // loaded a second time. The two lists filled by the call are not used; only what LoadAll then
    // finds is shown.
    if (CPrintField::LoadAll(m_nProject, fields, m_pDb) == 0 && KvApp()) {
        QList<int> numbers;
        QStringList names;
        KvApp()->ListSpecialPrintFields(0, m_nProject, numbers, names, m_pDb);
        CPrintField::LoadAll(m_nProject, fields, m_pDb);
    }
    for (const CPrintField& f : fields)
        m_pList->AddRow({QString::number(f.m_nNumber), f.m_sName, QStringLiteral("(%1,%2)").arg(f.m_nX).arg(f.m_nY),
                         QString::number(f.m_nHeight), QString::number(f.m_nWeight),
                         f.m_nItalic ? QStringLiteral("是") : QStringLiteral("否"),
                         f.m_nUnderline ? QStringLiteral("有") : QStringLiteral("无"), f.m_sFace,
                         QString::number(f.m_nPrintWidth)});
    int width = 2100, length = 2970;
    PrintPaper::Load(m_nProject, m_pDb, width, length);
    ShowPaper(width, length);
}

void CSpecialPrintDlg::ShowPaper(int width, int length)
{
    const QString text = PrintPaper::PaperText(width, length);
    // A size among the listed choices is selected there; another one goes into the edit line as
    // text, which works only because the combo is editable.
    const int index = m_pPaper->findText(text);
    if (index >= 0)
        m_pPaper->setCurrentIndex(index);
    else
        m_pPaper->setEditText(text);
}

void CSpecialPrintDlg::SetPaperEditMode(bool on)
{
    m_bPaperEdit = on;
    m_pProject->setEnabled(!on);
    m_pList->setEnabled(!on);
    m_pPaper->setEnabled(on);
    m_pPaperCancel->setVisible(on);
    m_pPaperCancel->setEnabled(on);
    m_pPaperButton->setText(on ? QStringLiteral("确认") : QStringLiteral("纸张"));
}

void CSpecialPrintDlg::OnPaperButton()
{
    if (m_nProject <= 0)
        return;
    if (!m_bPaperEdit) {
        SetPaperEditMode(true);
        return;
    }
    int width = 2100, length = 2970;
    PrintPaper::Load(m_nProject, m_pDb, width, length);
    const PrintPaper::PaperTextError error = PrintPaper::ParsePaperText(m_pPaper->currentText(), width, length);
    // A bad entry saves nothing and leaves edit mode on with the typed text in place, so the user
    // can correct it or cancel.
    if (error != PrintPaper::PaperTextError::None) {
        KvMessageBox(error == PrintPaper::PaperTextError::NoWidth ? QStringLiteral("未录入有效的纸张宽度！")
                                                                   : QStringLiteral("纸张太小！"),
                     MsgIcon::Error);
        m_pPaper->setFocus();
        return;
    }
    PrintPaper::Save(m_nProject, m_pDb, width, length);
    // Shows the saved numbers in the standard wording in place of what was typed.
    ShowPaper(width, length);
    SetPaperEditMode(false);
}

void CSpecialPrintDlg::OnPaperCancel()
{
    if (!m_bPaperEdit)
        return;
    // Nothing was written while editing, so reading the stored size again is enough to drop the
    // typed text.
    int width = 2100, length = 2970;
    PrintPaper::Load(m_nProject, m_pDb, width, length);
    ShowPaper(width, length);
    SetPaperEditMode(false);
}

int CSpecialPrintDlg::SelectedNumber() const
{
    // With no row or several rows selected there is no single field to act on, and the answer is
    // -1.
    return m_pList->SelectedCount() == 1 ? ScanInt(m_pList->ItemText(m_pList->GetFirstSelected(), 0)) : -1;
}

void CSpecialPrintDlg::SelectNumber(int number)
{
    m_pList->ClearSelection();
    for (int i = 0; i < m_pList->ItemCount(); ++i) {
        if (ScanInt(m_pList->ItemText(i, 0)) == number) {
            m_pList->SelectRow(i);
            return;
        }
    }
}

bool CSpecialPrintDlg::IsCommandAllowed(int command) const
{
    // While the paper is edited no field command may run, whichever way it arrives.
    if (m_nProject < 0 || m_bPaperEdit)
        return false;
    switch (command) {
    case CommandId::EditCut:
    case CommandId::EditCopy:
    case CommandId::EditPaste:
        return false;   // fields are not moved between projects
    case CommandId::Delete:
        // Fields numbered below kFirstUserField can be changed but not deleted.
        return m_pList->SelectedCount() == 1 && SelectedNumber() >= CPrintField::kFirstUserField;
    case CommandId::Open:
    case CommandId::Modify:
        return m_pList->SelectedCount() == 1;
    default:
        return true;
    }
}

void CSpecialPrintDlg::RunCommand(int command)
{
    switch (command) {
    case CommandId::New:
    case CommandId::Open:
    case CommandId::Modify:
    case CommandId::Delete:
    case CommandId::RestoreDefaults:
    case CommandId::CoordinateChart:
        // Checked here as well as in the list, because the added menu entries and CheckInput call
        // RunCommand directly.
        if (!IsCommandAllowed(command))
            return;
        break;
    default:
        CKvDlg::RunCommand(command);
        return;
    }
    switch (command) {
    case CommandId::New: NewFields(); break;
    case CommandId::Open:
    case CommandId::Modify: ModifyField(); break;
    case CommandId::Delete: DeleteField(); break;
    case CommandId::RestoreDefaults: RestoreDefaults(); break;
    case CommandId::CoordinateChart: PrintChart(); break;
    default: break;
    }
}

void CSpecialPrintDlg::NewFields()
{
    // Opens a fresh dialog after each accepted field, so several can be entered in a row;
    // cancelling, or a failed InitDialog, ends the loop.
    for (;;) {
        CPrintFieldDlg dlg(m_pDb, m_nProject, 0, true, this);
        if (!dlg.InitDialog() || dlg.exec() != QDialog::Accepted)
            return;
        // Refilling deletes the rows and their selection, so the field is found again by its
        // number afterwards.
        RefillList();
        SelectNumber(dlg.Field().m_nNumber);
    }
}

void CSpecialPrintDlg::ModifyField()
{
    const int number = SelectedNumber();
    if (number < 0)
        return;
    CPrintFieldDlg dlg(m_pDb, m_nProject, number, false, this);
    if (!dlg.InitDialog() || dlg.exec() != QDialog::Accepted)
        return;
    RefillList();
    SelectNumber(dlg.Field().m_nNumber);
}

void CSpecialPrintDlg::DeleteField()
{
    const int number = SelectedNumber();
    if (number < CPrintField::kFirstUserField)
        return;
    const int position = m_pList->GetFirstSelected();
    CSysCsTab().DeleteRow(m_nProject, number, m_pDb);
    RefillList();
    const int count = m_pList->ItemCount();
    // The selection stays at the same position, or moves to the new last row: deleting row 4 of
    // rows 0 to 4 leaves four, and min(4, 3) selects row 3.
    if (count > 0)
        m_pList->SelectRow(std::min(position, count - 1));
}

void CSpecialPrintDlg::RestoreDefaults()
{
    if (KvMessageBox(QStringLiteral("真的要恢复默认值值？"), MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    QList<int> numbers;
    QStringList names;
    // The same request RefillList makes for an empty project, made here although fields exist.
    // Nothing is deleted beforehand in this dialog.
    if (KvApp())
        KvApp()->ListSpecialPrintFields(0, m_nProject, numbers, names, m_pDb);
    RefillList();
}

void CSpecialPrintDlg::PrintChart()
{
    CCoordinateChartPrint chart;
    // The direct command prints without showing the print dialog.
    chart.Print(CommandId::FilePrintDirect);
}

bool CSpecialPrintDlg::CheckInput()
{
    if (!m_bPaperEdit)
        RunCommand(CommandId::Modify);
    // False keeps the dialog open, even when no field was changed.
    return false;
}
