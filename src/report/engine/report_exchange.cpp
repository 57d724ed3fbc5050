#include "report/engine/report_exchange.h"

#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/archive/kv_mdb_bak.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/param/sys_cs_tab.h"
#include "core/text/number_text.h"
#include "forms/form_services.h"
#include "report/engine/kvar_data.h"
#include "report/engine/report_ui_services.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

namespace {

const QString kDatabaseName = QStringLiteral("BbDataMDB.bbdata");

QString NodeText(int nNo, const QString& sSubNo)
{
    return sSubNo.isEmpty() ? QString::number(nNo) : QString::number(nNo) + u'\\' + sSubNo;
}

// Whether row is the report of target or a sub-table above it.
bool IsAncestor(const CBbCatalogEntry& row, const CBbCatalogEntry& target)
{
    if (row.nNo != target.nNo)
        return false;
    return row.sSubNo.isEmpty() || target.sSubNo.startsWith(row.sSubNo + u'\\');
}

bool SameNode(const CBbCatalogEntry& a, const CBbCatalogEntry& b)
{
    return a.nNo == b.nNo && a.sSubNo == b.sSubNo;
}

QString Joined(const QStringList& nodes)
{
    return nodes.isEmpty() ? QStringLiteral("无") : nodes.join(QStringLiteral("、"));
}

} // namespace

CBbExchange::CBbExchange(Mode mode, CDaoDatabase* yearDb) : m_mode(mode), m_pYearDb(yearDb) {}

CBbExchange::~CBbExchange()
{
    DeleteExchangeDatabase();
}

QString CBbExchange::InitialUnit()
{
    CSysCsTab row;
    if (CDaoDatabase* settings = FormServices::SettingsDatabase();
        settings && CSysCsTab().SelectRow(kSettingsGroup, kUnitItem, &row, settings) == 1)
        return row.CsVal;
    return KvApp() ? KvApp()->GetEnv().GetUnitName() : QString();
}

QString CBbExchange::ProposedPath() const
{
    if (!path.isEmpty())
        return path;
    CSysCsTab row;
    if (CDaoDatabase* settings = FormServices::SettingsDatabase();
        settings && CSysCsTab().SelectRow(kSettingsGroup, m_mode, &row, settings) == 1 && !row.CsVal.isEmpty())
        return row.CsVal;
    QString name = unit;
    static const QString kNotInNames = QStringLiteral("/\\:*?\"<>|");
    name.removeIf([](QChar c) { return c.unicode() < 0x20 || kNotInNames.contains(c); });
    return QDir::home().filePath(name + QStringLiteral("报表数据.") + kExtension);
}

void CBbExchange::RememberPath() const
{
    if (CDaoDatabase* settings = FormServices::SettingsDatabase()) {
        CSysCsTab row;
        row.SetValues(kSettingsGroup, m_mode, QStringLiteral("报表数据文件"), path);
        CSysCsTab().ReplaceRow(row, settings);
    }
}

int CBbExchange::AddReport(int nNo, const QString& sSubNo)
{
    const QString key = NodeText(nNo, sSubNo);
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i).source == key)
            return i;
    CBbCatalogEntry node, mother;
    if (!node.Load(nNo, sSubNo, m_pYearDb))
        return -1;
    if (!sSubNo.isEmpty() && !mother.Load(nNo, QString(), m_pYearDb))
        return -1;
    rows.append({node.srptNo, key, sSubNo.isEmpty() ? node.sNa : mother.sNa});
    return int(rows.size() - 1);
}

bool CBbExchange::IsValidTargetText(const QString& text)
{
    for (QChar c : text)
        if (!(c.isDigit() && c.unicode() < 0x80) && c != u'\\')
            return false;
    return IsClassCodeText(text, -1, u'\\');
}

bool CBbExchange::IsValidTarget(const QString& source, const QString& target) const
{
    if (target.isEmpty() || !IsValidTargetText(target))
        return false;
    int sourceNo = -1, targetNo = -1;
    QString sourceSub, targetSub;
    CBbCatalogEntry::ParsePath(source, &sourceNo, &sourceSub);
    CBbCatalogEntry::ParsePath(target, &targetNo, &targetSub);
    if (sourceNo < 0 || targetNo < 0 || sourceSub.isEmpty() != targetSub.isEmpty())
        return false;
    if (targetSub.isEmpty())
        return true;
    CBbCatalogEntry report;
    return report.Load(targetNo, QString(), m_pYearDb);
}

bool CBbExchange::BuildLoadPlan(CBbCatalogEntryArray* sources, CBbCatalogEntryArray* targets,
                                CBbCatalogEntryArray* preview) const
{
    CBbCatalogEntryArray catalogue;
    CBbCatalogEntry().Query(CBbCatalogFilter(), &catalogue, m_pYearDb);
    sources->clear();
    targets->clear();
    for (const Row& row : rows) {
        if (!IsValidTarget(row.source, row.target))
            continue;
        CBbCatalogEntry source, target;
        CBbCatalogEntry::ParsePath(row.source, &source.nNo, &source.sSubNo);
        CBbCatalogEntry::ParsePath(row.target, &target.nNo, &target.sSubNo);
        if (target.sSubNo.isEmpty()) {
            target.sNa = row.name;
        } else {
            CBbCatalogEntry existing;
            target.sNa = existing.FindInList(target.nNo, target.sSubNo, catalogue) >= 0 ? existing.sNa : unit;
        }
        sources->append(source);
        targets->append(target);
    }
    // The levels above a sub-table that neither exist nor are loaded become
    // catalogue rows of their own.
    for (int i = 0; i < targets->size(); ++i) {
        const CBbCatalogEntry target = targets->at(i);
        QString level = target.sSubNo;
        for (qsizetype cut = level.lastIndexOf(u'\\'); cut > 0; cut = level.lastIndexOf(u'\\')) {
            level = level.left(cut);
            CBbCatalogEntry existing, planned;
            const bool inCatalogue = existing.FindInList(target.nNo, level, catalogue) >= 0;
            const int at = planned.FindInList(target.nNo, level, *targets);
            if (!inCatalogue && at < 0) {
                targets->append(CBbCatalogEntry(target.nNo, level, target.sNa, QStringLiteral("?")));
                sources->append(CBbCatalogEntry());
            } else if (inCatalogue && at >= 0) {
                (*targets)[at].sNa = existing.sNa;
                (*targets)[at].srptNo = existing.srptNo;
            }
        }
    }
    preview->clear();
    for (const CBbCatalogEntry& row : catalogue) {
        bool ancestor = false, replaced = false;
        for (const CBbCatalogEntry& target : *targets) {
            ancestor = ancestor || IsAncestor(row, target);
            replaced = replaced || SameNode(row, target);
        }
        if (ancestor && !replaced)
            preview->append(row);
    }
    preview->append(*targets);
    return !targets->isEmpty();
}

QList<ReportTree::Node> CBbExchange::PreviewNodes() const
{
    CBbCatalogEntryArray sources, targets, preview;
    BuildLoadPlan(&sources, &targets, &preview);
    std::function<QList<ReportTree::Node>(int, const QString&)> children = [&](int nNo, const QString& parent) {
        QList<ReportTree::Node> out;
        for (const CBbCatalogEntry& row : preview) {
            if (row.nNo != nNo || row.sSubNo.isEmpty())
                continue;
            const qsizetype cut = row.sSubNo.lastIndexOf(u'\\');
            if ((cut < 0 ? QString() : row.sSubNo.left(cut)) != parent)
                continue;
            out.append({nNo, row.sSubNo, QStringLiteral("(%1)%2").arg(row.sSubNo.mid(cut + 1), row.sNa),
                        children(nNo, row.sSubNo)});
        }
        return out;
    };
    QList<ReportTree::Node> reports;
    for (const CBbCatalogEntry& row : preview)
        if (row.sSubNo.isEmpty())
            reports.append({row.nNo, QString(), QStringLiteral("(%1)%2").arg(row.nNo).arg(row.sNa),
                            children(row.nNo, QString())});
    return reports;
}

bool CBbExchange::CreateExchangeDatabase()
{
    DeleteExchangeDatabase();
    m_folder = std::make_unique<QTemporaryDir>();
    const QString file = m_folder->isValid() ? m_folder->filePath(kDatabaseName) : kDatabaseName;
    try {
        if (!m_folder->isValid())
            throw CDaoException(QString());
        m_exchange = std::make_unique<CDaoDatabase>();
        m_exchange->Create(file);
        // A scratch file of this run: nothing in it has to survive a crash.
        m_exchange->Execute(QStringLiteral("PRAGMA synchronous = OFF"));
        if (KvApp())
            KvApp()->CreateYearFileTables(m_exchange.get());
        return true;
    } catch (const CDaoException&) {
        DeleteExchangeDatabase();
        KvMessageBox(QStringLiteral("建立临时数据库“%1”失败！").arg(QDir::toNativeSeparators(file)), MsgIcon::Error);
        return false;
    }
}

void CBbExchange::DeleteExchangeDatabase()
{
    if (m_exchange)
        m_exchange->Close();
    m_exchange.reset();
    if (m_folder && m_folder->isValid() && !m_folder->remove())
        KvMessageBox(QStringLiteral("删除临时数据库“%1”失败！")
                         .arg(QDir::toNativeSeparators(m_folder->filePath(kDatabaseName))),
                     MsgIcon::Error);
    m_folder.reset();
}

QString CBbExchange::ExchangeDatabasePath() const
{
    return m_exchange && m_folder ? m_folder->filePath(kDatabaseName) : QString();
}

bool CBbExchange::IsFileOpen() const
{
    return m_exchange && m_exchange->IsOpen();
}

void CBbExchange::CopyReportsOut()
{
    {
        // The year file takes over the edited submission numbers.
        CDaoTransaction changes(m_pYearDb, true);
        for (const Row& row : rows) {
            int nNo = -1;
            QString sub;
            CBbCatalogEntry::ParsePath(row.source, &nNo, &sub);
            CBbCatalogEntry node;
            if (!row.source.isEmpty() && node.Load(nNo, sub, m_pYearDb) && node.srptNo != row.target) {
                CBbCatalogEntry changed = node;
                changed.srptNo = row.target;
                changed.ApplyChange(node, m_pYearDb);
            }
        }
        changes.Commit();
    }
    CDaoTransaction all(m_exchange.get());
    for (const Row& row : rows) {
        if (row.source.isEmpty())
            continue;
        int nNo = -1;
        QString sub;
        CBbCatalogEntry::ParsePath(row.source, &nNo, &sub);
        CKvarData sheet;
        if (sub.isEmpty()) {
            if (!sheet.LoadFromDatabase(nNo, QString(), false, m_pYearDb))
                continue;
            sheet.srptNo = row.target;
            CDaoTransaction tr(m_exchange.get());
            if (!sheet.SaveAllToDatabase(nNo, QString(), false, m_exchange.get()))
                continue;
            m_exchange->Execute(QStringLiteral("UPDATE bbInfo7 SET srptNo = ? WHERE nNo = ? AND sSubNo = ''"),
                                {row.target, nNo});
            tr.Commit();
        } else {
            CBbCatalogEntry mother;
            mother.Load(nNo, QString(), m_pYearDb);
            if (!sheet.LoadFromDatabase(nNo, sub, true, m_pYearDb))
                continue;
            sheet.sTitle = mother.sNa;
            sheet.srptNo = row.target;
            CDaoTransaction tr(m_exchange.get());
            sheet.SaveSubTable(nNo, sub, true, m_exchange.get());
            tr.Commit();
        }
    }
    CSysCsTab unitRow;
    unitRow.SetValues(kSettingsGroup, kUnitItem, QStringLiteral("上报表单位名称"), unit);
    CSysCsTab().ReplaceRow(unitRow, m_exchange.get());
    all.Commit();
}

bool CBbExchange::ExportTo(const QString& file)
{
    if (rows.isEmpty()) {
        KvMessageBox(QStringLiteral("未选择源报表！"), MsgIcon::Error);
        return false;
    }
    bool written = false;
    {
        CReportWait wait;
        if (CreateExchangeDatabase()) {
            try {
                CopyReportsOut();
                written = CKvMDBBak(m_exchange.get()).SaveArchive(file);
            } catch (const CDaoException& e) {
                ReportUi().ShowWait(false);
                KvMessageBox(e.message(), MsgIcon::Error);
            }
        }
        DeleteExchangeDatabase();
    }
    if (written)
        KvMessageBox(QStringLiteral("已成功地将报表卸出到文件：\n\t%1！").arg(QDir::toNativeSeparators(file)),
                     MsgIcon::Information);
    if (CDaoDatabase* settings = FormServices::SettingsDatabase()) {
        CSysCsTab row;
        row.SetValues(kSettingsGroup, kUnitItem, QStringLiteral("上报表单位名称"), unit);
        CSysCsTab().ReplaceRow(row, settings);
    }
    return written;
}

void CBbExchange::FillFromExchange()
{
    rows.clear();
    CBbCatalogEntryArray nodes;
    CBbCatalogEntry().Query(CBbCatalogFilter(), &nodes, m_exchange.get());
    for (const CBbCatalogEntry& node : nodes)
        rows.append({node.srptNo, NodeText(node.nNo, node.sSubNo), node.sNa});
}

bool CBbExchange::OpenFile(const QString& file)
{
    bool opened = false;
    {
        CReportWait wait;
        if (CreateExchangeDatabase()) {
            try {
                CKvMDBBak archive(m_exchange.get());
                if (archive.LoadArchive(file, CKvMDBBak::RestoreUnchecked) && m_exchange->IsOpen()) {
                    FillFromExchange();
                    CSysCsTab row;
                    if (CSysCsTab().SelectRow(kSettingsGroup, kUnitItem, &row, m_exchange.get()) == 1)
                        unit = row.CsVal;
                    opened = true;
                }
            } catch (const CDaoException& e) {
                ReportUi().ShowWait(false);
                KvMessageBox(e.message(), MsgIcon::Error);
            }
        }
        if (!opened) {
            DeleteExchangeDatabase();
            rows.clear();
        }
    }
    if (opened)
        KvMessageBox(QStringLiteral("已成功打开报表数据文件：\n\t%1，\n请选择要载入的报表！")
                         .arg(QDir::toNativeSeparators(file)),
                     MsgIcon::Information);
    return opened;
}

bool CBbExchange::LoadTarget(const CBbCatalogEntry& source, const CBbCatalogEntry& target)
{
    CKvarData sheet;
    QString error;
    CDaoTransaction tr(m_pYearDb, true);
    if (target.sSubNo.isEmpty()) {
        if (!sheet.LoadFromDatabase(source.nNo, QString(), false, m_exchange.get()))
            return false;
        sheet.sNa = sheet.sTitle = target.sNa;
        sheet.srptNo.clear();
        if (!sheet.SaveAllToDatabase(target.nNo, QString(), false, m_pYearDb, &error))
            throw CDaoException(error);
        // A replaced report's catalogue row would keep its submission number.
        m_pYearDb->Execute(QStringLiteral("UPDATE bbInfo7 SET srptNo = '' WHERE nNo = ? AND sSubNo = ''"),
                           {target.nNo});
    } else if (source.sSubNo.isEmpty()) {
        // A missing level: its catalogue row only.
        sheet.sTitle = target.sNa;
        sheet.SaveCatalogRow(target.nNo, target.sSubNo, m_pYearDb);
    } else {
        if (!sheet.LoadFromDatabase(target.nNo, QString(), true, m_pYearDb))
            return false;
        // Values outside the target's rows and columns are left behind.
        sheet.LoadSubTable(source.nNo, source.sSubNo, true, m_exchange.get());
        sheet.sTitle = target.sNa;
        sheet.srptNo.clear();
        sheet.SaveSubTable(target.nNo, target.sSubNo, true, m_pYearDb);
    }
    tr.Commit();
    return true;
}

bool CBbExchange::LoadReports()
{
    CBbCatalogEntryArray sources, targets, preview;
    if (!BuildLoadPlan(&sources, &targets, &preview)) {
        KvMessageBox(QStringLiteral("没有可载入的报表！"), MsgIcon::Error);
        return false;
    }
    // The modify password of each target report, asked once, before
    // anything is written.
    QHash<int, bool> allowed;
    for (const CBbCatalogEntry& target : targets) {
        if (allowed.contains(target.nNo))
            continue;
        CKvarData header;
        bool pass = true;
        try {
            if (header.LoadInfo(target.nNo, m_pYearDb) && !header.sWritePsd.isEmpty())
                pass = ReportUi().CheckPassword(header.sNa, header.sWritePsd);
        } catch (const CDaoException&) {
            pass = false; // a header no sheet can have is not replaced
        }
        allowed.insert(target.nNo, pass);
    }
    QStringList written;
    QString failure;
    {
        CReportWait wait;
        try {
            // Each target is a transaction of its own inside the load's: a
            // failed one is rolled back alone, the ones before it stay.
            CDaoTransaction load(m_pYearDb, true);
            for (int i = 0; i < targets.size() && failure.isEmpty(); ++i) {
                const CBbCatalogEntry& target = targets.at(i);
                if (!allowed.value(target.nNo))
                    continue;
                try {
                    if (LoadTarget(sources.at(i), target))
                        written << NodeText(target.nNo, target.sSubNo);
                } catch (const CDaoException& e) {
                    failure = QStringLiteral("载入报表“%1”失败：%2").arg(NodeText(target.nNo, target.sSubNo), e.message());
                }
            }
            load.Commit();
        } catch (const CDaoException& e) {
            written.clear();
            failure = e.message();
        }
    }
    if (!failure.isEmpty()) {
        KvMessageBox(failure + QStringLiteral("\n已载入的报表：") + Joined(written), MsgIcon::Error);
        return false;
    }
    KvMessageBox(QStringLiteral("数据载入完毕！"), MsgIcon::Information);
    return true;
}
