/*
 * Gives system labels their text, chosen by the label's name. Page numbers depend on the page
 * being printed, so PageNumberText takes the print state and returns the text. Session values are
 * written straight into the note by Fill, which uses DateText for the date and leaves page-number
 * notes alone.
 */
#include "forms/form_system_fields.h"

#include "core/session/operator.h"
#include "forms/form_head_note.h"

namespace {
const QString kPageNumber = QStringLiteral("页码");
const QString kOverprintPageNumber = QStringLiteral("套打页码");
} // namespace

bool CFormSystemFields::IsPageNumberField(const QString& name)
{
    return name == kPageNumber || name == kOverprintPageNumber;
}

bool CFormSystemFields::IsSessionField(const QString& name)
{
    return name == QStringLiteral("主体名") || name == QStringLiteral("主管名") || name == QStringLiteral("操作员") ||
           name == QStringLiteral("当前时间");
}

QString CFormSystemFields::PageNumberText(const QString& name, const QString& pattern, bool printing,
                                          bool overprint, int firstRow, int rowsPerPage, int bodyRows)
{
    if (!printing || rowsPerPage <= 0)
        return QString();
    const bool overprintField = name == kOverprintPageNumber;
    // A name that is neither page field has overprintField false, so the name must still be tested
    // when overprint is off.
    if (overprintField != overprint || !IsPageNumberField(name))
        return QString();
    QString text = pattern;
    if (text.isEmpty())
        text = overprintField ? QStringLiteral("#pp") : QStringLiteral("第 #pp 页");
    // firstRow counts from 0: with 20 rows per page and 45 body rows, first row 40 is page 3 of 3.
    // With no body rows, -1 / 20 is 0 and the count is still 1.
    const int pages = (bodyRows - 1) / rowsPerPage + 1;
    const int page = firstRow / rowsPerPage + 1;
    text.replace(QLatin1String("#pp"), QString::number(page));
    text.replace(QLatin1String("#pt"), QString::number(pages));
    return text;
}

QString CFormSystemFields::DateText(const QString& pattern, const QDate& today, int fileYear)
{
    QString text = pattern;
    text.replace(QLatin1String("#yy"), QString::number(today.year()));
    text.replace(QLatin1String("#mm"), QString::number(today.month()));
    text.replace(QLatin1String("#dd"), QString::number(today.day()));
    text.replace(QLatin1String("#fy"), QString::number(fileYear));
    return text;
}

// The date field's own words serve as its pattern and are overwritten by the result, so a second
// Fill of the same note finds no placeholders left.
bool CFormSystemFields::Fill(CFormHeadNote& note, const Session& session)
{
    if (!IsSessionField(note.sNote))
        return false;
    if (note.sNote == QStringLiteral("主体名"))
        note.sWords = session.unitName;
    else if (note.sNote == QStringLiteral("主管名"))
        note.sWords = session.supervisor;
    else if (note.sNote == QStringLiteral("操作员"))
        note.sWords = COperator::DisplayName(session.operatorName, session.operatorNo);
    else
        note.sWords = DateText(note.sWords, session.today, session.fileYear);
    return true;
}
