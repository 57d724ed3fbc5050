#pragma once

#include "../../accounts_ui/accounts_ui_fixture.h"

#include "core/db/kv_dbset.h"
#include "inventory/catalogue/ch_data_type.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/kv_template_box.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

// The program on its year file of 2005 (see AccountsUiTest). Operator 104
// holds every right but those of the inventory settings ("0701" and
// "0706" ... "0708").
class InventorySettingsUiTest : public AccountsUiTest
{
protected:
    void SetUp() override
    {
        AccountsUiTest::SetUp();
        CDaoDatabase db;
        db.Open(m_login.file);
        TestYearFile(&db)
            .Operator(QStringLiteral("104"), QStringLiteral("开票"))
            .GrantAllBut(
                QStringLiteral("104"), QStringLiteral("102"),
                {QStringLiteral("0701"), QStringLiteral("0706"), QStringLiteral("0707"), QStringLiteral("0708")});
    }

    // Starts the program with the inventory tab chosen.
    CKvMainFrm* StartInventory(const QString& operatorNo)
    {
        CKvMainFrm* frame = Start(operatorNo);
        if (!frame)
            return nullptr;
        const auto& types = m_app->DataTypes();
        for (size_t i = 0; i < types.size(); ++i)
            if (types[i]->m_nModuleId == CChDataType::kModuleId)
                frame->TemplateBox()->SelectModule(int(i));
        frame->Commands().Refresh();
        return frame;
    }
    // The item of the settings menu that runs the command.
    static QAction* SettingsItem(CKvMainFrm& frame, int command)
    {
        for (QAction* a : frame.menuBar()->actions())
            if (a->menu() && a->text() == QStringLiteral("设置(&S)"))
                for (QAction* item : a->menu()->actions())
                    if (item->data().toInt() == command)
                        return item;
        return nullptr;
    }
    long Count(const QString& sql, const QVariantList& params = {}) { return DaoSelectLong(Db(), sql, params); }
};
