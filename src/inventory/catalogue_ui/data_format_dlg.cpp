/*
 * Edits the counts of the data formats in a dialog that stays open. Selecting a row in the counts
 * list refills the captions list; a modify request from it shows the count editor, and Enter or OK
 * goes through ApplyCount to DataFormat::SetCount. The editor's visibility is the state that
 * matters: CheckInput stores only while it shows, and eventFilter hides it when the focus goes
 * anywhere but to OK.
 */
#include "inventory/catalogue_ui/data_format_dlg.h"

#include "core/app/db_error_report.h"
#include "core/text/number_text.h"
#include "inventory/catalogue_ui/data_format_lists.h"
#include "ui/dialog/ok_cancel_layout.h"
#include "ui/edit/mask_edit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

CDataFormatDlg::CDataFormatDlg(CDaoDatabase* db, QWidget* parent)
    : CKvDlg(921, parent)
    , m_pDb(db)
    , m_pParams(new CFormatParamList(this))
    , m_pItems(new CFormatItemList(db, this))
    , m_pCountCaption(new QLabel(this))
    , m_pCountEdit(new CMaskEdit(this))
{
    setWindowTitle(QStringLiteral("数据格式..."));
    m_pCountCaption->setObjectName(QStringLiteral("1008"));
    m_pCountEdit->setObjectName(QStringLiteral("1009"));
    m_pCountEdit->SetMask(QStringLiteral("STRING DIGIT"), 1);
    m_pCountEdit->installEventFilter(this);

    auto* lists = new QHBoxLayout;
    lists->addWidget(m_pParams, 3);
    lists->addWidget(m_pItems, 2);
    auto* editor = new QHBoxLayout;
    editor->addWidget(m_pCountCaption);
    editor->addWidget(m_pCountEdit);
    editor->addStretch(1);
    auto* fields = new QVBoxLayout;
    fields->addLayout(lists);
    fields->addLayout(editor);
    KvLayOutWithOkCancel(this, fields);
    resize(520, 360);
    HideCountEditor();

    // Connected before the list is filled, so that selecting row 0 below also fills the captions
    // for the first time.
    connect(m_pParams->DetailsView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CDataFormatDlg::ShowCaptions);
    connect(m_pParams, &CFormatParamList::modifyRequested, this, &CDataFormatDlg::ShowCountEditor);
    KvRunReportingDbErrors([&] { m_pParams->Fill(DataFormat::Counts(db)); });
    if (m_pParams->ItemCount() > 0)
        m_pParams->SelectRow(0);
    m_pParams->setFocus();
}

void CDataFormatDlg::ShowCaptions()
{
    const DataFormat::Count* count = m_pParams->Selected();
    KvRunReportingDbErrors([&] { m_pItems->Fill(count ? count->item : -1); });
}

void CDataFormatDlg::ShowCountEditor()
{
    const DataFormat::Count* count = m_pParams->Selected();
    if (!count)
        return;
    m_pCountCaption->setText(count->caption);
    m_pCountEdit->setText(QString::number(count->count));
    m_pCountCaption->show();
    m_pCountEdit->show();
    m_pCountEdit->setFocus();
    m_pCountEdit->selectAll();
}

void CDataFormatDlg::HideCountEditor()
{
    m_pCountCaption->clear();
    m_pCountCaption->hide();
    m_pCountEdit->hide();
}

void CDataFormatDlg::ApplyCount()
{
    const DataFormat::Count* count = m_pParams->Selected();
    if (count) {
        const int newCount = TextToInt(m_pCountEdit->text());
        // SetCount gets the record with its old count next to the new one; the row shows the new
        // number only after the store went through.
        const DataFormat::Count before = *count;
        if (KvRunReportingDbErrors([&] { DataFormat::SetCount(before, newCount, m_pDb); }))
            m_pParams->SetSelectedCount(newCount);
        // Runs after a failed store too, so the captions are read anew in either case.
        ShowCaptions();
    }
    m_pParams->setFocus();
    HideCountEditor();
}

bool CDataFormatDlg::CheckInput()
{
    if (m_pCountEdit->isVisible())
        ApplyCount();
    return false;
}

void CDataFormatDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter is taken here only while the count editor has the focus; elsewhere CKvDlg handles it.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && focusWidget() == m_pCountEdit) {
        ApplyCount();
        event->accept();
        return;
    }
    CKvDlg::keyPressEvent(event);
}

// At FocusOut the application's focus widget is already the new one, so a click on OK can be told
// from other moves. Hiding the editor in that case would make CheckInput skip the store.
bool CDataFormatDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the count editor puts it away; OK still takes its value.
    if (watched == m_pCountEdit && event->type() == QEvent::FocusOut
        && QApplication::focusWidget() != static_cast<QWidget*>(OkButton())
        && m_pCountEdit->isVisible())
        HideCountEditor();
    return CKvDlg::eventFilter(watched, event);
}
