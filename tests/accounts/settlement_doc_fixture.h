#pragma once

#include "../core/login_fixture.h"

#include "accounts/ch_m_data_type.h"
#include "accounts/frd.h"
#include "accounts/kvon_doc_money.h"
#include "core/calendar/local_date.h"
#include "core/db/kv_dbset.h"
#include "form_doc_helpers.h"
#include "forms/form_kind_registry.h"
#include "forms/kv_doc_template.h"
#include "forms/kv_doc_template_list.h"
#include "forms/null_form_frame.h"
#include "log_lines.h"
#include "open_form_docs.h"
#include "qstring_printer.h"
#include "test_book.h"
#include "test_queries.h"

#include <QDate>
#include <QRegularExpression>

#include <initializer_list>
#include <utility>

// The program with the current-accounts module and the settlement bill form
// kind installed (documents open without windows), the year file 2026
// logged in as "101" on 15 March 2026. Parties: supplier 1 "甲厂", the
// supplier group 2 with supplier 2-1 "乙厂", customer 1 "丙店". Money
// account 0001 "现金". Operators 102 and 104 "出纳甲" exist. Log lines are collected.
class SettlementDocTest : public LoginTest, protected FormDocHelpers<CKvonDocMoney>
{
protected:
    void SetUp() override
    {
        LoginTest::SetUp();
        m_previousClock = SetKvToday([this] { return m_today; });
        CFormKindRegistry::OfModule(CChMDataType::kModuleId)
            .Install(CKvonDocMoney::kTemplateId, [] { return std::unique_ptr<CKvDoc>(new CKvonDocMoney); }, &m_frames);
        auto type = std::make_unique<CChMDataType>();
        module = type.get();
        module->Initialize();
        app.AddDataType(std::move(type));
        file = MakeYearFile(dir.file(QStringLiteral("甲")), 2026);
        ASSERT_TRUE(LoginAs(QStringLiteral("101")));
        m_template = module->FindTemplate(CKvonDocMoney::kTemplateId);
        ASSERT_NE(m_template, nullptr);
        TestBook(db)
            .Party(PartyType::Supplier, QStringLiteral("1"), QStringLiteral("甲厂"))
            .PartyGroup(PartyType::Supplier, QStringLiteral("2"), QStringLiteral("乙组"))
            .Party(PartyType::Supplier, QStringLiteral("2-1"), QStringLiteral("乙厂"))
            .Party(PartyType::Customer, QStringLiteral("1"), QStringLiteral("丙店"))
            .MoneyAccount(QStringLiteral("0001"), QStringLiteral("现金"))
            .Operator(QStringLiteral("104"), QStringLiteral("出纳甲"))
            .Operator(QStringLiteral("105"), QStringLiteral("出纳乙"));
    }
    void TearDown() override
    {
        CloseAllFormDocs();
        KvDocTemplates().Clear();
        CFormKindRegistry::OfModule(CChMDataType::kModuleId).UninstallAll();
        SetKvToday(m_previousClock);
        LoginTest::TearDown();
    }
    bool LoginAs(const QString& op)
    {
        const bool ok = OpenYearFileAs(file, op);
        db = app.GetEnv().GetDatabase();
        return ok;
    }

    void Exec(const QString& sql, const QVariantList& params = {}) { db->Execute(sql, params); }
    long Count(const QString& sql, const QVariantList& params = {}) { return DaoSelectLong(db, sql, params); }
    // The log lines of the current-accounts module.
    QStringList Logged() const { return m_log.lines.filter(QRegularExpression(QStringLiteral("^8\\d\\d:"))); }
    // The first column of a select's rows as texts.
    QStringList Rows(const QString& sql, const QVariantList& params = {}) { return TestQuery::Texts(db, sql, params); }

    // The generated line of a goods bill (kind 0 purchase, 1 sale) of the
    // data year or an earlier one.
    void PutGoodsBill(int kind, const char* number, const char* date, const char* party, double amount,
                      const char* year = "2026")
    {
        TestBook(db).DueLine(kind, QString::fromLatin1(number), QString::fromLatin1(date), QString::fromLatin1(party),
                             amount, QString::fromLatin1(year));
    }
    // A stored settlement bill with one line per (goods bill, amount).
    void PutSettlement(int kind, const char* number, const char* date, const char* party, const char* op,
                       std::initializer_list<std::pair<const char*, double>> lines, const char* tt = "")
    {
        QList<std::pair<QString, double>> payments;
        for (const auto& [gno, amount] : lines)
            payments.append({QString::fromLatin1(gno), amount});
        TestBook(db).Settlement(kind, QString::fromLatin1(number), QString::fromLatin1(date),
                                QString::fromLatin1(party), QString::fromLatin1(op), payments, QStringLiteral("0001"),
                                QString::fromLatin1(tt));
    }

    QDate m_today = QDate(2026, 3, 15);
    NullFrameFactory m_frames;
    CChMDataType* module = nullptr;
    QString file;
    CDaoDatabase* db = nullptr;
    LogLines m_log;
    std::function<QDate()> m_previousClock;
};
