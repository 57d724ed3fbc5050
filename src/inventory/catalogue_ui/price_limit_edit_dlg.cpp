/*
 * Builds the form for one dated setting, three digit fields for the date and one numeric field per
 * title, and stores it on OK. CheckInput hands the typed texts to PriceLimitEdit::Check, which
 * either names a faulty field to focus or lets the setting go on to PriceLimitEdit::Save under the
 * joined date. The stored date is kept only after a successful save, so Date() is empty until
 * then.
 */
#include "inventory/catalogue_ui/price_limit_edit_dlg.h"

#include "core/app/db_error_report.h"
#include "core/app/message_sink.h"
#include "core/text/number_text.h"
#include "inventory/catalogue/price_limit_edit.h"
#include "ui/dialog/ok_cancel_layout.h"
#include "ui/edit/mask_edit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace {
CMaskEdit* DigitEdit(QWidget* parent, int id, int length, const QString& text)
{
    auto* e = new CMaskEdit(parent);
    e->setObjectName(QString::number(id));
    e->SetMask(QStringLiteral("STRING DIGIT"), length);
    e->setMaxLength(length);
    e->setText(text);
    return e;
}
} // namespace

CPriceLimitEditDlg::CPriceLimitEditDlg(CDaoDatabase* db, int kind, const QString& item, const QStringList& titles,
                                       const QString& oldDate, const QString& year, const QString& month,
                                       const QString& day, const QStringList& values, QWidget* parent)
    : CPlacedDlg(929, parent)
    , m_pDb(db)
    , m_nKind(kind)
    , m_sItem(item)
    , m_titles(titles.mid(0, kMaxValues))
    , m_sOldDate(oldDate)
    , m_pYear(DigitEdit(this, 1005, 4, year))
    , m_pMonth(DigitEdit(this, 1006, 2, month))
    , m_pDay(DigitEdit(this, 1007, 2, day))
{
    // An empty old date marks a new setting; the same text goes to Save later, so title and
    // storing follow one criterion.
    setWindowTitle((oldDate.isEmpty() ? QStringLiteral("新增：") : QStringLiteral("修改：")) + item);
    auto* fields = new QGridLayout;
    auto* date = new QHBoxLayout;
    date->addWidget(new QLabel(QStringLiteral("设置时间："), this));
    date->addWidget(m_pYear);
    date->addWidget(new QLabel(QStringLiteral("年"), this));
    date->addWidget(m_pMonth);
    date->addWidget(new QLabel(QStringLiteral("月"), this));
    date->addWidget(m_pDay);
    date->addWidget(new QLabel(QStringLiteral("日"), this));
    fields->addLayout(date, 0, 0, 1, 4);
    // Two value edits per row; only the n in use are made.
    for (int i = 0; i < m_titles.size(); ++i) {
        auto* label = new QLabel(m_titles[i], this);
        label->setObjectName(QString::number(1008 + i));
        auto* edit = new CMaskEdit(this);
        edit->setObjectName(QString::number(1018 + i));
        edit->SetMask(QStringLiteral("NUMBER"), 14, 2);
        // value(i) gives an empty text when the list is shorter than the titles, as for a new
        // setting, which passes no values.
        edit->setText(values.value(i));
        m_values << edit;
        // Row 0 holds the date. For i = 3 the label lands in row 2, column 2, and the edit in
        // column 3.
        fields->addWidget(label, 1 + i / 2, (i % 2) * 2);
        fields->addWidget(edit, 1 + i / 2, (i % 2) * 2 + 1);
    }
    KvLayOutWithOkCancel(this, fields);
}

bool CPriceLimitEditDlg::CheckInput()
{
    // Check gets pointers to these copies and may change them. The fields take the result only
    // once everything has passed, so a refusal leaves the typed text alone.
    QString month = m_pMonth->text();
    QString day = m_pDay->text();
    QList<double> values;
    for (CMaskEdit* e : m_values)
        values << TextToDouble(e->text());
    const PriceLimitEdit::CheckResult check = PriceLimitEdit::Check(m_nKind, m_pYear->text(), &month, &day, values);
    if (check.field != PriceLimitEdit::kNone) {
        KvMessageBox(check.message, MsgIcon::Warning);
        switch (check.field) {
        case PriceLimitEdit::kYear: m_pYear->setFocus(); break;
        case PriceLimitEdit::kMonth: m_pMonth->setFocus(); break;
        case PriceLimitEdit::kDay: m_pDay->setFocus(); break;
        default:
            // value() yields null for an index outside the list, and the focus then stays where it
            // is.
            if (CMaskEdit* e = m_values.value(check.valueIndex))
                e->setFocus();
            break;
        }
        return false;
    }
    m_pMonth->setText(month);
    m_pDay->setText(day);
    // The settings list cuts this text at positions 4 and 6 again, so month and day must be two
    // characters each by now.
    const QString date = m_pYear->text().trimmed() + month + day;
    // A database error keeps the dialog open with its input, and m_sDate stays unset.
    if (!KvRunReportingDbErrors([&] { PriceLimitEdit::Save(m_nKind, m_sItem, m_sOldDate, date, values, m_pDb); }))
        return false;
    m_sDate = date;
    return true;
}
