/*
 * Runs a three-step text export over one CFormTextExport owned by the wizard. Page 1 offers the
 * columns with the stored choice checked, page 2 previews the text built from the checked columns,
 * and page 3 saves it under the entered path. Pages 2 and 3 keep a pointer to page 1 and call
 * Chosen() when they need the columns, so checks changed after going back take effect without
 * being copied.
 */
#include "forms_ui/export/save_as_text_sheet.h"

#include "forms/kv_doc.h"
#include "ui/edit/mask_edit.h"

#include <QApplication>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

CSaveAsTextPage1::CSaveAsTextPage1(CFormTextExport* exporter, QWidget* parent)
    : QWizardPage(parent), m_pExport(exporter)
{
    setTitle(QStringLiteral("选择输出栏"));
    m_pList = new QTreeWidget(this);
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setContextMenuPolicy(Qt::PreventContextMenu);
    const QStringList headings = CFormTextExport::ColumnHeadings();
    m_pList->setHeaderLabels(headings);
    // There must be at least as many widths as headings, because the loop below runs by the number
    // of headings.
    const int widths[] = {50, 100, 100, 50, 50, 60, 60, 60, 75, 75, 75};
    for (int i = 0; i < headings.size(); ++i)
        m_pList->setColumnWidth(i, widths[i]);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pList);
    // Toggling a check box raises itemChanged; passing it on as completeChanged makes the wizard
    // ask isComplete again and update its Next button.
    connect(m_pList, &QTreeWidget::itemChanged, this, &QWizardPage::completeChanged);
}

void CSaveAsTextPage1::initializePage()
{
    // The list stays silent while it is filled. The blocker covers the list only, so the page's
    // own completeChanged at the end still gets out.
    const QSignalBlocker block(m_pList);
    m_pList->clear();
    const QList<int> stored = m_pExport->LoadChoice();
    int position = 0;
    for (const QStringList& texts : m_pExport->ColumnRows()) {
        auto* item = new QTreeWidgetItem(texts);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The stored choice holds row positions, not column names: 0 and 2 check the first and the
        // third row.
        item->setCheckState(0, stored.contains(position) ? Qt::Checked : Qt::Unchecked);
        for (int c = 3; c < texts.size(); ++c)
            item->setTextAlignment(c, Qt::AlignCenter);
        m_pList->addTopLevelItem(item);
        ++position;
    }
    Q_EMIT completeChanged();
}

QList<int> CSaveAsTextPage1::Chosen() const
{
    QList<int> positions;
    // Positions come out ascending and count from 0 in the order of ColumnRows, the same numbering
    // initializePage uses to restore the checks. With the second and fourth rows checked the
    // result is 1, 3.
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
        if (m_pList->topLevelItem(i)->checkState(0) == Qt::Checked)
            positions.append(i);
    return positions;
}

bool CSaveAsTextPage1::isComplete() const
{
    // A form without rows cannot go on, even with columns checked.
    return m_pExport->RowCount() > 0 && !Chosen().isEmpty();
}

CSaveAsTextPage2::CSaveAsTextPage2(CFormTextExport* exporter, CSaveAsTextPage1* columns, QWidget* parent)
    : QWizardPage(parent), m_pExport(exporter), m_pColumns(columns)
{
    setTitle(QStringLiteral("预览"));
    m_pPreview = new QPlainTextEdit(this);
    m_pPreview->setReadOnly(true);
    m_pPreview->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pPreview);
}

void CSaveAsTextPage2::initializePage()
{
    // The text is built anew each time Next leads here, so it follows the current checks.
    m_pPreview->setPlainText(m_pExport->BuildText(m_pColumns->Chosen(), QStringLiteral("\n")));
}

CSaveAsTextPage3::CSaveAsTextPage3(CFormTextExport* exporter, CSaveAsTextPage1* columns, QWidget* parent)
    : QWizardPage(parent), m_pExport(exporter), m_pColumns(columns)
{
    setTitle(QStringLiteral("保存"));
    auto* hint = new QPlainTextEdit(this);
    hint->setReadOnly(true);
    hint->setPlainText(QStringLiteral("\n\t操 作 提 示\n\n") +
                       QStringLiteral("    请在本页对话框下方的编辑框中录入即将生成的文本文件的") +
                       QStringLiteral("全路径名，然后单击“完成”按扭即可。\n") +
                       QStringLiteral("    这里生成的文本文件可以用Windows的“记事本”程序（或其他") +
                       QStringLiteral("能打开文本文件的程序）来打开。\n"));
    m_pFile = new CMaskEdit(this);
    // Backslash and colon are not among the excluded characters, since a full path is typed here.
    m_pFile->SetMask(QStringLiteral("STRING NOT ?*\"<>|"), 260);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(m_pFile);
}

void CSaveAsTextPage3::initializePage()
{
    // Going back and then forward again runs this once more and replaces a typed name with the
    // default.
    m_pFile->setText(m_pExport->DefaultFileName());
}

bool CSaveAsTextPage3::validatePage()
{
    const QString path = m_pFile->text();
    const QList<int> chosen = m_pColumns->Chosen();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A false result keeps the wizard open on this page, so another path can be tried. Override
    // cursors are stacked, so the restore below must be reached for every set; do not return in
    // between.
    const bool saved = m_pExport->Save(path, chosen);
    QApplication::restoreOverrideCursor();
    return saved;
}

CSaveAsTextSheet::CSaveAsTextSheet(CKvDoc* doc, QWidget* parent) : QWizard(parent), m_export(doc)
{
    setWindowTitle(QStringLiteral("保存为文本文档"));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::HaveHelpButton, false);
    setButtonText(QWizard::BackButton, QStringLiteral("< 上一步(&B)"));
    setButtonText(QWizard::NextButton, QStringLiteral("下一步(&N) >"));
    setButtonText(QWizard::FinishButton, QStringLiteral("完成"));
    setButtonText(QWizard::CancelButton, QStringLiteral("取消"));
    // Page 1 is made first because the other two store its pointer. The order of the addPage calls
    // is the order of the steps.
    m_pPage1 = new CSaveAsTextPage1(&m_export, this);
    m_pPage2 = new CSaveAsTextPage2(&m_export, m_pPage1, this);
    m_pPage3 = new CSaveAsTextPage3(&m_export, m_pPage1, this);
    addPage(m_pPage1);
    addPage(m_pPage2);
    addPage(m_pPage3);
}
