#pragma once

#include <QString>
#include <QStringList>

class CKvonDocDj;
class CFormHeadNote;

// What typing into a goods bill means, apart from the widgets: the cells the
// clerk may type into, the look-ups of warehouse, item and party codes with
// their error marks, the recalculation of a line, the serial numbers, the
// hints of the information box and the stock quantity of an item. It reads
// and writes the document's rows, marks and note fields; the view only
// forwards and redraws.
class CGoodsBillEditor
{
public:
    explicit CGoodsBillEditor(CKvonDocDj& doc) : m_doc(doc) {}

    // ---- Cells ----------------------------------------------------------------
    bool IsShown(int id) const;
    QString Cell(int row, int id) const;
    void SetCell(int row, int id, const QString& text);
    // Sets the mark of a shown body cell ("1" wrong, "0" good).
    void MarkCell(int row, int id, bool wrong);
    bool IsCellMarked(int row, int id) const;
    // The name of a head (tail false) or foot note field.
    QString NoteName(int noteRow, int position, bool tail) const;
    // The party field's name: "供货方名称" on a purchase, else "收货方名称".
    QString PartyFieldName() const;
    static bool IsPartyField(const QString& name);
    // What the party field shows: the party's name, or while the code in
    // the field names no party, the code as typed (marked wrong).
    QString PartyFieldText(int noteRow, int position, bool tail) const;
    bool IsHeaderNoteCaption(const QString& name) const;

    // Whether a body cell may be typed into: never the item name, notes and
    // sale prices; on a requisition only up to the quantity.
    bool IsBodyCellEditable(int id) const;

    // ---- Changes ----------------------------------------------------------------
    // A body cell was left with a new text (it holds it already).
    void OnBodyCellChanged(int row, int id, const QString& text);
    void OnWarehouseChanged(int row, int id, const QString& text);
    void OnItemCodeChanged(int row, const QString& text);
    void RecalculateLine(int row, int id, const QString& text);
    // A note field was left with a new text: the party and the serial number.
    void OnNoteChanged(int noteRow, int position, bool tail, const QString& text);
    void OnPartyChanged(int noteRow, int position, bool tail, const QString& text);

    // ---- Hints ---------------------------------------------------------------------
    QStringList WarehouseInfo(const QString& code) const;
    QStringList ItemInfo(const QString& code) const;
    QStringList PartyInfo(const QString& code) const;
    // The unit-price hint of a sale or transfer line: the item and the
    // prices by kind, the billing kind marked "●". An empty unit-price cell
    // gets the billing kind's price. False when there is no hint.
    bool PriceInfo(int row, QStringList& lines);

    // ---- Commands ------------------------------------------------------------------
    // Gives the bill the first free serial number (mode 0) or the largest
    // plus one (mode 1). On a date in error: that message, nothing changed.
    QString FillSerialNumber(int mode);
    // The stock-quantity message of the row's item; empty when the row has
    // no item (or column 3 is hidden).
    QString StockQuantityMessage(int row) const;
    // The stock line of one warehouse column: "01库库存数量：12.5", or with an
    // empty warehouse the quantity over every warehouse without a prefix.
    QString StockLine(const QString& item, const QString& warehouse) const;
    // Enter keys: true when the code is good and the grid moves on.
    bool IsSinglePartyCode(const QString& code) const;
    bool IsSingleGoodsCode(const QString& code) const;
    bool IsWarehouse(const QString& code) const;

private:
    void QuestionBeep() const;
    int Type() const;

    CKvonDocDj& m_doc;
};
