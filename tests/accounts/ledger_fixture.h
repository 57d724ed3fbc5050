#pragma once

#include "../core/login_fixture.h"

#include "accounts/ch_m_data_type.h"
#include "core/db/kv_dbset.h"
#include "forms/form_kind_registry.h"
#include "forms/kv_doc.h"
#include "forms/kv_doc_template.h"
#include "forms/kv_doc_template_list.h"
#include "forms/null_form_frame.h"
#include "qstring_printer.h"
#include "test_book.h"

#include <QStringList>

#include <functional>
#include <memory>

// The program with the current-accounts module and its ledger form kinds
// installed (documents open without windows) on a new year file 2026,
// logged in as the administrator "101". Settlement rows are stored
// directly, the way the goods bills and the settlement bills store them.
class LedgerTest : public LoginTest
{
protected:
    using Factory = std::function<std::unique_ptr<CKvDoc>()>;

    // Installs the document class of each ledger kind before the module
    // registers them.
    virtual void InstallKinds() = 0;
    void SetUp() override
    {
        LoginTest::SetUp();
        InstallKinds();
        auto type = std::make_unique<CChMDataType>();
        module = type.get();
        module->Initialize();
        app.AddDataType(std::move(type));
        file = MakeYearFile(dir.file(QStringLiteral("甲")), 2026);
        ASSERT_TRUE(OpenYearFileAs(file, QStringLiteral("101")));
        db = app.GetEnv().GetDatabase();
    }
    void TearDown() override
    {
        KvDocTemplates().Clear();
        CFormKindRegistry::OfModule(CChMDataType::kModuleId).UninstallAll();
        LoginTest::TearDown();
    }

    void Install(int templateId, Factory factory)
    {
        CFormKindRegistry::OfModule(CChMDataType::kModuleId).Install(templateId, std::move(factory), &frames);
    }

    // A party (isParty) or group of a type.
    void Party(int type, const char* code, const char* name, bool isParty = true)
    {
        TestBook book(db);
        if (isParty)
            book.Party(type, QString::fromLatin1(code), QString::fromUtf8(name));
        else
            book.PartyGroup(type, QString::fromLatin1(code), QString::fromUtf8(name));
    }
    void Account(const char* code, const char* name)
    {
        TestBook(db).MoneyAccount(QString::fromLatin1(code), QString::fromUtf8(name));
    }
    // One MoneySheet row: a generated line of a goods bill (empty serial
    // number and account) or a settlement line: type, date, number, party,
    // account, the goods bill's year and number, direction, amount and the
    // voucher's month and number.
    using Row = TestSettlementRow;
    void Line(const Row& r) { TestBook(db).SettlementRow(r); }

    CFormEntry Entry(int templateId, int form = 0) const
    {
        for (const CFormEntry& e : module->FindTemplate(templateId)->m_aEntries)
            if (e.nForm == form)
                return e;
        return CFormEntry();
    }
    // Opened from the template box: the query is asked.
    CKvDoc* Open(int templateId) { return module->FindTemplate(templateId)->OpenForm(Entry(templateId), 1, false, false); }
    // Opened with query strings (saved ones, or a link from another form).
    CKvDoc* OpenWith(int templateId, const QStringList& strings)
    {
        return module->FindTemplate(templateId)->OpenFormWithParams(Entry(templateId), strings, false);
    }

    // The texts of the shown columns of the ids, joined by "|", per row.
    static QStringList Cells(const CKvDoc* doc, std::initializer_list<int> ids)
    {
        QStringList out;
        for (const QStringList& row : doc->Rows()) {
            QStringList cells;
            for (int id : ids) {
                const int p = doc->GetShownColumnIndex(id);
                cells << (p < 0 ? QStringLiteral("-") : row.value(p));
            }
            out << cells.join(u'|');
        }
        return out;
    }

    NullFrameFactory frames;
    CChMDataType* module = nullptr;
    QString file;
    CDaoDatabase* db = nullptr;
};
