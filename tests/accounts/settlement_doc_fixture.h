#pragma once

#include "../core/login_fixture.h"

#include "accounts/ch_m_data_type.h"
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
        Exec(QStringLiteral("Insert Into OPR (OPNO, NA) Values ('104', '出纳甲')"));
        Exec(QStringLiteral("Insert Into OPR (OPNO, NA) Values ('105', '出纳乙')"));
        const char* const parties[][4] = {
            {"0", "1", "甲厂", "1"}, {"0", "2", "乙组", "0"}, {"0", "2-1", "乙厂", "1"}, {"1", "1", "丙店", "1"}};
        for (const auto& p : parties)
            Exec(QStringLiteral("Insert Into FRD (YW, KNO, NA, ISGOODS, CLAS) Values (?, ?, ?, ?, 1)"),
                 {QString::fromLatin1(p[0]), QString::fromLatin1(p[1]), QString::fromUtf8(p[2]),
                  QString::fromLatin1(p[3])});
        Exec(QStringLiteral("Insert Into MONEYDIR (KNO, NA, MNO) Values ('0001', '现金', '')"));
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
        ui.accountSet = [this, op](const KvLoginRequest&, KvLoginChoice& c) {
            c.file = file;
            c.operatorNo = op;
            c.rootFolder = dir.path();
            c.loginMode = 0;
            return true;
        };
        const bool ok = app.OpenDataFile(QString());
        db = app.GetEnv().GetDatabase();
        return ok;
    }

    void Exec(const QString& sql, const QVariantList& params = {}) { db->Execute(sql, params); }
    long Count(const QString& sql, const QVariantList& params = {}) { return DaoSelectLong(db, sql, params); }
    // The rows of a select, columns joined by "|".
    // The log lines of the current-accounts module.
    QStringList Logged() const { return m_log.lines.filter(QRegularExpression(QStringLiteral("^8\\d\\d:"))); }
    QStringList Rows(const QString& sql, const QVariantList& params = {})
    {
        KV_Dbset rs(0, 0, 1, db);
        rs.SetNames({}, {}, {QStringLiteral("Expr1000")});
        rs.Open(sql, params);
        QStringList out;
        for (; !rs.IsEOF(); rs.MoveNext())
            out << rs.m_sValues[0];
        return out;
    }

    // The generated line of a goods bill (kind 0 purchase, 1 sale) of the
    // data year or an earlier one.
    void PutGoodsBill(int kind, const char* number, const char* date, const char* party, double amount,
                      const char* year = "2026")
    {
        CSettlementHeader h;
        h.m_sYw = QString::number(kind);
        h.m_sJt = QString::fromLatin1(date);
        h.m_sJtt = h.m_sJt.mid(4, 2);
        h.m_sFNo = QString::fromLatin1(party);
        h.m_sOp2 = QStringLiteral("101");
        CSettlementLine l;
        l.m_sPy = QString::fromLatin1(year);
        l.m_sPtt = h.m_sJtt;
        l.m_sPt = h.m_sJt;
        l.m_sGNo = QString::fromLatin1(number);
        l.m_nF = kind == 0 ? -1 : 1;
        l.m_dMy = amount;
        CSettlementLine::Insert(h, l, db);
    }
    // A stored settlement bill with one line per (goods bill, amount).
    void PutSettlement(int kind, const char* number, const char* date, const char* party, const char* op,
                       std::initializer_list<std::pair<const char*, double>> lines, const char* tt = "")
    {
        CSettlementHeader h;
        h.m_sYw = QString::number(kind);
        h.m_sJt = QString::fromLatin1(date);
        h.m_sJtt = h.m_sJt.mid(4, 2);
        h.m_sJNo = QString::fromLatin1(number);
        h.m_sFNo = QString::fromLatin1(party);
        h.m_sOp2 = QString::fromLatin1(op);
        h.m_sTt = QString::fromLatin1(tt);
        ASSERT_TRUE(h.Insert(db));
        for (const auto& [gno, amount] : lines) {
            CSettlementLine l;
            l.m_sKNo = QStringLiteral("0001");
            l.m_sPy = QStringLiteral("2026");
            l.m_sGNo = QString::fromLatin1(gno);
            CSettlementHeader billHeader;
            CSettlementLine bill;
            if (CSettlementLine::ReadOfGoodsBill(kind, l.m_sPy, l.m_sGNo, billHeader, bill, db) > 0) {
                l.m_sPtt = bill.m_sPtt;
                l.m_sPt = bill.m_sPt;
            }
            l.m_nF = kind == 0 ? 1 : -1;
            l.m_dMy = amount;
            CSettlementLine::Insert(h, l, db);
        }
    }

    QDate m_today = QDate(2026, 3, 15);
    NullFrameFactory m_frames;
    CChMDataType* module = nullptr;
    QString file;
    CDaoDatabase* db = nullptr;
    LogLines m_log;
    std::function<QDate()> m_previousClock;
};
