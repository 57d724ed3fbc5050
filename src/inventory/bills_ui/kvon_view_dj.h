#pragma once

#include "forms_ui/forth_view.h"
#include "inventory/bills/goods_bill_editor.h"

#include <QStringList>

#include <functional>

class CKvonDocDj;

// The grid view of a goods bill: which cells take typing, what a typed
// code, serial number or number means (through CGoodsBillEditor), the hints
// of the information box, the marked cells in blue and a totals row with
// the bill amount in capital figures; and its commands: serial numbers,
// pickers, the stock quantity of an item and the links to the item and
// account-current ledgers.
class CKvonViewDj : public CForthView
{
    Q_OBJECT
public:
    explicit CKvonViewDj(CKvonDocDj* doc, QWidget* parent = nullptr);

    CKvonDocDj* Bill() const { return m_pBill; }
    CGoodsBillEditor& Editor() { return m_editor; }

    // The ledger links open a form of another module: (module id, form
    // kind, form number, query strings). The default opens it through the
    // module's descriptor; tests install a stub. Returns the previous one.
    using FormOpener = std::function<void(int module, int templateId, int form, const QStringList& strings)>;
    static FormOpener SetFormOpener(FormOpener opener);

    // ---- Grid ----------------------------------------------------------------
    void InitLayout() override;
    void GetCellData(int row, int column, const QString& area, QString& text, QString& mask, int& limit,
                     int& limit2, bool entering) override;
    bool IsCellEditable(int row, int column, const QString& area) override;
    void OnCellChanged(const QString& text, int row, int column, const QString& area) override;
    void ShowCellInfo(int row, int column, const QString& area) override;
    void OnLeaveCell(int row, int column, const QString& area) override;
    void FormatNoteField(CFormHeadNote& note) override;
    ColorRef GetCellTextColor(int column, int row, const QString& area) override;
    bool DrawTextCell(QPainter* p, int row, int column, const QString& area) override;
    void DrawTotalsCaption(QPainter* p) override;
    void DrawTotalsLines(QPainter* p) override;
    void DrawTotalsValues(const QStringList& totals, QPainter* p) override;
    void AddCommands(CKvCommandTable& table) override;
    void BuildContextMenu(QMenu* menu) override;
    bool IsContextCommandEnabled(int command) override;
    bool OnEnterKey() override;

    // The bill amount: the sum of the amount column.
    double BillAmount() const;
    // The text beside "合计": the bill amount in capital figures.
    QString CapitalAmountText() const;

    // ---- Commands --------------------------------------------------------------
    void FillSerialNumber(int mode);
    void OnFindFirstFreeNumber();
    void OnPickKey();
    void OnWarehouseList();
    void OnCatalogue();
    void OnPartyCatalogue();
    void OnStockQuantity();
    void OnQueryItemLedger();
    void OnQueryAccountLedger();

    // The current cell's column id (body) or field name (head and foot).
    int CurrentColumnId() const;
    QString CurrentFieldName() const;
    bool IsBodyCell() const { return Cursor().area == QStringLiteral("TEXT"); }

private:
    int ColumnId(int shownPosition) const;
    bool IsNoteArea(const QString& area) const;
    // Writes the hint lines into the information box while it is shown.
    void ShowInfoLines(const QStringList& lines);
    bool IsInfoBoxShown() const;
    // The command's own rule and its right.
    bool IsCommandOpen(int command);
    // After a picker or a command changed the current cell: its change is
    // reported, the hint shown and the cell made current again.
    void CommitPicked(const QString& text);

    CKvonDocDj* m_pBill;
    CGoodsBillEditor m_editor;
};
