/*
 * Converts a consolidation program between its stored text, its settings and its blocks.
 * SplitSettings and JoinSettings take off and put back the prefix, StoredForm reduces a text to
 * what the sheet keeps, and Parse scans the bare program character by character, handing over each
 * block as it closes. The functions keep no state between calls, and Parse expects the prefix to
 * have been removed.
 */
#include "report/engine/bb_sum_program.h"

#include <QStringList>

namespace BbSumProgram {

namespace {

constexpr QChar kEsc = QChar(27);

// The order has to follow the Keyword enum, since Parse uses the position found here as the index
// into a block's values and lines.
const std::array<QString, KeywordCount> kKeywords = {QStringLiteral("文件"), QStringLiteral("账套位置"),
                                                     QStringLiteral("年度"), QStringLiteral("母表号"),
                                                     QStringLiteral("子表号")};
const QString kBegin = QStringLiteral("开始");
const QString kEnd = QStringLiteral("结束");

// Only these four characters are stripped; QString::trimmed would take other white space as well.
QString Stripped(const QString& text)
{
    qsizetype first = 0, last = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    while (first < last && blank(text[first]))
        ++first;
    while (last > first && blank(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

// A character that is no digit or lies above the limit gives the fallback: '9' with limit 6 and
// fallback 2 gives 2.
int Digit(QChar c, int limit, int fallback)
{
    const int d = c.unicode() - u'0';
    return d >= 0 && d <= limit ? d : fallback;
}

} // namespace

QString LineError(int line, const QString& what)
{
    return QStringLiteral("第%1行错误：\n\n%2").arg(line).arg(what);
}

QString SplitSettings(const QString& stored, Settings* settings)
{
    *settings = Settings();
    const qsizetype esc = stored.indexOf(kEsc);
    if (esc < 0)
        return stored;
    // Each digit falls back on its own: "914" before the ESC gives scale 0, 1 decimal and a
    // cleared target.
    if (esc == 3) {
        settings->nScale = Digit(stored[0], 6, 0);
        settings->nDecimals = Digit(stored[1], 6, 2);
        settings->bClearTarget = Digit(stored[2], 1, 1) != 0;
    }
    return stored.mid(esc + 1);
}

QString JoinSettings(const Settings& settings, const QString& program)
{
    // A program holding an ESC of its own keeps the prefix, or its first
    // ESC would be read as the prefix's.
    if (settings.IsDefault() && !program.contains(kEsc))
        return program;
    // Scale and decimals must each be a single digit, or the ESC would not be the fourth character
    // and SplitSettings would ignore the settings. The defaults are written as "021".
    return QStringLiteral("%1%2%3").arg(settings.nScale).arg(settings.nDecimals).arg(settings.bClearTarget ? 1 : 0)
           + kEsc + program;
}

QString DefaultProgram(const QString& ext)
{
    // The hints are comments to Parse, so only the file keyword carries a value; the generator
    // fills the others from the open report.
    return QStringLiteral("开始\r\n"
                          "  文件 %1 //在此输入要汇总的文件类型标识\r\n"
                          "  账套位置  //请在此处输入要汇总的账套位置\r\n"
                          "  年度    //请在此处输入要汇总的年份\r\n"
                          "  母表号  //请在此处输入要汇总的母表号\r\n"
                          "  子表号  //请在此处输入要汇总的子表号\r\n"
                          "结束")
        .arg(ext);
}

bool IsBlank(const QString& program)
{
    return Stripped(program).isEmpty();
}

QString StoredForm(const QString& program, const QString& ext)
{
    const QString stripped = Stripped(program);
    // An empty result brings the template back when the form is next opened. A program with a
    // settings prefix differs from the template and is kept whole.
    if (stripped.compare(Stripped(DefaultProgram(ext)), Qt::CaseInsensitive) == 0)
        return QString();
    return stripped;
}

bool Parse(const QString& program, const std::function<bool(const Block&)>& runBlock, QString* error)
{
    QString text = program;
    // CR LF is replaced before single CRs, or each such line end would count as two lines in the
    // error messages.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    text.replace(u'\t', u' ');

    enum class Comment { None, Block, Line };
    Comment comment = Comment::None;
    bool open = false;
    int current = -1;
    int line = 1;
    Block block;
    // A view into text, which must not change while the loop runs.
    const QStringView all(text);
    for (qsizetype i = 0; i < all.size();) {
        const QStringView rest = all.mid(i);
        const QChar c = all[i];
        // Anything but the closing mark falls through to the end of the loop, so lines inside a
        // comment are still counted.
        if (comment == Comment::Block) {
            if (rest.startsWith(QLatin1String("*/"))) {
                comment = Comment::None;
                i += 2;
                continue;
            }
        } else if (comment == Comment::Line) {
            if (c == u'\n')
                comment = Comment::None;
        } else if (rest.startsWith(QLatin1String("/*")) || rest.startsWith(QLatin1String("//"))) {
            comment = rest[1] == u'*' ? Comment::Block : Comment::Line;
            i += 2;
            continue;
        } else if (rest.startsWith(kBegin)) {
            if (open) {
                *error = LineError(line, QStringLiteral("“开始”无“”配对！"));
                return false;
            }
            open = true;
            // A new block starts empty and without a current keyword, so text before its first
            // keyword is an error.
            block = Block();
            current = -1;
            i += kBegin.size();
            continue;
        } else if (rest.startsWith(kEnd)) {
            if (!open) {
                *error = LineError(line, QStringLiteral("“结束”无“开始”配对！"));
                return false;
            }
            // The block is handled as soon as it closes, so an error further down does not take
            // back what earlier blocks produced.
            if (!runBlock(block))
                return false;
            open = false;
            i += kEnd.size();
            continue;
        } else {
            int keyword = -1;
            // Keywords are recognised at any position, even directly after other text, so a value
            // cannot contain one.
            for (int k = 0; k < KeywordCount && keyword < 0; ++k)
                if (rest.startsWith(kKeywords[size_t(k)]))
                    keyword = k;
            if (keyword >= 0) {
                current = keyword;
                // A repeated keyword moves the line number but continues its value: "2001;" and
                // later "2003" join to "2001;2003".
                block.lines[size_t(keyword)] = line;
                i += kKeywords[size_t(keyword)].size();
                continue;
            }
            if (c != u' ' && c != u'\n') {
                if (current < 0) {
                    *error = LineError(line, QStringLiteral("无先导词！"));
                    return false;
                }
                block.values[size_t(current)] += c;
            }
        }
        // The branches that continue skip only marks and keywords, none of which holds a line end,
        // so each line is counted once.
        if (c == u'\n')
            ++line;
        ++i;
    }
    return true;
}

} // namespace BbSumProgram
