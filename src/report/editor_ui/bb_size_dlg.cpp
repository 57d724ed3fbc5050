/*
 * Edits the height of a range of rows and the width of a range of columns in two group boxes built
 * by the same code. CBbSizeChoice holds the texts, the two keep flags and the rules; the dialog
 * moves texts between it and the edits. ReadEdits must run before the choice steps, checks or
 * changes a keep flag, since ShowPart writes the choice's texts back over the edits.
 */
#include "report/editor_ui/bb_size_dlg.h"

#include "report/editor_ui/bb_dlg_widgets.h"
#include "ui/dialog/ok_cancel_layout.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {
using F = CBbSizeChoice::Field;
// Both tables are indexed by Field and must stay in step: entries 0 to 2 belong to the rows, 3 to
// 5 to the columns, each in the order start, end, size.
constexpr int kSpinOf[CBbSizeChoice::FieldCount] = {1006, 1008, 1010, 1026, 1029, 1031};
constexpr int kEditOf[CBbSizeChoice::FieldCount] = {1004, 1007, 1009, 1024, 1027, 1032};
} // namespace

CBbSizeDlg::CBbSizeDlg(const KvarSelectionSizes& current, const QList<qint32>& heights, const QList<qint32>& widths,
                       int rowCount, int columnCount, QWidget* parent)
    : CKvDlg(kDialogId, parent), m_choice(current, heights, widths, rowCount, columnCount)
{
    setWindowTitle(QStringLiteral("行高列宽设置"));
    auto* fields = new QGridLayout;
    // Builds the box for rows or for columns and returns its keep check box. The edits stay
    // without text until ShowPart fills them at the end of the constructor.
    const auto part = [&](bool rows) {
        auto* box = new QGroupBox(this);
        auto* grid = new QGridLayout(box);
        auto* keep = new QCheckBox(rows ? QStringLiteral("行高保持原状") : QStringLiteral("栏宽保持原状"), this);
        keep->setObjectName(rows ? QStringLiteral("1015") : QStringLiteral("1016"));
        grid->addWidget(keep, 0, 0, 1, 3);
        const char* labels[3] = {rows ? "开始行" : "开始栏", rows ? "终止行" : "终止栏", rows ? "行高" : "栏宽"};
        for (int i = 0; i < 3; ++i) {
            // For the column width, rows is false and i is 2, which gives field 5 with edit 1032
            // and spin button 1031.
            const F f = F((rows ? 0 : 3) + i);
            grid->addWidget(new QLabel(QString::fromUtf8(labels[i]), this), i + 1, 0);
            QLineEdit* edit = BbDlgWidgets::AddSpinEdit(this, grid, i + 1, 1, kEditOf[f], kSpinOf[f],
                                                        [this, f](bool up) { Step(f, up); });
            // The size takes up to eight digits and points, so the pattern alone lets "1.2.3"
            // through; the start and end take row numbers or column letters.
            const char* pattern = i == 2 ? "[0-9.]{0,8}" : rows ? "[0-9]{0,4}" : "[A-Za-z]{0,2}";
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(pattern)), edit));
            // Leaving a field beeps if its value is out of range, but does not hold the user
            // there. An empty field stays silent.
            connect(edit, &QLineEdit::editingFinished, this, [this, f] {
                ReadEdits();
                if (!m_edits[f]->text().isEmpty())
                    BbDlgWidgets::BeepUnless(m_choice.InRange(f));
            });
            m_edits[f] = edit;
        }
        grid->addWidget(new QLabel(QStringLiteral("毫米"), this), 3, 3);
        auto* count = new QLabel(rows ? m_choice.RowTotal() : m_choice.ColumnTotal(), this);
        count->setObjectName(rows ? QStringLiteral("1012") : QStringLiteral("1013"));
        auto* total = new QLabel(rows ? m_choice.HeightTotal() : m_choice.WidthTotal(), this);
        total->setObjectName(rows ? QStringLiteral("1037") : QStringLiteral("1047"));
        grid->addWidget(new QLabel(rows ? QStringLiteral("总 行 数:") : QStringLiteral("总 栏 数:"), this), 4, 0);
        grid->addWidget(count, 4, 1);
        grid->addWidget(new QLabel(rows ? QStringLiteral("行高合计:") : QStringLiteral("栏宽合计:"), this), 5, 0);
        grid->addWidget(total, 5, 1);
        fields->addWidget(box, 0, rows ? 0 : 1);
        return keep;
    };
    m_keepRows = part(true);
    m_keepColumns = part(false);
    // The boxes are set before their signals are connected, so the handlers do not run while the
    // dialog is being built.
    m_keepRows->setChecked(m_choice.KeepRows());
    m_keepColumns->setChecked(m_choice.KeepColumns());
    connect(m_keepRows, &QCheckBox::toggled, this, [this](bool on) {
        // Texts typed so far are read first; otherwise ShowPart would put older ones back over
        // them.
        ReadEdits();
        m_choice.SetKeepRows(on);
        ShowPart(true);
    });
    connect(m_keepColumns, &QCheckBox::toggled, this, [this](bool on) {
        ReadEdits();
        m_choice.SetKeepColumns(on);
        ShowPart(false);
    });
    KvLayOutWithOkCancel(this, fields);
    ShowPart(true);
    ShowPart(false);
}

void CBbSizeDlg::ReadEdits()
{
    // Column letters are not raised while typing here, so "ab" reaches the rules as "AB"; digits
    // and points are unaffected.
    for (int f = 0; f < CBbSizeChoice::FieldCount; ++f)
        m_choice.texts[f] = m_edits[f]->text().toUpper();
}

void CBbSizeDlg::ShowPart(bool rows)
{
    // A part that keeps its sizes has its three edits and spin buttons disabled, though their
    // texts are still shown.
    const bool on = !(rows ? m_choice.KeepRows() : m_choice.KeepColumns());
    for (int i = 0; i < 3; ++i) {
        const int f = (rows ? 0 : 3) + i;
        m_edits[f]->setText(m_choice.texts[f]);
        BbDlgWidgets::EnableSpinEdit(this, kEditOf[f], kSpinOf[f], on);
    }
}

void CBbSizeDlg::Step(F field, bool up)
{
    ReadEdits();
    const bool stepped = m_choice.Step(field, up);
    BbDlgWidgets::BeepUnless(stepped);
    // Only the stepped edit is rewritten, and only on success; a refused step beeps instead.
    if (stepped)
        m_edits[field]->setText(m_choice.texts[field]);
}

bool CBbSizeDlg::CheckInput()
{
    // Picks up whatever was typed since the last read, including in an edit that still has the
    // focus.
    ReadEdits();
    const CBbSizeChoice::Failure failure = m_choice.Check();
    return BbDlgWidgets::Accept(this, failure.message, failure.focus, QString(), MsgIcon::Information);
}
