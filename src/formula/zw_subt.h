#pragma once

#include "core/coded/kv_data.h"

// A subject of the linked accounting book's catalogue: accounting subjects
// in the table Subt, or projects in the table XM, which has the same columns.
// The book is an SQLite file read through the coded-record base.
class CZwSubt : public CKvData
{
public:
    // Projects (XM) until SetSubjects(true).
    CZwSubt();

    std::unique_ptr<CKvData> Clone() const override { return std::make_unique<CZwSubt>(*this); }

    // Nonzero: the subjects (Subt); zero: the projects (XM).
    bool IsSubjects() const { return Extra(0) != 0; }
    void SetSubjects(bool subjects) { SetExtra(0, subjects ? 1 : 0); }

    // Text columns by position.
    enum TextColumn { KNO = 0, NA, OP, FZ, FZN, DL, K0, K1, DW };

    void GetSchema(QString* table, QStringList* names) const override;
    void InitFields() override;
    void GetColumnDescs(QList<CColumnDesc>* columns) const override;
    // The book's vouchers (P0 or PX) and Wbt, subjects of the catalogue that
    // are in use (OP not '0'), for Subt also PM and AST, and every module's
    // columns that hold subject codes.
    void GetReferenceTables(QList<CKvReference>* list) const override;
    // Moves those references from old's code to this record's code; for Subt
    // also PzMakerKno.ZWNO, PM.KNO and AST.KNO, MO and ZO.
    void RenameReferences(CDaoDatabase* db, const CKvData& old) override;
    // A subject with descendants keeps FZ "0" when it is set to "1" while it
    // was not "0".
    void AdjustBeforeSave(CDaoDatabase* db, CKvData* newRecord, CKvData* oldRecord) override;

private:
    QString Table() const;
    // Tables and columns of the modules that hold subject codes.
    static void ModuleReferences(QStringList* tables, QStringList* columns);
};
