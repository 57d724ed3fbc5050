#pragma once

#include "core/coded/kv_data.h"

// One node of the inventory catalogue: a row of CH, a class (ISGOODS "0")
// or an item ("1"), placed in the hierarchy by its code ("01", "01-2", ...).
// Selecting, inserting, renaming, deleting and pasting come from CKvData;
// the node names the tables that refer to item codes (bill lines and
// opening balances, prices, stock limits), puts classes before items in a
// list of children and sets the tax rate of a class's items.
//
// Elements of a CKvDataArray filled from CH are base copies: read them with
// the column indexes below, or copy them into a CChSubt.
class CChSubt : public CKvData
{
public:
    // Text columns, by index.
    static constexpr int kCode = 0;
    static constexpr int kName = 1;
    static constexpr int kIsGoods = 2;
    static constexpr int kFirstNote = 3;
    // Double columns, by index.
    static constexpr int kReferenceCost = 0;
    static constexpr int kTaxRate = 1;
    static constexpr int kNotes = 10;
    static constexpr int kMaxCodeLength = 14;

    CChSubt();
    explicit CChSubt(const QString& code);

    std::unique_ptr<CKvData> Clone() const override;
    void GetSchema(QString* table, QStringList* names) const override;
    void InitFields() override;
    // P3, GdPrice and GdNum: the rows of this code or a code below it.
    void GetReferenceTables(QList<CKvReference>* list) const override;
    void RenameReferences(CDaoDatabase* db, const CKvData& old) override;
    void GetColumnDescs(QList<CColumnDesc>* columns) const override;
    // Children: classes before items, each in the order of their own segment.
    QString BuildOrderBy(const SchemaInfo& info, int whereMode) const override;

    bool IsGoods() const { return Text(kIsGoods) == QLatin1String("1"); }
    double TaxRate() const { return Double(kTaxRate); }

    // Gives every node below this one (not the node itself) this node's tax
    // rate.
    void SetClassTaxRate(CDaoDatabase* db) const;
};
