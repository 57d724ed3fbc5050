/*
 * Edits the variable list of a working set and supplies the texts that go with it. Rows are
 * positions in that list, so a removal changes which variable a later row number means. Copying
 * and parsing share one record layout of four newline-ended fields, and pasting goes through the
 * parser. Questions to the user come in as callbacks, which keeps windows out of this code.
 */
#include "formula/var_table_edit.h"

#include "core/text/c_format.h"
#include "core/text/line_records.h"
#include "core/text/number_text.h"
#include "formula/calc_number.h"

#include <algorithm>

QString CVarTableEdit::TypeText(int type)
{
    if (type == CALC_TYPE_STRING)
        return QStringLiteral("字符");
    if (type == CALC_TYPE_NUMBER)
        return QStringLiteral("数值");
    return QStringLiteral("自动");
}

QString CVarTableEdit::NameRuleMessage()
{
    return QStringLiteral("变量名必须是以“#”开始且由“数字、字母”构\r\r成的非空字符串！“#”必须在第一位。");
}

QString CVarTableEdit::NameUsedMessage(const QString& name)
{
    return QStringLiteral("变量名“%1”已被使用！").arg(name);
}

QString CVarTableEdit::OverwriteQuestion(const QString& name)
{
    return QStringLiteral("变量“") + name + QStringLiteral("”已存在，覆盖它吗？");
}

QString CVarTableEdit::DefaultsQuestion()
{
    return QStringLiteral("取默认值时将先清除当前变量表，继续吗？");
}

QString CVarTableEdit::CheckName(const QString& name, const QString& originalName) const
{
    // A lone "#" fails the size test, "A1" the prefix test and "#A#1" the search for a second "#"
    // from position 1.
    if (name.size() < 2 || !name.startsWith(u'#') || name.indexOf(u'#', 1) >= 0)
        return NameRuleMessage();
    // An unchanged name has to pass before the lookup, which would find the edited variable itself
    // and report its name as used.
    if (!originalName.isEmpty() && name == originalName)
        return QString();
    if (m_set.Lookup(name, nullptr))
        return NameUsedMessage(name);
    return QString();
}

int CVarTableEdit::Add(const CFormulaVar& var)
{
    return m_set.m_vars.Add(var);
}

void CVarTableEdit::Change(int row, const CFormulaVar& var)
{
    // A row outside the list is ignored.
    if (row >= 0 && row < m_set.m_vars.GetSize())
        m_set.m_vars.SetAt(row, var);
}

int CVarTableEdit::Remove(const QList<int>& rows)
{
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    // A row listed twice would otherwise take its successor with it.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // From the highest row down, so that a removal does not shift the rows still to be removed.
    for (auto it = sorted.crbegin(); it != sorted.crend(); ++it)
        if (*it >= 0 && *it < m_set.m_vars.GetSize())
            m_set.m_vars.RemoveAt(*it);
    const int size = m_set.m_vars.GetSize();
    if (size == 0)
        return -1;
    const int first = sorted.isEmpty() ? 0 : sorted.first();
    // Removing rows 3 and 4 of five leaves three, so min(3, 2) selects row 2.
    return std::min(first, size - 1);
}

QString CVarTableEdit::CopyText(const QList<int>& rows) const
{
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    QString text;
    for (int row : sorted) {
        if (row < 0 || row >= m_set.m_vars.GetSize())
            continue;
        const CFormulaVar& v = m_set.m_vars[row];
        text += v.m_sName + u'\n' + v.m_sExpression + u'\n' + QString::number(v.m_nType) + u'\n' + v.m_sNote
                + u'\n';
    }
    return text;
}

QList<CFormulaVar> CVarTableEdit::ParseClipText(const QString& text)
{
    QList<CFormulaVar> records;
    for (const QStringList& fields : SplitLineRecords(text, 4)) {
        CFormulaVar v;
        v.m_sName = fields[0];
        v.m_sExpression = fields[1];
        v.m_nType = ScanInt(fields[2]);
        v.m_sNote = fields[3];
        records.append(v);
    }
    return records;
}

int CVarTableEdit::Paste(const QString& text, const std::function<bool(const QString& name)>& ask)
{
    // The list is searched anew for each record, so a new name that occurs twice in the text is
    // appended first and asked about the second time.
    for (const CFormulaVar& v : ParseClipText(text)) {
        int existing = -1;
        for (int i = 0; i < m_set.m_vars.GetSize(); ++i) {
            if (m_set.m_vars[i].m_sName == v.m_sName) {
                existing = i;
                break;
            }
        }
        if (existing < 0) {
            m_set.m_vars.Add(v);
        } else if (ask(v.m_sName)) {
            // Replaced in place, so the variable keeps its row.
            CFormulaVar& target = m_set.m_vars[existing];
            target.m_sExpression = v.m_sExpression;
            target.m_nType = v.m_nType;
            target.m_sNote = v.m_sNote;
        }
    }
    return m_set.m_vars.GetSize() - 1;
}

bool CVarTableEdit::ResetToDefaults(const std::function<bool()>& ask)
{
    // An empty list has nothing to lose, so ask is not called for it.
    if (m_set.m_vars.GetSize() > 0 && !ask())
        return false;
    m_set.m_vars.RemoveAll();
    m_set.SetDefaults();
    return true;
}
