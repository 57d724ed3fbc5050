/*
 * Registers a function that finds or builds a form module's settings menu as a named child of the
 * main window, and yields null without that window.
 */
#include "forms_ui/template_list/settings_menu_maker.h"

#include "forms/form_data_type.h"
#include "forms/form_services.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/main_window_ref.h"

#include <QMenu>

void InstallSettingsMenuMaker()
{
    FormServices::SetSettingsMenuMaker([](CFormDataType* type, const QList<int>& commands) -> QMenu* {
        auto* frame = qobject_cast<CKvMainFrm*>(KvMainWindow());
        if (!frame)
            return nullptr;
        const QString name = QStringLiteral("settingsMenu%1").arg(type->m_nModuleId);
        // A menu found by its name is returned as it was first filled; the commands passed are
        // then not used.
        auto* menu = frame->findChild<QMenu*>(name, Qt::FindDirectChildrenOnly);
        if (!menu) {
            menu = new QMenu(frame);
            menu->setObjectName(name);
            frame->Commands().FillMenu(menu, commands);
        }
        return menu;
    });
}
