/*
 * Shows four spin edits, start row, row count, start column and column count, for inserting or
 * deleting rows and columns. The texts live in both the edits and CBbRowColChoice::texts: Step and
 * CheckInput first copy all four edits into the choice, then let it step or check them. After a
 * successful step only the changed text goes back to its edit.
 */
#include "report/editor_ui/bb_row_col_dlg.h"

#include "report/editor_ui/bb_dlg_widgets.h"
#include "ui/dialog/ok_cancel_layout.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {
using F = CBbRowColChoice::Field;
} // namespace

CBbRowColDlg::CBbRowColDlg(bool insert, int rowCount, int columnCount, int currentRow, int currentColumn,
                           QWidget* parent)
    : CKvDlg(kDialogId, parent), m_choice(insert, rowCount, columnCount, currentRow, currentColumn)
{
    setWindowTitle(QStringLiteral("行、栏操作"));
    auto* grid = new QGridLayout;
    // One row per field: the ids of the edit and its spin button, the grid cell, and the pattern
    // of what can be typed. The patterns accept an empty text, so an edit can be cleared while
    // typing; Check judges the final texts.
    const struct
    {
        F field;
        int edit, spin, row, column;
        const char* pattern;
    } edits[] = {
        {CBbRowColChoice::StartRow, 1025, 1026, 0, 1, "[0-9]{0,4}"},
        {CBbRowColChoice::Rows, 1029, 1030, 0, 4, "[0-9]{0,4}"},
        {CBbRowColChoice::StartColumn, 1027, 1028, 1, 1, "[A-Za-z]{0,2}"},
        {CBbRowColChoice::Columns, 1031, 1032, 1, 4, "[0-9]{0,4}"},
    };
    for (int r = 0; r < 2; ++r)
        grid->addWidget(new QLabel(QStringLiteral("从第"), this), r, 0);
    for (const auto& e : edits) {
        // The field is copied because the spin callback outlives the local table that e refers to.
        const F f = e.field;
        QLineEdit* edit =
            BbDlgWidgets::AddSpinEdit(this, grid, e.row, e.column, e.edit, e.spin, [this, f](bool up) { Step(f, up); });
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(e.pattern)), edit));
        edit->setText(m_choice.texts[f]);
        // Column letters are raised to capitals while typing, so "ab" becomes "AB". textEdited is
        // not emitted by setText, so the handler does not call itself, and the comparison leaves
        // the cursor alone when the text is already in capitals.
        if (f == CBbRowColChoice::StartColumn)
            connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) {
                if (t != t.toUpper())
                    edit->setText(t.toUpper());
            });
        m_edits[f] = edit;
    }
    auto* rowLabel = new QLabel(insert ? QStringLiteral("行处开始增加") : QStringLiteral("行处开始删除"), this);
    rowLabel->setObjectName(QStringLiteral("1047"));
    auto* columnLabel = new QLabel(insert ? QStringLiteral("栏处开始增加") : QStringLiteral("栏处开始删除"), this);
    columnLabel->setObjectName(QStringLiteral("1048"));
    grid->addWidget(rowLabel, 0, 3);
    grid->addWidget(columnLabel, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("行"), this), 0, 6);
    grid->addWidget(new QLabel(QStringLiteral("栏"), this), 1, 6);
    KvLayOutWithOkCancel(this, grid);
}

void CBbRowColDlg::Step(F field, bool up)
{
    // All four texts are copied, not just the stepped one, so that the rules see the fields as
    // they are on screen.
    for (int f = 0; f < 4; ++f)
        m_choice.texts[f] = m_edits[f]->text();
    const bool stepped = m_choice.Step(field, up);
    BbDlgWidgets::BeepUnless(stepped);
    // A refused step beeps and leaves the edit as the user typed it.
    if (stepped)
        m_edits[field]->setText(m_choice.texts[field]);
}

bool CBbRowColDlg::CheckInput()
{
    for (int f = 0; f < 4; ++f)
        m_choice.texts[f] = m_edits[f]->text();
    // The message and the field to focus both come from the rules; Accept turns them into the
    // dialog's answer.
    const CBbRowColChoice::Failure failure = m_choice.Check();
    return BbDlgWidgets::Accept(this, failure.message, failure.focus, QStringLiteral("朔禾岚软件"));
}
