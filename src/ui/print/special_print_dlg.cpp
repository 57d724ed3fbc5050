#include "ui/print/special_print_dlg.h"

#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/param/sys_cs_tab.h"
#include "core/print/print_field.h"
#include "core/print/print_paper.h"
#include "core/text/c_format.h"
#include "ui/print/coordinate_chart_print.h"
#include "ui/print/print_command_ids.h"
#include "ui/print/print_field_dlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

CSpecialPrintDlg::CSpecialPrintDlg(CDaoDatabase* db, QWidget* parent) : QDialog(parent), m_pDb(db)
{
    setWindowTitle(QStringLiteral("特殊打印设置"));
    m_pProject = new QComboBox(this);
    m_pList = new QTreeWidget(this);
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setContextMenuPolicy(Qt::CustomContextMenu);
    const QStringList titles = {QStringLiteral("序号"), QStringLiteral("字域名称"), QStringLiteral("打印坐标"),
                                QStringLiteral("字高"), QStringLiteral("字粗"), QStringLiteral("斜体"),
                                QStringLiteral("下划线"), QStringLiteral("字样"), QStringLiteral("打印宽度")};
    const int widths[] = {60, 150, 120, 60, 60, 60, 60, 120, 150};
    m_pList->setHeaderLabels(titles);
    for (int i = 0; i < titles.size(); ++i)
        m_pList->setColumnWidth(i, widths[i]);
    m_pPaper = new QComboBox(this);
    m_pPaper->setEditable(true);
    m_pPaperButton = new QPushButton(QStringLiteral("纸张"), this);
    m_pPaperCancel = new QPushButton(QStringLiteral("取消"), this);
    m_pPaperButton->setAutoDefault(false);
    m_pPaperCancel->setAutoDefault(false);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("&L.打印项目："), this), 0, 0);
    top->addWidget(m_pProject, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("&P.纸张尺寸："), this), 1, 0);
    top->addWidget(m_pPaper, 1, 1);
    top->addWidget(m_pPaperButton, 1, 2);
    top->addWidget(m_pPaperCancel, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_pList);

    connect(m_pProject, &QComboBox::activated, this, [this](int) { OnProjectChanged(); });
    connect(m_pPaperButton, &QPushButton::clicked, this, &CSpecialPrintDlg::OnPaperButton);
    connect(m_pPaperCancel, &QPushButton::clicked, this, &CSpecialPrintDlg::OnPaperCancel);
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this, [this] { RunCommand(PrintCmd::Modify); });
    connect(m_pList, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu* menu = CreateContextMenu();
        if (QAction* a = menu->exec(m_pList->viewport()->mapToGlobal(pos)))
            RunCommand(a->data().toInt());
        delete menu;
    });
    SetPaperEditMode(false);
}

void CSpecialPrintDlg::InitDialog()
{
    QList<int> numbers;
    QStringList names;
    if (KvApp())
        KvApp()->ListSpecialPrintFields(0, -1, numbers, names, m_pDb);
    m_pProject->clear();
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
    m_pList->clear();
    if (m_nProject < 0)
        return;
    QList<CPrintField> fields;
    if (CPrintField::LoadAll(m_nProject, fields, m_pDb) == 0 && KvApp()) {
        QList<int> numbers;
        QStringList names;
        KvApp()->ListSpecialPrintFields(0, m_nProject, numbers, names, m_pDb);
        CPrintField::LoadAll(m_nProject, fields, m_pDb);
    }
    for (const CPrintField& f : fields) {
        auto* item = new QTreeWidgetItem(m_pList);
        item->setText(0, QString::number(f.m_nNumber));
        item->setText(1, f.m_sName);
        item->setText(2, QStringLiteral("(%1,%2)").arg(f.m_nX).arg(f.m_nY));
        item->setText(3, QString::number(f.m_nHeight));
        item->setText(4, QString::number(f.m_nWeight));
        item->setText(5, f.m_nItalic ? QStringLiteral("是") : QStringLiteral("否"));
        item->setText(6, f.m_nUnderline ? QStringLiteral("有") : QStringLiteral("无"));
        item->setText(7, f.m_sFace);
        item->setText(8, QString::number(f.m_nPrintWidth));
    }
    int width = 2100, length = 2970;
    PrintPaper::Load(m_nProject, m_pDb, width, length);
    ShowPaper(width, length);
}

void CSpecialPrintDlg::ShowPaper(int width, int length)
{
    const QString text = PrintPaper::PaperText(width, length);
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
    if (error != PrintPaper::PaperTextError::None) {
        KvMessageBox(error == PrintPaper::PaperTextError::NoWidth ? QStringLiteral("未录入有效的纸张宽度！")
                                                                   : QStringLiteral("纸张太小！"),
                     MsgIcon::Error);
        m_pPaper->setFocus();
        return;
    }
    PrintPaper::Save(m_nProject, m_pDb, width, length);
    ShowPaper(width, length);
    SetPaperEditMode(false);
}

void CSpecialPrintDlg::OnPaperCancel()
{
    if (!m_bPaperEdit)
        return;
    int width = 2100, length = 2970;
    PrintPaper::Load(m_nProject, m_pDb, width, length);
    ShowPaper(width, length);
    SetPaperEditMode(false);
}

int CSpecialPrintDlg::SelectedNumber() const
{
    const QList<QTreeWidgetItem*> items = m_pList->selectedItems();
    return items.size() == 1 ? ScanInt(items.first()->text(0)) : -1;
}

void CSpecialPrintDlg::SelectNumber(int number)
{
    m_pList->clearSelection();
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_pList->topLevelItem(i);
        if (ScanInt(item->text(0)) == number) {
            item->setSelected(true);
            m_pList->setCurrentItem(item);
            return;
        }
    }
}

bool CSpecialPrintDlg::IsCommandAllowed(int command) const
{
    if (m_nProject < 0 || m_bPaperEdit)
        return false;
    switch (command) {
    case PrintCmd::Delete:
        return m_pList->selectedItems().size() == 1 && SelectedNumber() >= CPrintField::kFirstUserField;
    case PrintCmd::Open:
    case PrintCmd::Modify:
        return m_pList->selectedItems().size() == 1;
    default:
        return true;
    }
}

QMenu* CSpecialPrintDlg::CreateContextMenu()
{
    auto* menu = new QMenu(this);
    auto add = [&](int id, const QString& text) {
        QAction* a = menu->addAction(text);
        a->setData(id);
        a->setEnabled(IsCommandAllowed(id));
    };
    add(PrintCmd::New, QStringLiteral("新增"));
    add(PrintCmd::Modify, QStringLiteral("修改"));
    add(PrintCmd::Delete, QStringLiteral("删除"));
    menu->addSeparator();
    add(PrintCmd::CoordinateChart, QStringLiteral("打印坐标图"));
    add(PrintCmd::RestoreDefaults, QStringLiteral("恢复默认值"));
    return menu;
}

void CSpecialPrintDlg::RunCommand(int command)
{
    if (!IsCommandAllowed(command))
        return;
    switch (command) {
    case PrintCmd::New: NewFields(); break;
    case PrintCmd::Open:
    case PrintCmd::Modify: ModifyField(); break;
    case PrintCmd::Delete: DeleteField(); break;
    case PrintCmd::RestoreDefaults: RestoreDefaults(); break;
    case PrintCmd::CoordinateChart: PrintChart(); break;
    default: break;
    }
}

void CSpecialPrintDlg::NewFields()
{
    for (;;) {
        CPrintFieldDlg dlg(m_pDb, m_nProject, 0, true, this);
        if (!dlg.InitDialog() || dlg.exec() != QDialog::Accepted)
            return;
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
    const QList<QTreeWidgetItem*> items = m_pList->selectedItems();
    const int position = m_pList->indexOfTopLevelItem(items.first());
    CSysCsTab().DeleteRow(m_nProject, number, m_pDb);
    RefillList();
    const int count = m_pList->topLevelItemCount();
    if (count > 0) {
        QTreeWidgetItem* item = m_pList->topLevelItem(std::min(position, count - 1));
        item->setSelected(true);
        m_pList->setCurrentItem(item);
    }
}

void CSpecialPrintDlg::RestoreDefaults()
{
    if (KvMessageBox(QStringLiteral("真的要恢复默认值值？"), MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    QList<int> numbers;
    QStringList names;
    if (KvApp())
        KvApp()->ListSpecialPrintFields(0, m_nProject, numbers, names, m_pDb);
    RefillList();
}

void CSpecialPrintDlg::PrintChart()
{
    CCoordinateChartPrint chart;
    chart.Print(CCoordinateChartPrint::kPrintDirectCommand);
}

void CSpecialPrintDlg::accept()
{
    if (!m_bPaperEdit)
        RunCommand(PrintCmd::Modify);
}

void CSpecialPrintDlg::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
