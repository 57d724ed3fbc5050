/*
 * Moves form fields between SysCsTab rows and members, and cuts a field's text into printable
 * lines. Load and LoadAll fetch rows and pass them to SetFromRow; Save writes what ValueText
 * builds. SetFromRow and ValueText read and write the same seven-part format, so they must change
 * together.
 */
#include "core/print/print_field.h"

#include "core/db/dao_database.h"
#include "core/param/sys_cs_tab.h"
#include "core/path/common_tools.h"
#include "core/sys/log_font.h"
#include "core/text/c_format.h"
#include "core/text/gbk.h"

CPrintField::CPrintField()
{
    LogFont lf;
    CCommonTools::GetDefaultFont(&lf);
    m_nHeight = lf.lfHeight;
    m_nWeight = lf.lfWeight;
    m_nItalic = lf.lfItalic;
    m_nUnderline = lf.lfUnderline;
    m_sFace = lf.lfFaceName;
}

int CPrintField::Load(int project, int number, CDaoDatabase* db)
{
    CSysCsTab row;
    const int rc = CSysCsTab().SelectRow(project, number, &row, db);
    if (rc > 0)
        SetFromRow(int(row.CsN), row.CsNa, row.CsVal);
    return rc > 0 ? 1 : -1;
}

int CPrintField::LoadAll(int project, QList<CPrintField>& fields, CDaoDatabase* db)
{
    QList<CSysCsTab> rows;
    // A failed read leaves the caller's list as it was; otherwise new fields go after those
    // already in it.
    if (CSysCsTab().SelectRows(project, &rows, db) < 0)
        return 0;
    int n = 0;
    for (const CSysCsTab& row : rows) {
        if (row.CsN <= 0)
            continue;
        CPrintField f;
        f.SetFromRow(int(row.CsN), row.CsNa, row.CsVal);
        fields.append(f);
        ++n;
    }
    return n;
}

void CPrintField::Save(int project, CDaoDatabase* db) const
{
    CSysCsTab row;
    row.SetValues(project, m_nNumber, m_sName, ValueText());
    CSysCsTab().InsertRow(row, db, dbFailOnError);
}

// Resets the whole object first, so m_sText is emptied and a value that ends early leaves defaults
// in the remaining members.
void CPrintField::SetFromRow(int number, const QString& caption, const QString& value)
{
    *this = CPrintField();
    m_nNumber = number;
    m_sName = caption;

    // Six numbers, each ended by a blank; a number without a blank after it
    // is not read and ends the reading. What follows the sixth is the face.
    int combined = m_nUnderline + 10 * m_nPrintWidth;
    int* targets[] = {&m_nX, &m_nY, &m_nHeight, &m_nWeight, &m_nItalic, &combined};
    QStringView rest(value);
    int read = 0;
    for (int* target : targets) {
        const qsizetype blank = rest.indexOf(QLatin1Char(' '));
        if (blank < 0)
            break;
        *target = ScanInt(rest.left(blank));
        rest = rest.mid(blank + 1);
        while (!rest.isEmpty() && rest.front() == QLatin1Char(' '))
            rest = rest.mid(1);
        ++read;
    }
    // The face is taken whole, inner blanks included; without one the default face stays.
    if (read == 6 && !rest.isEmpty())
        m_sFace = rest.toString();
    // 121 splits into print width 12 and underline 1. Underline must therefore stay a single
    // digit, or it would spill into the width.
    m_nPrintWidth = combined / 10;
    m_nUnderline = combined % 10;
}

QString CPrintField::ValueText() const
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
        .arg(m_nX)
        .arg(m_nY)
        .arg(m_nHeight)
        .arg(m_nWeight)
        .arg(m_nItalic)
        .arg(m_nUnderline + 10 * m_nPrintWidth)
        .arg(m_sFace);
}

int CPrintField::SplitLines(QStringList& lines) const
{
    lines.clear();
    QString rest = m_nNumber >= kFirstUserField ? m_sName : m_sText;
    int w = m_nPrintWidth;
    if (w > 0) {
        // A two-byte character does not fit in a width of 1, and the loop below would then never
        // shorten the rest.
        if (w < 2)
            w = 2;
        // With width 4, five two-byte characters (10 bytes) give lines of 2, 2 and 1 characters.
        while (Gbk::Width(rest) > w) {
            const qsizetype n = Gbk::FitLength(rest, w);
            lines << rest.left(n);
            rest = rest.mid(n);
        }
    }
    // Runs for an empty text too, so the result has at least one line.
    lines << rest;
    return int(lines.size());
}
