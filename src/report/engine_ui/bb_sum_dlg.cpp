/*
 * Puts a consolidation form on the screen: one text edit shared by the program and the source
 * list, two stepped settings and a check box. The CBbSumForm holds the state and does the work;
 * the dialog only carries values across. Each action therefore runs in the same order:
 * ReadControls copies the controls into the form, the form acts, and, unless the dialog is closing
 * by cancel, ShowForm writes the form back over the controls. An action that skipped the first
 * step would lose what the user had just typed.
 */
#include "report/engine_ui/bb_sum_dlg.h"

#include "report/engine/bb_sum_form.h"
#include "ui/dialog/ok_cancel_layout.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// A spin button over an edit showing the name of its position; the edit
// takes no typing and a step past either end beeps.
class CNamedSpin final : public QAbstractSpinBox
{
public:
    CNamedSpin(QStringList names, QWidget* parent) : QAbstractSpinBox(parent), m_names(std::move(names))
    {
        // Only the inner edit is made read-only; setReadOnly on the spin box itself would stop the
        // stepping too.
        lineEdit()->setReadOnly(true);
        lineEdit()->setFocusPolicy(Qt::NoFocus);
        setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    }
    int Value() const { return m_value; }
    void SetValue(int v)
    {
        // Values out of range are pulled to the nearest end: with seven names, 9 becomes 6 and -1
        // becomes 0. The list of names must not be empty.
        m_value = qBound(0, v, int(m_names.size()) - 1);
        lineEdit()->setText(m_names.at(m_value));
    }
    void stepBy(int steps) override
    {
        // A step that overshoots is refused whole, not shortened: from 4, Page Up asks for 4 + 10
        // = 14, so it beeps and stays at 4.
        const int next = m_value + steps;
        if (next < 0 || next >= m_names.size()) {
            QApplication::beep();
            return;
        }
        SetValue(next);
    }

protected:
    // Both arrows stay live at the ends, so that a step past them still reaches stepBy and beeps.
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

private:
    QStringList m_names;
    int m_value = 0;
};

namespace {

QPushButton* Button(const QString& text, int id, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::number(id));
    // Buttons in a QDialog are auto-default otherwise, and Enter could then press one of these
    // instead of 汇总.
    b->setAutoDefault(false);
    return b;
}

} // namespace

CBbSumDlg::CBbSumDlg(CKvarDoc& doc, QWidget* parent)
    : CKvDlg(kDialogId, parent)
    , m_form(std::make_unique<CBbSumForm>(doc))
    , m_target(new QLabel(this))
    , m_edit(new QPlainTextEdit(this))
    , m_generate(Button(QStringLiteral("&R.用源报表程序生成源报表"), 1093, this))
    , m_editProgram(Button(QStringLiteral("&E.编辑“源报表生成程序”"), 1094, this))
    , m_editSources(Button(QStringLiteral("&F.编辑参与汇总的源报表"), 1096, this))
    , m_clear(new QCheckBox(QStringLiteral("&Q.清空目标表"), this))
{
    setWindowTitle(QStringLiteral("报表汇总"));
    QStringList scales, decimals;
    // Positions 0 to 6 serve both lists. The position itself is the stored setting, so the entries
    // must stay in this order without gaps.
    for (int i = 0; i <= 6; ++i) {
        scales << CBbSumForm::ScaleName(i);
        decimals << QString::number(i);
    }
    m_scale = new CNamedSpin(scales, this);
    m_scale->setObjectName(QStringLiteral("1069"));
    m_decimals = new CNamedSpin(decimals, this);
    m_decimals->setObjectName(QStringLiteral("1071"));
    m_target->setObjectName(QStringLiteral("1137"));
    m_edit->setObjectName(QStringLiteral("1135"));
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edit->setMinimumSize(520, 260);
    m_clear->setObjectName(QStringLiteral("1067"));

    auto* fields = new QVBoxLayout;
    auto* target = new QHBoxLayout;
    target->addWidget(new QLabel(QStringLiteral("目标报表："), this));
    target->addWidget(m_target, 1);
    fields->addLayout(target);
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_edit, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(m_generate);
    side->addWidget(m_editProgram);
    side->addWidget(m_editSources);
    side->addSpacing(12);
    auto* settings = new QGridLayout;
    settings->addWidget(new QLabel(QStringLiteral("缩小倍数："), this), 0, 0);
    settings->addWidget(m_scale, 0, 1);
    settings->addWidget(new QLabel(QStringLiteral("小数位数："), this), 1, 0);
    settings->addWidget(m_decimals, 1, 1);
    side->addLayout(settings);
    side->addWidget(m_clear);
    side->addStretch(1);
    middle->addLayout(side);
    fields->addLayout(middle);
    KvLayOutWithOkCancel(this, fields, QStringLiteral("汇总(&S)"), QStringLiteral("取消(&X)"));

    connect(m_generate, &QPushButton::clicked, this, [this] {
        // The typed text goes into the form first, because ShowForm replaces the whole edit
        // afterwards.
        ReadControls();
        m_form->Generate();
        ShowForm();
    });
    connect(m_editProgram, &QPushButton::clicked, this, [this] { ShowMode(CBbSumForm::ProgramMode); });
    connect(m_editSources, &QPushButton::clicked, this, [this] { ShowMode(CBbSumForm::SourceMode); });
    ShowForm();
    m_edit->setFocus();
}

// Defined here, where CBbSumForm is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
CBbSumDlg::~CBbSumDlg() = default;

void CBbSumDlg::ReadControls()
{
    // The program and the list keep CR LF line ends, as they are stored.
    m_form->editText = m_edit->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    m_form->settings.nScale = m_scale->Value();
    m_form->settings.nDecimals = m_decimals->Value();
    m_form->settings.bClearTarget = m_clear->isChecked();
}

void CBbSumDlg::ShowForm()
{
    m_target->setText(m_form->TargetName());
    // The reverse of ReadControls: the edit works with bare LF. The replacement runs on a copy, so
    // the form's own text keeps its CR LF.
    m_edit->setPlainText(QString(m_form->editText).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    m_scale->SetValue(m_form->settings.nScale);
    m_decimals->SetValue(m_form->settings.nDecimals);
    m_clear->setChecked(m_form->settings.bClearTarget);
    m_editProgram->setEnabled(m_form->Mode() != CBbSumForm::ProgramMode);
    m_editSources->setEnabled(m_form->Mode() != CBbSumForm::SourceMode);
}

void CBbSumDlg::ShowMode(int mode)
{
    // The text in the edit belongs to the mode being left, so the form must take it before the
    // mode changes.
    ReadControls();
    m_form->SwitchMode(mode);
    ShowForm();
}

bool CBbSumDlg::CheckInput()
{
    ReadControls();
    const bool done = m_form->Consolidate();
    // The form is shown again after a failed run as well, since the dialog then stays open and
    // must match it.
    ShowForm();
    return done;
}

void CBbSumDlg::reject()
{
    // Cancel decides on storing a changed program from the form's text, so the edit is read even
    // though the dialog is closing.
    ReadControls();
    m_form->Cancel();
    CKvDlg::reject();
}
