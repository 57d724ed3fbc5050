/*
 * Expands each block of a consolidation program into references to stored sub-tables. Run lets the
 * parser call RunBlock for each closed block; RunBlock fills empty values from the context, walks
 * folders and years, and hands each year file it could open to RunYearFile, which queries the
 * catalogue by number range and pattern. SubTables works on the file opened last, so OpenYearFile
 * has to succeed just before it. A false result from either method ends the parsing, while the
 * references gathered so far are kept.
 */
#include "report/engine/bb_sum_generator.h"

#include "core/app/message_sink.h"
#include "core/text/number_text.h"

#include <QDir>
#include <QFileInfo>

#include <limits>
#include <map>

namespace {

using BbSumProgram::Block;

// Returns false so that a caller can show the error and stop the parser in one statement.
bool Fail(int line, const QString& what)
{
    KvMessageBox(BbSumProgram::LineError(line, what), MsgIcon::Error);
    return false;
}

// Blank pieces are dropped: "a; ;b;" gives "a" and "b".
QStringList Parts(const QString& value)
{
    QStringList parts;
    for (const QString& p : value.split(u';'))
        if (!p.trimmed().isEmpty())
            parts << p.trimmed();
    return parts;
}

// "a:b" or "a" as its two ends.
void SplitRange(const QString& part, QString* from, QString* to)
{
    // Only the first colon divides: "1:2:3" gives "1" and "2:3", and the second end then fails the
    // digit check.
    const qsizetype colon = part.indexOf(u':');
    *from = colon < 0 ? part : part.left(colon);
    *to = colon < 0 ? part : part.mid(colon + 1);
}

bool IsYear(const QString& text)
{
    return text.size() == 4 && IsAllDigits(text);
}

// A report number of digits (empty: 0); beyond any stored number it stays
// at the largest.
qint64 NumberOf(const QString& digits)
{
    qint64 n = 0;
    for (QChar c : digits) {
        // Tested before multiplying: with n no larger than this bound, n * 10 + 9 still fits.
        if (n > std::numeric_limits<qint64>::max() / 10 - 10)
            return std::numeric_limits<qint64>::max();
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

QString Value(const Block& block, BbSumProgram::Keyword k, const QString& fallback)
{
    // A keyword written without a value is treated like one left out.
    const QString& v = block.values[size_t(k)];
    return v.isEmpty() ? fallback : v;
}

} // namespace

void CBbSumGenerator::AppendUnique(QStringList* list, const QStringList& entries)
{
    for (const QString& e : entries)
        if (!list->contains(e, Qt::CaseInsensitive))
            list->append(e);
}

bool CBbSumGenerator::Run(const QString& program, QStringList* list)
{
    QStringList found;
    QString error;
    const bool ok =
        BbSumProgram::Parse(program, [&](const Block& block) { return RunBlock(block, &found); }, &error);
    // An empty error with a false result comes from a failed block, whose message Fail has already
    // shown.
    if (!error.isEmpty())
        KvMessageBox(error, MsgIcon::Error);
    AppendUnique(list, found);
    return ok;
}

QStringList CBbSumGenerator::ExpandFolderList(const QString& value)
{
    const QString home = QFileInfo(m_context.yearFile).absolutePath();
    QStringList folders;
    for (QString part : Parts(value)) {
        part.replace(u'\\', u'/');
        // A lone "/" is kept, as cutting it would lose the root folder.
        if (part.size() > 1 && part.endsWith(u'/'))
            part.chop(1);
        // With the year file in /data/a, the value "../b" becomes /data/b.
        if (QDir::isRelativePath(part))
            part = QDir::cleanPath(QDir(home).filePath(part));
        // Overlapping values such as "a;a/b" would otherwise search the inner folder twice.
        for (const QString& folder : m_sources.FolderTree(part))
            if (!folders.contains(folder))
                folders << folder;
    }
    return folders;
}

QStringList CBbSumGenerator::Patterns(const QString& value) const
{
    // In a pattern "." stands for the open table's sub-number and "#XH" for its last level. With
    // sub-number 01/02, ".\%" becomes "01\02\%" and "#XH" becomes "02".
    QString sub = m_context.sSubNo;
    sub.replace(u'/', u'\\');
    const QString last = sub.mid(sub.lastIndexOf(u'\\') + 1);
    QStringList patterns;
    for (QString p : Parts(value)) {
        p.replace(u'/', u'\\');
        p.replace(u'.', sub);
        p.replace(QLatin1String("#XH"), last, Qt::CaseInsensitive);
        // A "." turns into nothing when the open table has no sub-number, and an empty pattern is
        // not queried.
        if (!p.isEmpty())
            patterns << p;
    }
    return patterns;
}

bool CBbSumGenerator::RunBlock(const Block& block, QStringList* list)
{
    using namespace BbSumProgram;
    const QString ext = Value(block, File, m_context.ext);
    // The default year is read from the end of the path: "2004.chd" is eight characters long, and
    // its first four are the year. This counts on a three-character extension.
    const QString years = Value(block, Years, m_context.yearFile.right(8).left(4));
    const QStringList folders =
        ExpandFolderList(Value(block, Folders, QFileInfo(m_context.yearFile).absolutePath()));
    const QStringList patterns = Patterns(Value(block, SubNumbers, m_context.sSubNo));
    for (const QString& folder : folders) {
        for (const QString& part : Parts(years)) {
            QString from, to;
            SplitRange(part, &from, &to);
            if (!IsYear(from) || !IsYear(to) || from.toInt() > to.toInt())
                return Fail(block.lines[Years], QStringLiteral("年度错误！"));
            for (int year = from.toInt(); year <= to.toInt(); ++year) {
                const QString path = m_sources.FindFile(folder, QStringLiteral("%1.%2").arg(year, 4, 10, QLatin1Char('0')).arg(ext));
                // A year without a file is passed over silently, so a range may have gaps.
                if (path.isEmpty())
                    continue;
                if (!m_sources.OpenYearFile(path)) {
                    KvMessageBox(QStringLiteral("打开数据库%1失败！").arg(path), MsgIcon::Information);
                    continue;
                }
                if (!RunYearFile(path, block, patterns, list))
                    return false;
            }
        }
    }
    return true;
}

bool CBbSumGenerator::RunYearFile(const QString& path, const Block& block, const QStringList& patterns,
                                  QStringList* list)
{
    using namespace BbSumProgram;
    const QString numbers = Value(block, Numbers, QString::number(m_context.nNo));
    for (const QString& part : Parts(numbers)) {
        QString from, to;
        SplitRange(part, &from, &to);
        if (!IsAllDigits(from) || !IsAllDigits(to) || NumberOf(from) > NumberOf(to))
            return Fail(block.lines[Numbers], QStringLiteral("母表号错误！"));
        // One query per pattern over the whole range; the rows then go out
        // report by report, each report's patterns in their order.
        std::map<qint64, QList<QStringList>> byNumber;
        for (qsizetype p = 0; p < patterns.size(); ++p) {
            for (const auto& [n, sub] : m_sources.SubTables(NumberOf(from), NumberOf(to), patterns.at(p))) {
                QList<QStringList>& perPattern = byNumber[n];
                // A number's first row creates an empty list, which needs a slot for each pattern
                // before perPattern[p] is used. With two patterns and a row from the second only,
                // the first slot stays empty.
                perPattern.resize(patterns.size());
                perPattern[p] << sub;
            }
        }
        // The map gives the numbers in ascending order. Sub-number 01\02 of report 5 in
        // /d/2004.chd goes out as "/d/2004.chd/5/01/02".
        for (const auto& [n, perPattern] : byNumber)
            for (const QStringList& subs : perPattern)
                for (QString sub : subs)
                    list->append(QStringLiteral("%1/%2/%3").arg(path).arg(n).arg(sub.replace(u'\\', u'/')));
    }
    return true;
}
