#pragma once

#include "forms_ui/forth_view.h"

class CFrdBrowseDoc;

// The view of the catalogue browse documents: back (后退) and forward
// (前进) through the levels from the current row, the children or the
// whole subtree (下级同级, 所有下级), refresh; the names in the code cells
// while the name column is hidden.
class CFrdBrowseView : public CForthView
{
    Q_OBJECT
public:
    explicit CFrdBrowseView(CFrdBrowseDoc* doc, QWidget* parent = nullptr);

    void AddCommands(CKvCommandTable& table) override;
    void BuildContextMenu(QMenu* menu) override;
    bool IsContextCommandEnabled(int command) override;
    bool DrawTextCell(QPainter* p, int row, int column, const QString& area) override;

    void OnBack();
    void OnForward();
    void OnRefresh();
    void OnListingMode(int mode);

private:
    CFrdBrowseDoc* BrowseDoc() const;
    bool InBody() const;
    // The grid after the rows were reloaded, with that row current.
    void ShowRows(int row);
};
