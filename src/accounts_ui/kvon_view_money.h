#pragma once

#include "forms_ui/forth_view.h"

class CDaoDatabase;
class CKvonDocMoney;

// The grid view of a settlement bill: which cells take typing, what a typed
// party, money account or goods bill means (the document does the work), the
// pickers, the serial numbers and the automatic generation of rows.
class CKvonViewMoney : public CForthView
{
    Q_OBJECT
public:
    explicit CKvonViewMoney(CKvonDocMoney* doc, QWidget* parent = nullptr);

    CKvonDocMoney* Doc() const;

    void InitLayout() override;
    void GetCellData(int row, int column, const QString& area, QString& text, QString& mask, int& limit,
                     int& limit2, bool entering) override;
    bool IsCellEditable(int row, int column, const QString& area) override;
    void OnCellChanged(const QString& text, int row, int column, const QString& area) override;
    void ShowCellInfo(int row, int column, const QString& area) override;
    void FormatNoteField(CFormHeadNote& note) override;
    ColorRef GetCellTextColor(int column, int row, const QString& area) override;
    void BuildContextMenu(QMenu* menu) override;
    bool IsContextCommandEnabled(int command) override;
    bool OnEnterKey() override;
    bool DrawTextCell(QPainter* p, int row, int column, const QString& area) override;
    void AddCommands(CKvCommandTable& table) override;

    // ---- Commands ---------------------------------------------------------------
    void FillSerialNumber(bool firstFree);
    void OnPartyCatalogue();
    void OnMoneyAccounts();
    void OnAutoGenerate();
    void OnPickKey();

    // The name of the note field at a head or foot position; empty for a
    // body cell.
    QString NoteName(int row, int column, const QString& area) const;
    QString CurrentNoteName() const { return NoteName(CurrentRow(), CurrentColumn(), CurrentArea()); }
    // The column id of a shown body column.
    int ColumnId(int column) const;

private:
    void Beep(bool beep);
    void ShowInfo(const QStringList& lines);
    void RedrawAll();
};
