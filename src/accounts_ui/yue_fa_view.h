#pragma once

#include "forms_ui/forth_view.h"

class CYueFaDoc;

// The view of the payables and receivables tables: moving down into a
// group and back, the level mode, dropping idle parties and refreshing
// from the context menu; the totals row in next-level mode only.
class CYueFaView : public CForthView
{
    Q_OBJECT
public:
    explicit CYueFaView(CYueFaDoc* doc, QWidget* parent = nullptr);

    void InitLayout() override;
    void FormatNoteField(CFormHeadNote& note) override;
    void BuildContextMenu(QMenu* menu) override;
    bool IsContextCommandEnabled(int command) override;
    bool DrawTextCell(QPainter* p, int row, int column, const QString& area) override;
    void DrawTotalsRow(QPainter* p) override;
    void DrawTotals(QPainter* p) override;
    void AddCommands(CKvCommandTable& table) override;

    void OnDrillDown();
    void OnBack();
    void OnRefresh();
    void OnNextLevel();
    void OnAllLevels();
    void OnToggleDropIdle();

private:
    CYueFaDoc* Doc() const;
    // A body cell with the code column shown.
    bool OnCodeRow() const;
    // The rows are new: layout, current row, scroll sizes, information box.
    void ShowRows(int row);
};
