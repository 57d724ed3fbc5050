/*
 * Walks a calculation run cell by cell and lets the user correct a cell's formula on the way. The
 * run behind StepRun() holds the state and the widgets mirror it: ShowState copies it to the
 * screen, and ReadControls hands the formula box back to it. The constructor builds the widgets,
 * names them by control number and fills them once; the buttons and their row come from
 * CKvarStepDlg.
 */
#include "report/editor_ui/bb_calc_dlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
QLabel* Value(QWidget* parent, const char* id)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(id));
    label->setMinimumWidth(320);
    label->setTextFormat(Qt::PlainText);
    return label;
}
} // namespace

CBbCalcDlg::CBbCalcDlg(CKvarDoc& doc, QWidget* parent)
    : CKvarStepDlg(kDialogId, doc, CKvarStepRun::Calculation, parent)
    , m_cell(Value(this, "1051"))
    , m_formula(new QLineEdit(this))
    , m_result(Value(this, "1053"))
    , m_hint(Value(this, "1054"))
    , m_area(Value(this, "1055"))
{
    setWindowTitle(QStringLiteral("报表计算：") + StepRun().Reference());
    m_formula->setObjectName(QStringLiteral("1045"));
    MakeButtons(QStringLiteral("在公式错误处暂停"));
    PauseButton()->setObjectName(QStringLiteral("1050"));
    MainButton()->setObjectName(QStringLiteral("1049"));
    NextButton()->setObjectName(QStringLiteral("1052"));

    auto* grid = new QGridLayout;
    const char* captions[] = {"单元格：", "公  式：", "结  果：", "提  示：", "区  域："};
    QWidget* fields[] = {m_cell, m_formula, m_result, m_hint, m_area};
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(captions[i]), this), i, 0);
        grid->addWidget(fields[i], i, 1);
    }
    auto* all = new QVBoxLayout(this);
    all->addLayout(grid);
    all->addLayout(ButtonRow());
    m_area->setText(StepRun().AreaText());
    // The first fill is made here, since a base class constructor cannot reach this class's
    // override.
    ShowState();
    UpdateButtons();
}

QString CBbCalcDlg::CellText() const
{
    return m_cell->text();
}
QString CBbCalcDlg::ResultText() const
{
    return m_result->text();
}
QString CBbCalcDlg::HintText() const
{
    return m_hint->text();
}
QString CBbCalcDlg::AreaText() const
{
    return m_area->text();
}

void CBbCalcDlg::ReadControls()
{
    // Only an enabled box is read back. Once the run is done the box shows the last cell's
    // formula, which must not be stored as an edit.
    if (m_formula->isEnabled())
        StepRun().SetFormula(m_formula->text());
}

void CBbCalcDlg::ShowState()
{
    const CKvarStepRun& run = StepRun();
    if (!run.Done()) {
        m_cell->setText(run.CellName());
        m_formula->setText(run.Formula());
    } else {
        // The result shown is the last cell's: its name stays beside it.
        m_cell->setText(run.ResultCellName());
        m_formula->setText(run.ResultFormula());
    }
    // ReadControls relies on this switch to tell an editable formula from a finished one.
    m_formula->setEnabled(!run.Done());
    m_result->setText(run.Result());
    m_hint->setText(run.Hint());
}
