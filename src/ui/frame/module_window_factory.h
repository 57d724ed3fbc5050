#pragma once

#include "core/app/kv_data_type.h"

#include <QHash>

#include <functional>

class QMenu;
class QWidget;

// The windows of one module: its window in the template-box tab and the
// popup the main menu shows as "设置(&S)" while no document is active.
// Either may be null (an empty page; no settings menu). A maker may give
// make instead of window: the template box then makes the window inside
// the tab's page the first time the tab is shown or the window is asked
// for, so a tab nobody looks at costs nothing at start.
struct KvModuleWindow
{
    QWidget* window = nullptr;
    QMenu* settingsMenu = nullptr;
    std::function<QWidget*(QWidget* page)> make;
};

// Where module windows come from. A module descriptor names no widgets; the
// widget library of a module registers the maker of its windows here, and
// the template box asks while it is created.
class CKvModuleWindowFactory
{
public:
    // Builds the module's windows inside parent (the template box's tabs);
    // false fails the creation of the template box.
    using Maker = std::function<bool(CKvDataType& type, QWidget* parent, KvModuleWindow& out)>;

    // The maker of one module; an empty one removes it.
    void SetMaker(ModuleId module, Maker maker);
    // The maker of every module without one of its own.
    void SetDefaultMaker(Maker maker);
    // Forgets every maker.
    void Clear();

    // Without a maker the module has no window and no menu, and succeeds.
    bool Create(CKvDataType& type, QWidget* parent, KvModuleWindow& out) const;

private:
    QHash<ModuleId, Maker> m_makers;
    Maker m_defaultMaker;
};

// The application's factory.
CKvModuleWindowFactory& KvModuleWindowFactory();
