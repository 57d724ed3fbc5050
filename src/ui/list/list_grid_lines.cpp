#include "ui/list/list_grid_lines.h"

#include "ui/list/kv_list_ctrl.h"

#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace {

// Paints each cell as the style does (selected text in the highlighted-text
// colour), then its right and bottom lines.
class CGridLineDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(option.palette.color(QPalette::Midlight));
        const QRect r = option.rect;
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->restore();
    }
};

} // namespace

void KvShowGridLines(CKvListCtrl* list)
{
    QTreeView* view = list->DetailsView();
    view->setItemDelegate(new CGridLineDelegate(view));
}
