#pragma once

#include "ui/dialog/placed_dlg.h"

#include <QList>
#include <QString>
#include <QStringList>

class CDaoDatabase;
class CMaskEdit;

// "新增：" / "修改：" + item (dialog 929): one dated sale-price or
// stock-limit setting of an item, a date and n values. OK checks the date
// and the values and stores the setting (a modified one loses its old
// date in the same transaction).
class CPriceLimitEditDlg : public CPlacedDlg
{
    Q_OBJECT

public:
    static constexpr int kMaxValues = 10;

    // oldDate empty: a new setting. values: the texts shown first.
    CPriceLimitEditDlg(CDaoDatabase* db, int kind, const QString& item, const QStringList& titles,
                       const QString& oldDate, const QString& year, const QString& month, const QString& day,
                       const QStringList& values, QWidget* parent = nullptr);

    // The date stored, yyyymmdd.
    QString Date() const { return m_sDate; }
    CMaskEdit* YearEdit() const { return m_pYear; }
    CMaskEdit* MonthEdit() const { return m_pMonth; }
    CMaskEdit* DayEdit() const { return m_pDay; }
    CMaskEdit* ValueEdit(int i) const { return m_values.value(i); }
    int ValueCount() const { return int(m_titles.size()); }

    bool CheckInput() override;

private:
    CDaoDatabase* m_pDb;
    int m_nKind;
    QString m_sItem;
    QStringList m_titles;
    QString m_sOldDate;
    QString m_sDate;
    CMaskEdit* m_pYear;
    CMaskEdit* m_pMonth;
    CMaskEdit* m_pDay;
    QList<CMaskEdit*> m_values;
};
