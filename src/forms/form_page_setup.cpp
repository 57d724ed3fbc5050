/*
 * Converts a page record between stored tenths of a millimetre and the millimetre values a dialog
 * edits, and applies the dialog's rules to them. FromPageSet fills m_values, Step and Check change
 * them, and ToPageSet writes them back, so that array is the state these steps share. It holds the
 * sheet in portrait whatever m_portrait says; the two conversions swap width and length for
 * landscape. Static helpers format and parse text, describe fonts and colours, and store the
 * record.
 */
#include "forms/form_page_setup.h"

#include "core/app/app_services.h"

#include <cmath>
#include <utility>

namespace {

// The framework's operation-log entry of a document's page settings.
constexpr int kFrameworkModule = 0;
constexpr int kPageSetupOperation = 16;

} // namespace

void CFormPageSetup::FromPageSet(const CPageSet& set)
{
    // PageCopies carries the orientation: zero is landscape, another value portrait. A landscape
    // record of 2970 by 2100 becomes width 210 and length 297.
    m_portrait = set.PageCopies != 0;
    double width = set.PageWidth * 0.1;
    double length = set.PageLength * 0.1;
    if (!m_portrait)
        std::swap(width, length);
    m_values[Width] = width;
    m_values[Length] = length;
    m_values[Row] = set.PageRow * 0.1;
    m_values[Top] = set.PageTop * 0.1;
    m_values[Bottom] = set.PageBottom * 0.1;
    m_values[Left] = set.PageLeft * 0.1;
    m_values[Right] = set.PageRight * 0.1;
}

void CFormPageSetup::ToPageSet(CPageSet& set) const
{
    auto tenths = [](double mm) { return qint32(mm * 10); };
    set.PageWidth = tenths(m_values[Width]);
    set.PageLength = tenths(m_values[Length]);
    set.PageRow = tenths(m_values[Row]);
    set.PageTop = tenths(m_values[Top]);
    set.PageBottom = tenths(m_values[Bottom]);
    set.PageLeft = tenths(m_values[Left]);
    set.PageRight = tenths(m_values[Right]);
    set.PageCopies = m_portrait ? 1 : 0;
    // Undoes the swap made by FromPageSet; without it a landscape record would come back with its
    // sides exchanged at the next read.
    if (!m_portrait)
        std::swap(set.PageWidth, set.PageLength);
}

QString CFormPageSetup::FormatValue(double value)
{
    return QString::asprintf("%.1f", value);
}

bool CFormPageSetup::ReadValue(const QString& text, double* value)
{
    if (text.isEmpty()) {
        *value = 0;
        return false;
    }
    for (QChar c : text) {
        // A minus sign is refused like a letter, so a value read with success is zero or more.
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('.')) {
            *value = -1;
            return false;
        }
    }
    // "1.2.3" holds only allowed characters; it reads as far as it is a number.
    const qsizetype first = text.indexOf(QLatin1Char('.'));
    // The text is cut before the second dot: in "1.2.3" that is index 3, which leaves "1.2".
    const qsizetype second = first < 0 ? -1 : text.indexOf(QLatin1Char('.'), first + 1);
    *value = (second < 0 ? text : text.left(second)).toDouble();
    return true;
}

int CFormPageSetup::Check(const QStringList& texts, QString* message)
{
    // Stores into m_values even when the text is refused. Fields after the first failing one are
    // not read and keep their former values.
    auto read = [&](Field f) { return ReadValue(texts.value(f), &m_values[f]); };
    auto fail = [&](Field f, const char* text) {
        *message = QString::fromUtf8(text);
        return int(f);
    };
    // These are references, so the margin checks below see the width and length that read has just
    // stored.
    const double& width = m_values[Width];
    const double& length = m_values[Length];
    if (!read(Width) || width < 10 || width > 999)
        return fail(Width, "无效的页面宽度，\r\r输入另一个数。");
    if (!read(Length) || length < 10 || length > 999)
        return fail(Length, "无效的页面长度，\r\r输入另一个数。");
    if (!read(Row) || std::fabs(m_values[Row]) < 0.0001 || std::fabs(m_values[Row]) > 999)
        return fail(Row, "打印行间距无效，\r\r输入另一个数。");
    if (!read(Top) || m_values[Top] >= length)
        return fail(Top, "无效的页头长度，\r\r输入另一个数。");
    // At least 10 mm must remain for the body: length 297 with top 20 accepts a bottom of 267 but
    // not 267.1.
    if (!read(Bottom) || length - (m_values[Bottom] + m_values[Top]) < 10)
        return fail(Bottom, "所给页面除去页头和页脚长度已没有打印区域，\r\r请重新调整页长、页头和页脚之间的长度。");
    if (!read(Left) || m_values[Left] > width)
        return fail(Left, "无效的页左边距，\r\r输入另一个数。");
    if (!read(Right) || m_values[Right] > width)
        return fail(Right, "无效的页右边距，\r\r输入另一个数。");
    // Both margins together must leave 50 mm, so width 210 allows a sum of 160. The focus goes to
    // the width because neither margin is wrong by itself.
    if (width - 50 < m_values[Left] + m_values[Right])
        return fail(Width, "所给页面除去左右边距外，已没有打印区域，\r\r请重新调整页宽、页左边距和页右边距之间的长度。");
    // Success cannot be 0, since that is the index of Width.
    return -1;
}

bool CFormPageSetup::Step(Field field, bool up)
{
    const double& w = m_values[Width];
    const double& l = m_values[Length];
    const double horizontal = w - m_values[Left] - m_values[Right];
    const double vertical = l - m_values[Top] - m_values[Bottom] - m_values[Row];
    // Repeated steps of 0.1 leave rounding residue (0.3 less three steps is about -3e-17), so zero
    // is tested with a tolerance; an exact test would allow a further step down.
    const bool notZero = std::fabs(m_values[field]) >= 0.00001;
    bool allowed = false;
    switch (field) {
    case Width:
        // Growing the sheet has a fixed bound, while shrinking it depends on the room between the
        // margins. The room is measured before the step.
        allowed = up ? w <= 9999 : horizontal >= 0;
        break;
    case Length:
        allowed = up ? l <= 9999 : vertical >= 0;
        break;
    case Row:
    case Top:
    case Bottom:
        allowed = up ? vertical >= 0 : notZero;
        break;
    case Left:
    case Right:
        allowed = up ? horizontal >= 0 : notZero;
        break;
    default:
        return false;
    }
    if (allowed)
        m_values[field] += up ? 0.1 : -0.1;
    return allowed;
}

QString CFormPageSetup::ColorName(ColorRef color)
{
    struct Named
    {
        ColorRef color;
        const char* name;
    };
    static const Named names[] = {
        {KvRgb(0, 0, 0), "黑色"},        {KvRgb(128, 0, 0), "深红色"},   {KvRgb(255, 0, 0), "红色"},
        {KvRgb(0, 128, 0), "绿色"},      {KvRgb(128, 128, 0), "橄榄色"}, {KvRgb(0, 255, 0), "浅绿色"},
        {KvRgb(255, 255, 0), "黄色"},    {KvRgb(0, 0, 128), "藏青色"},   {KvRgb(128, 0, 128), "紫色"},
        {KvRgb(0, 128, 128), "深青色"},  {KvRgb(128, 128, 128), "灰色"}, {KvRgb(192, 192, 192), "银色"},
        {KvRgb(0, 0, 255), "蓝色"},      {KvRgb(255, 0, 255), "紫红色"}, {KvRgb(0, 255, 255), "浅青色"},
        {KvRgb(255, 255, 255), "白色"},
    };
    // The top byte is masked off, so a colour that differs from a table entry only there still
    // gets its name.
    for (const Named& n : names)
        if (n.color == (color & 0x00FFFFFF))
            return QString::fromUtf8(n.name);
    return QStringLiteral("自定义色");
}

QString CFormPageSetup::FontStyle(const LogFont& font)
{
    // Weight 400 is the regular weight; another weight, even a lighter one, is shown as bold.
    if (font.lfItalic)
        return font.lfWeight == 400 ? QStringLiteral("斜体") : QStringLiteral("粗斜");
    return font.lfWeight == 400 ? QStringLiteral("常规") : QStringLiteral("粗体");
}

QStringList CFormPageSetup::RegionRow(const CPageSet& set, int region)
{
    static const char* const regions[] = {"标题", "页头", "正文", "页脚"};
    // The colours and the region names must stay in the order of CPageSet::Fonts, because one
    // index selects from all three.
    const ColorRef colors[] = {set.TopicColor, set.HeadColor, set.TextColor, set.TailColor};
    if (region < 0 || region >= CPageSet::FontCount)
        return {};
    const LogFont& f = set.Fonts[region];
    auto mark = [](quint8 on) { return on ? QStringLiteral("√") : QStringLiteral("×"); };
    // The height is shown without its sign, as a logical font may give a character height as a
    // negative number.
    return {QString::fromUtf8(regions[region]), f.lfFaceName, FontStyle(f), QString::number(std::abs(f.lfHeight)),
            mark(f.lfStrikeOut), mark(f.lfUnderline), ColorName(colors[region])};
}

void CFormPageSetup::SaveSettings(CDaoDatabase* db, int nFlag, const CPageSet& set, const QString& formName,
                                  bool ofDocument)
{
    // Saving comes first, so an exception from Save leaves no log entry for a change that was not
    // stored.
    set.Save(db, nFlag, set.FieldMode);
    if (ofDocument)
        AppServices::WriteLog(kFrameworkModule, kPageSetupOperation,
                              QStringLiteral("设置了“") + formName + QStringLiteral("”的页面属性"));
}
