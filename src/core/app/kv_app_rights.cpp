#include "core/app/kv_app.h"

void CKvApp::GetRightsList(QStringList& codes, QStringList& names)
{
    for (const auto& t : DataTypes()) {
        QStringList shared, sharedNames;
        t->GetSharedRights(shared, sharedNames);
        for (int i = 0; i < shared.size(); ++i) {
            if (!codes.contains(shared[i])) {
                codes << shared[i];
                names << sharedNames.value(i);
            }
        }
    }
    for (const auto& t : DataTypes()) {
        QStringList items, itemNames;
        t->GetRights(items, itemNames);
        const QString prefix = QStringLiteral("%1").arg(t->m_nModuleId, 2, 10, QLatin1Char('0'));
        for (int i = 0; i < items.size(); ++i) {
            const QString code = prefix + items[i];
            if (!codes.contains(code)) {
                codes << code;
                names << itemNames.value(i);
            }
        }
    }
}
