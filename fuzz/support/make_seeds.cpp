// Writes the seeds that the program makes itself into fuzz/corpus (files
// named "program-..."): a backup archive of a new year file in every load
// mode, an unloaded form structure, the interface data the program exports,
// a small year file, the formula variables it starts with, the clipboard
// text of a copied warehouse, a report in its files and in a year file, the
// record of a carry of rows into its sub-table files, the report exchange
// file and interface data of a report, and consolidation programs and
// sources.
// Run it again when a format changes:
//
//   build/fuzz/kv_fuzz_make_seeds fuzz/corpus
#include "fuzz_report.h"
#include "fuzz_support.h"
#include "fuzz_year_file.h"

#include "admin/admin_ui_services.h"
#include "admin/interface_data.h"
#include "core/app/app_services.h"
#include "core/archive/kv_mdb_bak.h"
#include "core/db/dao_database.h"
#include "core/db/dao_statement.h"
#include "core/pageset/page_set.h"
#include "core/schema/framework_tables.h"
#include "core/text/gbk.h"
#include "forms/form_data_type.h"
#include "forms/form_kind_registry.h"
#include "forms/form_list_ops.h"
#include "forms/form_template.h"
#include "forms/kv_doc.h"
#include "formula/formula_var_set.h"
#include "inventory/catalogue/ch_data_type.h"
#include "report/engine/bb_sum_program.h"
#include "report/engine/report_exchange.h"
#include "report/engine/report_interchange.h"
#include "report/engine/report_tables.h"
#include "report/engine/sub_table_carry.h"
#include "ui/list/clip_items_text.h"

#include <QDir>

#include <cstdio>

namespace {

// The corpus folder as an absolute path, set in main before the first seed is written.
QString g_out;
// Points at the sink in main, which outlives every seed function; failure messages quote its last
// text.
CFuzzSink* g_sink = nullptr;
// The goods bills' form kind.
constexpr int kGoodsBillKind = 150;

// Stores one seed as target folder, then "program-" and the name: "archive" with "backup-mode0"
// becomes archive/program-backup-mode0. The folder is made when it does not exist, and an existing
// seed of that name is replaced, so repeated runs keep the same set of names.
void Write(const QString& target, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(g_out + u'/' + target);
    const QString path = g_out + u'/' + target + QStringLiteral("/program-") + name;
    if (!KvFuzz::WriteFile(path, bytes))
        KvFuzz::Fail(QStringLiteral("cannot write ") + path);
    std::printf("%s (%lld bytes)\n", qPrintable(path), static_cast<long long>(bytes.size()));
}

// Stands in for the user interface while the export runs: the log switch is off, there is no log
// database, and the window, login and exit requests do nothing. The log writer set in the
// constructor discards its messages and captures nothing, so it does not depend on the life of
// this object.
class SeedHost final : public IAdminUiServices
{
public:
    SeedHost()
    {
        AppServices::SetLogWriter([](int, int, const QString&) {});
    }
    bool IsLogSwitchOn() override { return false; }
    CDaoDatabase* GetLogDatabase() override { return nullptr; }
    void CreateLogTables(CDaoDatabase*) override {}
    QString BrowseFolder(const QString&) override { return QString(); }
    void ShowWaitPopup(bool) override {}
    void Login() override {}
    void ExitProgram(int) override {}
};

void ArchiveSeeds(CFuzzYearFile& year)
{
    const QString path = KvFuzz::FreshFolder(QStringLiteral("seed-archive")) + QStringLiteral("/2026.bak");
    if (!CKvMDBBak(year.Db()).SaveArchive(path))
        KvFuzz::Fail(QStringLiteral("no archive"));
    const QByteArray archive = KvFuzz::ReadFile(path);
    // The mode goes in front as one raw byte, not as a digit: mode 2 gives the byte 0x02 followed
    // by the archive. The four seeds differ in that byte alone; the form structure below takes the
    // next value, 4.
    for (int mode = 0; mode < 4; ++mode)
        Write(QStringLiteral("archive"), QStringLiteral("backup-mode%1").arg(mode), char(mode) + archive);

    // A form structure unloaded by the inventory module's form list: the
    // first purchase bill form with a layout of three columns.
    auto* forms = dynamic_cast<CFormDataType*>(year.App().FindDataType(CChDataType::kModuleId));
    CFormTemplate layout;
    layout.nFlag = kGoodsBillKind;
    layout.SetStoredName(QStringLiteral("进货单"));
    layout.nTopNum = 1;
    const char* specs[] = {"名称/STRING NOT/LEFT/00/0/", "数量/NUMBER/RIGHT/10/0/", "金额/NUMBER/RIGHT/12/0/#c2*1.5"};
    for (int i = 0; i < 3; ++i) {
        CFormColumn c;
        c.Set(101 + i, 1010, 0, 2, QString::fromUtf8(specs[i]));
        layout.m_aColumns.append(c);
    }
    // The layout has to be in the year file before the unload, because Unload is given the index
    // of a form found by kind and number, not this object.
    CFormListOps::WriteForm(year.Db(), layout, CPageSet(), 0, 1);
    const QString unloaded = KvFuzz::FreshFolder(QStringLiteral("seed-forms")) + QStringLiteral("/forms.chdtempl");
    if (!forms || !CFormListOps(forms).Unload({forms->GetFormIndex(kGoodsBillKind, 0)}, unloaded))
        KvFuzz::Fail(QStringLiteral("no form structure: ") + g_sink->Last());
    Write(QStringLiteral("archive"), QStringLiteral("form-structure"), char(4) + KvFuzz::ReadFile(unloaded));
}

void InterfaceSeeds(CFuzzYearFile& year)
{
    const QString folder = KvFuzz::FreshFolder(QStringLiteral("seed-interface"));
    SeedHost host;
    // Declared after the host, so it is destroyed before it and the installation never refers to a
    // host that is gone.
    KvScopedUiServices<IAdminUiServices> installed(host);
    if (!CInterfaceData(year.App()).Export(folder))
        KvFuzz::Fail(QStringLiteral("no export"));
    Write(QStringLiteral("interface_import"), QStringLiteral("Format.int"),
          char(0) + KvFuzz::ReadFile(folder + u'/' + CInterfaceData::GetInterfaceFileName()));
}

void YearFileSeed()
{
    // The framework's tables and first rows only, in small pages.
    CKvApp bare;
    const QString path = KvFuzz::FreshFolder(QStringLiteral("seed-year")) + QStringLiteral("/2026.chd");
    {
        // The block ends the database object's life before the file is read below, so the seed is
        // taken from a closed file.
        CDaoDatabase db;
        db.Create(path);
        CDaoTransaction tr(&db);
        bare.CreateYearFileTables(&db);
        bare.InsertInitialRows(&db, 2026);
        tr.Commit();
        db.Execute(QStringLiteral("PRAGMA page_size = 512"));
        db.Execute(QStringLiteral("VACUUM"));
    }
    Write(QStringLiteral("year_file"), QStringLiteral("2026.chd"), KvFuzz::ReadFile(path));
}

void FormulaSeeds()
{
    CFormulaVarSet defaults;
    defaults.SetDefaults();
    // Each variable's expression goes to both formula targets with the same leading zero byte. The
    // names count from 1, so index 0 becomes "variable-1".
    for (int n = 0; n < defaults.m_vars.GetSize(); ++n) {
        const QByteArray text = defaults.m_vars[n].m_sExpression.toUtf8();
        Write(QStringLiteral("formula"), QStringLiteral("variable-%1").arg(n + 1), char(0) + text);
        Write(QStringLiteral("formula_fetch"), QStringLiteral("variable-%1").arg(n + 1), char(0) + text);
    }
}

void ListSeeds()
{
    // The two seeds name the same item, "01", and differ in the flag, false for the copy and true
    // for the cut, and in the database text.
    Write(QStringLiteral("list_paste"), QStringLiteral("copy-from-2025"),
          ClipItemsText::Build(false, QStringLiteral("%DB2%"), {QStringLiteral("01")}).toUtf8());
    Write(QStringLiteral("list_paste"), QStringLiteral("cut-here"),
          ClipItemsText::Build(true, QStringLiteral("%DB%"), {QStringLiteral("01")}).toUtf8());
}

// The record of a carry that a killed save left, as the program writes it
// for the files of the carry target.
void CarrySeed()
{
    const QStringList paths = KvFuzz::MakeCarryFiles(KvFuzz::FreshFolder(QStringLiteral("seed-carry")));
    if (paths.size() != 5)
        KvFuzz::Fail(QStringLiteral("no carry files: ") + g_sink->Last());
    CSubTableCarry carry(paths.first(), KvFuzz::CarryChanges(), 2, 4);
    QString error;
    // Takes the second to fourth of the five paths. The first belongs to the carry itself, given
    // to its constructor and to the record; the fifth is not prepared here. Each file's old bytes
    // are read once and handed to both calls, so the carried content and the prepared step start
    // from the same state.
    for (const QString& path : paths.mid(1, 3)) {
        const QByteArray old = KvFuzz::ReadFile(path);
        int code = 0;
        const std::optional<QByteArray> carried = carry.Carried(path, old, &code);
        if (!carried || !carry.Prepare(path, old, *carried, &error))
            KvFuzz::Fail(QStringLiteral("no carry of ") + path + u' ' + error);
    }
    // Comes after all three files are prepared, and leaves the record that is read next.
    if (!carry.MarkPending(KvFuzz::ReadFile(paths.first()), &error))
        KvFuzz::Fail(QStringLiteral("no carry record: ") + error);
    Write(QStringLiteral("report_carry"), QStringLiteral("record"),
          KvFuzz::ReadFile(CSubTableCarry::RecordPath(paths.first())));
    // The carry is given up, not completed. This has to stay after the record is read, since the
    // record belongs to a carry that is still pending.
    carry.Abandon();
}

void ReportSeeds()
{
    const QString folder = KvFuzz::FreshFolder(QStringLiteral("seed-report"));
    CKvarData sheet = KvFuzz::SampleReport();
    const QString report = folder + QStringLiteral("/1.JVQ"), cells = folder + QStringLiteral("/1.BSJ");
    if (!sheet.WriteFile(report) || !sheet.WriteFile(cells))
        KvFuzz::Fail(QStringLiteral("no report file: ") + g_sink->Last());
    // The first byte selects how the target reads the rest. The report's bytes serve twice, behind
    // 0 and behind 2, while the sub-table has its own file behind 1.
    Write(QStringLiteral("report_file"), QStringLiteral("report"), char(0) + KvFuzz::ReadFile(report));
    Write(QStringLiteral("report_file"), QStringLiteral("sub-table"), char(1) + KvFuzz::ReadFile(cells));
    Write(QStringLiteral("report_file"), QStringLiteral("passwords"), char(2) + KvFuzz::ReadFile(report));

    CarrySeed();

    // The report and its sub-table "1" as the year file keeps them, one row
    // a line in the target's form, for each way of reading them.
    CDaoDatabase db;
    db.Create(folder + QStringLiteral("/2026.chd"));
    // The framework's and the report's tables must both exist before the sheet is saved into them.
    for (const DaoTableDef& def : FrameworkTables::All())
        db.CreateTable(def);
    ReportTables::CreateReportTables(&db);
    // Added after the two files were written, so this text reaches the database and the seeds
    // taken from it, but not the report files.
    sheet.arText[2] += QStringLiteral("\x01子表值");
    QString error;
    if (!sheet.SaveAllToDatabase(1, QStringLiteral("1"), false, &db, &error))
        KvFuzz::Fail(QStringLiteral("no report saved: ") + error);
    QList<DaoTableDef> tables = ReportTables::All();
    tables.append(FrameworkTables::KvVar());
    QByteArray rows;
    // A row becomes the table's position in the list as one raw byte, then its columns joined by
    // tabs, then a line feed: a row a, b, c of the second table gives 0x01, "a", tab, "b", tab,
    // "c" and the line end. The order of the list is therefore part of the seed's format, with the
    // framework's table last.
    for (int t = 0; t < tables.size(); ++t) {
        CDaoStatement st(&db, QStringLiteral("SELECT * FROM ") + tables[t].name);
        while (st.Step()) {
            rows += char(t);
            for (int c = 0; c < tables[t].fields.size(); ++c)
                rows += (c ? "\t" : "") + st.ColumnText(c).toUtf8();
            rows += '\n';
        }
    }
    for (int mode = 0; mode < 4; ++mode)
        Write(QStringLiteral("report_db"), QStringLiteral("report-mode%1").arg(mode), char(mode) + rows);

    // The same report and its values as consolidation sources.
    Write(QStringLiteral("bb_sum_source"), QStringLiteral("report"), char(0) + KvFuzz::ReadFile(report));
    Write(QStringLiteral("bb_sum_source"), QStringLiteral("sub-table"), char(1) + KvFuzz::ReadFile(cells));
    // One byte of value 2, the count being the first argument. The rows are appended as three
    // tab-separated columns a line; with no rows the seed would be this byte alone.
    QByteArray values(1, char(2));
    CDaoStatement st(&db, QStringLiteral("SELECT nx, ny, sValue FROM bbInfo6"));
    while (st.Step())
        values +=
            st.ColumnText(0).toUtf8() + '\t' + st.ColumnText(1).toUtf8() + '\t' + st.ColumnText(2).toUtf8() + '\n';
    Write(QStringLiteral("bb_sum_source"), QStringLiteral("values"), values);
}

// Report 1 of the seeds' year file with its sub-tables "1" and "1\2",
// values in some cells: sent as a report exchange file and as interface
// data.
void ReportExchangeSeeds(CFuzzYearFile& year)
{
    CKvarData sheet = KvFuzz::SampleReport();
    const QString sep(QChar(0x01));
    sheet.arText[4] += sep + QStringLiteral("1250.5");
    // Replaces the whole text, where the line above appends to one. Three separators in front
    // leave the parts before the text empty.
    sheet.arText[5] = sep + sep + sep + QStringLiteral("合计");
    QString error;
    for (const char* sub : {"1", "1\\2"})
        if (!sheet.SaveAllToDatabase(1, QString::fromLatin1(sub), false, year.Db(), &error))
            KvFuzz::Fail(QStringLiteral("no report saved: ") + error);

    const QString folder = KvFuzz::FreshFolder(QStringLiteral("seed-exchange"));
    const QString file = folder + QStringLiteral("/总部报表数据.bbdata");
    CBbExchange exchange(CBbExchange::Export, year.Db());
    exchange.unit = QStringLiteral("总部");
    exchange.AddReport(1, QString());
    exchange.AddReport(1, QStringLiteral("1"));
    exchange.AddReport(1, QStringLiteral("1\\2"));
    // Set after the reports are added, because the first row must exist by then. It changes the
    // first report only; the two sub-tables keep the target they were added with.
    exchange.rows[0].target = QStringLiteral("3");
    if (!exchange.ExportTo(file))
        KvFuzz::Fail(QStringLiteral("no exchange file: ") + g_sink->Last());
    const QByteArray bytes = KvFuzz::ReadFile(file);
    Write(QStringLiteral("report_exchange"), QStringLiteral("as-sent"), char(0) + bytes);
    Write(QStringLiteral("report_exchange"), QStringLiteral("own-numbers"), char(1) + bytes);
    // The first byte is 2 | 4, which is 6: value 2 with the bit 4 set as well. The exchange file's
    // bytes are the same in all three seeds.
    Write(QStringLiteral("report_exchange"), QStringLiteral("into-report-1-password-given"), char(2 | 4) + bytes);

    const QString data = KvFuzz::FreshFolder(QStringLiteral("seed-interchange"));
    if (!ReportInterchange::Export(year.Db(), 2026, data, &error))
        KvFuzz::Fail(QStringLiteral("no interface data: ") + error);
    // Two parts, each closed by a zero byte: the description text, encoded in GBK, and the
    // exported file as it stands. The first zero byte shows where the description ends.
    Write(QStringLiteral("report_interchange"), QStringLiteral("report-1"),
          Gbk::Encode(ReportInterchange::DescriptionText(year.Db())) + '\0'
              + KvFuzz::ReadFile(data + QStringLiteral("/报表1.txt")) + '\0');
}

void ConsolidationSeeds()
{
    const QString ext = QStringLiteral("chd");
    Write(QStringLiteral("bb_sum"), QStringLiteral("default"), BbSumProgram::DefaultProgram(ext).toUtf8());
    Write(QStringLiteral("bb_sum"), QStringLiteral("sample"), KvFuzz::SampleReport().sSumProgram.toUtf8());
    BbSumProgram::Settings settings;
    settings.nScale = 3;
    settings.nDecimals = 0;
    settings.bClearTarget = false;
    // Covers two layouts of the same language: a block with one keyword a line, holding lists and
    // ranges, and a second block written on a single line behind a comment.
    const QString program = QStringLiteral("开始\r\n  文件 chd\r\n  账套位置 .;分部\r\n  年度 2025:2026\r\n"
                                           "  母表号 1:12\r\n  子表号 %;.\\#XH\r\n结束\r\n"
                                           "/* 分部 */ 开始 账套位置 分部 年度 2026 母表号 1 子表号 1 结束");
    // The program is brought into its stored form first, and the settings are joined to that
    // result.
    Write(QStringLiteral("bb_sum"), QStringLiteral("two-blocks-with-settings"),
          BbSumProgram::JoinSettings(settings, BbSumProgram::StoredForm(program, ext)).toUtf8());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    KvFuzz::StartCoreApplication();
    // Made absolute, so the seeds' place does not depend on the working directory after this
    // point.
    g_out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    CFuzzSink sink;
    g_sink = &sink;
    // The goods bills' forms are listed once their kind is installed (no
    // window is opened here).
    CFormKindRegistry::OfModule(CChDataType::kModuleId)
        .Install(kGoodsBillKind, [] { return std::make_unique<CKvDoc>(); }, nullptr);
    // The constructor closes the session after its own login, so a second login is needed before
    // the seed functions can use the database.
    CFuzzYearFile year(QStringLiteral("seeds"));
    if (!year.Login())
        KvFuzz::Fail(QStringLiteral("no login: ") + sink.Last());
    // The archive comes first because later steps write into the same year file: the form layout
    // goes in after the backup is taken, and the reports only in the exchange step. Moved further
    // down, the backup would no longer be that of a new file.
    ArchiveSeeds(year);
    InterfaceSeeds(year);
    FormulaSeeds();
    ListSeeds();
    ReportSeeds();
    ReportExchangeSeeds(year);
    ConsolidationSeeds();
    // The last use of the shared year file; the next seed makes a database of its own with a bare
    // application.
    year.App().GetEnv().Close();
    YearFileSeed();
    return 0;
}
