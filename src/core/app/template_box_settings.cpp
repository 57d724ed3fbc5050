/*
 * Stores the template box's layout and its selected tab as two records of one settings group, told
 * apart by item number. The layout travels as text: Format writes three numbers and Parse reads
 * them back, tolerating short or damaged text. Values are checked against the window or the tab
 * count only when they are about to be used, by FittedTo and RestoredTabIndex.
 */
#include "core/app/template_box_settings.h"

#include "core/db/dao_database.h"
#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"

#include <QRegularExpression>

namespace {
constexpr long kLayoutItem = -1;
constexpr long kTabItem = -2;

// The leading decimal integer of a text, as "%d" reads it.
std::optional<int> LeadingInt(const QString& text)
{
    // Trailing characters are ignored, so "12px" gives 12, while "px12" gives nothing. Digits too
    // large for an int give 0, since toInt fails.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toInt();
}
} // namespace

QString KvBarLayout::Format() const
{
    return QStringLiteral("%1 %2 %3").arg(width).arg(height).arg(dockBarId);
}

KvBarLayout KvBarLayout::Parse(const QString& text)
{
    KvBarLayout l;
    static const QRegularExpression ws(QStringLiteral("\\s+"));
    const QStringList parts = text.split(ws, Qt::SkipEmptyParts);
    int* fields[3] = {&l.width, &l.height, &l.dockBarId};
    for (int i = 0; i < 3 && i < parts.size(); ++i) {
        const std::optional<int> v = LeadingInt(parts[i]);
        // Reading stops at the first bad part, and later ones are not tried: "300 x 59422" gives
        // width 300 but keeps height 150 and the left dock place.
        if (!v)
            break;
        *fields[i] = *v;
    }
    return l;
}

KvBarLayout KvBarLayout::FittedTo(int clientWidth, int clientHeight) const
{
    KvBarLayout l = *this;
    // For a client of 1200 by 600 the accepted width is 200 to 1000 and the height 100 to 500. One
    // side out of range resets both.
    const bool inside = width >= clientWidth / 6 && width <= clientWidth * 5 / 6 && height >= clientHeight / 6
                        && height <= clientHeight * 5 / 6;
    if (!inside) {
        l.width = 250;
        l.height = 150;
    }
    // The four docked ids have no bits outside Floating, so they pass unchanged.
    l.dockBarId &= KvDockBarId::Floating;
    return l;
}

namespace KvTemplateBoxSettings {

void SaveLayout(CDaoDatabase* settings, const KvBarLayout& layout)
{
    CSysCsTab row(settings);
    row.SetValues(SysCsGroup::TemplateBoxLayout, kLayoutItem, QString(), layout.Format());
    row.ReplaceRow(row);
}

std::optional<KvBarLayout> LoadLayout(CDaoDatabase* settings)
{
    CSysCsTab row;
    if (CSysCsTab(settings).SelectRow(SysCsGroup::TemplateBoxLayout, kLayoutItem, &row) != 1)
        return std::nullopt;
    return KvBarLayout::Parse(row.CsVal);
}

void SaveTabIndex(CDaoDatabase* settings, int index)
{
    CSysCsTab row(settings);
    row.SetValues(SysCsGroup::TemplateBoxLayout, kTabItem, QStringLiteral("初始模块标签索引"),
                  QString::number(index));
    row.ReplaceRow(row);
}

int RestoredTabIndex(CDaoDatabase* settings, int tabCount)
{
    CSysCsTab row;
    if (CSysCsTab(settings).SelectRow(SysCsGroup::TemplateBoxLayout, kTabItem, &row) != 1)
        return 0;
    const int index = LeadingInt(row.CsVal).value_or(0);
    // The number of tabs may differ from when the index was saved: with 3 tabs a stored 3 selects
    // tab 0.
    return index < 0 || index >= tabCount ? 0 : index;
}

} // namespace KvTemplateBoxSettings
