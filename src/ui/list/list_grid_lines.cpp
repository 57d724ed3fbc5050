#include "ui/list/list_grid_lines.h"

#include "ui/list/kv_list_ctrl.h"

#include <QTreeView>

void KvShowGridLines(CKvListCtrl* list)
{
    list->DetailsView()->setStyleSheet(
        QStringLiteral("QTreeView::item { border-right: 1px solid palette(midlight);"
                       " border-bottom: 1px solid palette(midlight); }"));
}
