#pragma once

#include "core/coded/kv_data.h"

// The type of a party, one character "0" to "3". It equals the business type
// of the goods bills and settlements that refer to the party, so a reference
// to a party is the pair of type and code.
namespace PartyType {
constexpr int Supplier = 0;       // 购货客户
constexpr int Customer = 1;       // 销货客户
constexpr int RetailPoint = 2;    // 零售点
constexpr int ConsumingUnit = 3;  // 存货领用单位
} // namespace PartyType

// A party or group as the balance tables list it.
struct PartyNode
{
    QString code;
    QString name;
};

// One row of the party catalogue FRD: a party or a group of parties. The
// key is (type, code): the four types form four separate trees, and the
// same code may stand once under each. The bills and settlements that refer
// to a party (P3, GdDir, MoneySheetDir, MoneySheet) carry its code in FNO
// and its type in YW; a change of code follows into them within the type.
class CFrd : public CKvData
{
public:
    // Text value positions (after the one long, the level).
    enum TextColumn { kType = 0, kCode, kName, kIsParty, kSpare, kFirstNote, kNoteCount = 10 };

    CFrd();
    CFrd(int type, const QString& code);

    std::unique_ptr<CKvData> Clone() const override;
    void GetSchema(QString* table, QStringList* names) const override;
    void InitFields() override;
    // P3, GdDir, MoneySheetDir and MoneySheet rows of this type whose FNO is
    // the code or below it.
    void GetReferenceTables(QList<CKvReference>* list) const override;
    void RenameReferences(CDaoDatabase* db, const CKvData& old) override;
    void GetColumnDescs(QList<CColumnDesc>* columns) const override;
    // Children: groups before parties, each in the numeric order of their
    // own segment.
    QString BuildOrderBy(const SchemaInfo& info, int whereMode) const override;

    // The children of this record (the top level for an empty code) by
    // their code and name only, in BuildOrderBy's order, sorted here.
    QList<PartyNode> LoadChildNodes(CDaoDatabase* db) const;

    // The party flag and name Select gives the record of a type and code,
    // read by one statement; false when there is no such record.
    static bool ReadFacts(int type, const QString& code, QString* isParty, QString* name, CDaoDatabase* db);

    int Type() const;
    void SetType(int type);
    // "1" a party, "0" a group.
    bool IsParty() const { return Text(kIsParty) == QLatin1String("1"); }
    void SetParty(bool party) { SetText(kIsParty, party ? QStringLiteral("1") : QStringLiteral("0")); }
    QString Note(int i) const { return Text(kFirstNote + i); }
    void SetNote(int i, const QString& text) { SetText(kFirstNote + i, text); }
};
