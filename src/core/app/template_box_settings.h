#pragma once

#include <QString>

#include <optional>

class CDaoDatabase;

// Ids of the dock places of a docking bar as the layout record stores them.
namespace KvDockBarId {
constexpr int Top = 0xE81B;      // 59419
constexpr int Left = 0xE81C;     // 59420
constexpr int Right = 0xE81D;    // 59421
constexpr int Bottom = 0xE81E;   // 59422
constexpr int Floating = 0xE81F; // 59423
} // namespace KvDockBarId

// Size and dock place of the template box, stored in the settings database
// (group 1201, item -1) as "width height dock-bar-id".
struct KvBarLayout
{
    int width = 250;
    int height = 150;
    int dockBarId = KvDockBarId::Left;

    QString Format() const;
    // Reads up to three integers; the ones missing keep the defaults.
    static KvBarLayout Parse(const QString& text);
    // The layout to apply in a main window of that client size: a size
    // outside the middle two thirds of the client falls back to 250 x 150;
    // the id keeps only the bits of the dock-bar ids.
    KvBarLayout FittedTo(int clientWidth, int clientHeight) const;
    bool operator==(const KvBarLayout&) const = default;
};

// The template box's records in the settings database.
namespace KvTemplateBoxSettings {
// Replaces the layout record.
void SaveLayout(CDaoDatabase* settings, const KvBarLayout& layout);
// The stored layout, or nothing when there is no record.
std::optional<KvBarLayout> LoadLayout(CDaoDatabase* settings);
// Replaces the record of the selected tab (captioned "初始模块标签索引").
void SaveTabIndex(CDaoDatabase* settings, int index);
// The tab to select at start: the stored index, 0 when there is none or it
// is negative or not below tabCount.
int RestoredTabIndex(CDaoDatabase* settings, int tabCount);
} // namespace KvTemplateBoxSettings
