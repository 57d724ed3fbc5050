#pragma once

#include <QString>

#include <array>

class CDaoDatabase;

// The accounting options of a year file (SysCsTab group 1 items 0 ... 9,
// "1" yes, "0" no), its billing price kind (group 1 item 10) and the
// linked accounting book: the book program's file of the same year, found
// by the pattern of group 0 item 0 beside the year file.
//
// Readers construct one, call Load (or LoadAndCheck when they need the
// book) on the year file and ask IsOn.
class CAccountingMethod
{
public:
    enum Option {
        CostAfterWarehouse = 0,     // costing waits until the keeper confirmed every bill of the month
        SalesAtListPrice = 1,       // 采用顺价销售: the column layout of sale bills
        CostIncludesTax = 2,        // purchase-side lines and payables
        SalesIncludeTax = 3,        // sale-side lines and receivables
        InputTaxPerBill = 4,
        OutputTaxPerBill = 5,
        PayablesIncludeTax = 6,     // stored only
        ReceivablesIncludeTax = 7,  // stored only
        StockWatchOnBills = 8,      // stored only
        CostPerWarehouse = 9,       // issue costs per warehouse and item
    };
    static constexpr int kOptionCount = 10;

    // The pattern a new year file holds, and what an empty one stands for.
    static QString DefaultBookPattern();

    // The defaults: options 1 ... 7 on, 0, 8 and 9 off, no price kind, the
    // default pattern.
    CAccountingMethod();

    bool IsOn(Option option) const { return m_aOptions[option] != 0; }
    void SetOption(Option option, bool on) { m_aOptions[option] = on ? 1 : 0; }
    // The billing price kind: a sale-price kind, -1 for none.
    int BillPriceKind() const { return m_nBillPriceKind; }
    // The pattern before a search; after it the found book's full path, or
    // empty when none was found.
    QString BookPath() const { return m_sBookPath; }
    void SetBookPath(const QString& path) { m_sBookPath = path; }

    // Reads the options, the price kind and the pattern of the year file,
    // then Complete.
    void Load(CDaoDatabase* db);
    // Missing options take their defaults; a price kind that is not one of
    // the file's sale-price kinds becomes -1; an empty pattern the default
    // one; then FindLinkedBook.
    void Complete(CDaoDatabase* db);
    // Load, then Complete once more (an unusable stored pattern falls back
    // to the default one); true when a book was found.
    bool LoadAndCheck(CDaoDatabase* db);
    // Looks the book path up as a pattern beside db's file: the first file
    // matching it (extension compared without case) whose title is the
    // file's year is the only candidate, and it is the book when it opens
    // read-only as a database holding the tables Subt and CerDir. The book
    // path becomes its full path, or empty when there is none.
    bool FindLinkedBook(CDaoDatabase* db);

    // Replaces options 0 ... 9 of the year file (empty captions) in one
    // transaction; the price kind and the pattern are not touched.
    void StoreOptions(CDaoDatabase* db) const;

private:
    QString m_sBookPath;
    std::array<int, kOptionCount> m_aOptions;
    int m_nBillPriceKind = -1;
};
