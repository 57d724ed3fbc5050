#pragma once

#include <QDate>
#include <QString>

class CFormHeadNote;

// The texts of the system note fields of a form: labels whose name (sNote)
// asks for a value of the system while the form is drawn or printed.
//   "页码"      page number while printing without overprint
//   "套打页码"  page number while printing with overprint
//   "主体名"    the unit name of the year file
//   "主管名"    the business supervisor
//   "操作员"    the operator's name and, in brackets, number
//   "当前时间"  the field's own text with #yy, #mm, #dd (today) and #fy
//               (the year file's year) replaced
class CFormSystemFields
{
public:
    // What the session supplies to the fields.
    struct Session
    {
        QString unitName;
        QString supervisor;
        QString operatorName;
        QString operatorNo;
        int fileYear = 0;
        QDate today;
    };

    static bool IsPageNumberField(const QString& name);
    // Unit, supervisor, operator or date field.
    static bool IsSessionField(const QString& name);
    // The text of a page-number field: empty unless printing, and then only
    // "套打页码" in overprint mode and "页码" otherwise. The pattern is the
    // field's own text, or "#pp" ("套打页码") or "第 #pp 页" ("页码") when
    // empty; #pp is the page of the page's first body row, #pt the number of
    // pages of the body rows.
    static QString PageNumberText(const QString& name, const QString& pattern, bool printing, bool overprint,
                                  int firstRow, int rowsPerPage, int bodyRows);
    // #yy, #mm, #dd and then #fy replaced (decimal, no leading zeros).
    static QString DateText(const QString& pattern, const QDate& today, int fileYear);
    // Sets the shown text of a unit, supervisor, operator or date field;
    // false (note unchanged) for any other note.
    static bool Fill(CFormHeadNote& note, const Session& session);
};
