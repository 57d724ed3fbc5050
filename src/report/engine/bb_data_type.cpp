/*
 * Connects the report module to the application's common data-type interface: it supplies the
 * module's ids and label, has the report tables created and filled, and lists rights, log
 * operations, carry-forward items and formula variables. The heavier work goes to ReportTables,
 * ReportCarryForward and ReportInterchange; for interchange the database and year come from the
 * session. Lists are returned as parallel containers whose entries belong together by position.
 */
#include "report/engine/bb_data_type.h"

#include "core/app/message_sink.h"
#include "formula/formula_var_set.h"
#include "report/engine/kvar_report_data.h"
#include "report/engine/report_carry_forward.h"
#include "report/engine/report_interchange.h"
#include "report/engine/report_tables.h"

#include <QDate>

namespace {

// One row of kDefaultVariables; the texts are UTF-8 char pointers that become QString only in
// AddDefaultVariables.
struct DefaultVariable
{
    const char* name;
    // Formula text, handed on without being evaluated here. In #y2, for example, a dirn() of 2
    // works out as 3*(2-1)+1 = 4 and 3*2 = 6, the periods 4:6 of the second quarter.
    const char* expression;
    int type;
    const char* note;
};

// The report module's formula variables. #tc, #tr, #sr, #sc and #z2 are
// patterns: the user writes a column letter, a row number or an account-set
// folder in place of their Chinese words.
const DefaultVariable kDefaultVariables[] = {
    {"#z", "zw()", 5, "当前年度文件名"},
    {"#z1", R"(zw()+"\..\"+str(#n-1)+right(zw(),4))", 5, "上年年度文件名"},
    {"#z2", R"("账套路径"+right(zw(),9))", 5, "某一账套的当前年度文件名"},
    {"#d", "dir()", 5, "当前报表名"},
    {"#d1", "#z1+str(dir(),len(zw()))", 5, "上年此表名(数据库格式的报表用)"},
    {"#c", "col()", 4, "当前表栏"},
    {"#r", "row()", 4, "当前表行"},
    {"#n", "val(left(right(zw(),8),4))", 4, "当前年"},
    {"#y", "dirn()", 4, "当前月(此级表序号为月份数)"},
    {"#h", "dirn(1)", 4, "当前表号(一级子表用)"},
    {"#m", "day(#n,#y)", 4, "当前月的月末日"},
    {"#ymd", R"(str(#n)+"年 "+#y+"月 "+#m+日)", 5, "年、月、月末日，常用于负债表"},
    {"#ym", R"(str(#n)+"年 "+#y+月)", 5, "年、月，常用于月报表的报告期"},
    {"#u", "char(col())+row()", 5, "当前单元格坐标"},
    {"#t", "get(#u)", 100, "当前单元格内容"},
    {"#tc", "get(参照栏号+row())", 100, "取参照栏中对应单元格的内容"},
    {"#tr", "get(char(col())+参照行号)", 100, "取参照行中对应单元格的内容"},
    {"#sr", "sum(char(col())+起始行号+:+char(col())+终止行号)", 4, "起止行固定纵向求和"},
    {"#sc", "sum(起始栏号+row()+:+终止栏号+row())", 4, "起止栏固定横向求和"},
    {"#v", "char(horz())+vert()", 5, "组函数当前单元格坐标"},
    {"#k", "len(trim(get(#v)))=0", 4, "组函数当前单元格内容为空"},
    {"#y1", R"("1:"+dirt())", 5, "第一期至当期(取累计数时常用于作报告期)"},
    {"#y2", R"(str(3*(dirn()-1)+1)+":"+str(3*dirn()))", 5, "季报报告期变量(当前表号为季数)"},
    {"#ty", R"(iif(#y<10,num(#y),iif(#y=10,"十","十"+right(num(#y),2))))", 5, "月份转换变量"},
    {"#jc", "iif(dir(2)=zw(),1,iif(dir(3)=zw(),2,iif(dir(4)=zw(),3,4)))", 4, "子表级次(1、2、3、4)"},
};

} // namespace

void CBbDataType::Register()
{
    // The module's fields are filled before the base class registers it. kModuleId is also the
    // nSoft value by which the catalogue code finds the report variables in KVVAR.
    m_nModuleId = kModuleId;
    m_nResourceId = kResourceId;
    m_sTabLabel = QStringLiteral("报表");
    // Formulas read other reports through the report module.
    CKvarReportData::Install();
    CKvDataType::Register();
}

void CBbDataType::CreateTables(CDaoDatabase* db)
{
    ReportTables::CreateOrUpgrade(db);
}

void CBbDataType::InsertInitialData(CDaoDatabase* db, int)
{
    // The formats are made for the calendar year of today's date, not for the year of the session.
    ReportTables::InsertDefaultGroupFormats(db, QDate::currentDate().year());
}

void CBbDataType::GetRights(QStringList& items, QStringList& names)
{
    // Codes and names pair up by position, so a new right must be added to both lists at the same
    // place.
    items << QStringLiteral("01") << QStringLiteral("02") << QStringLiteral("03") << QStringLiteral("04");
    names << QStringLiteral("报表文件组格式设置") << QStringLiteral("报表文件组的格式指定") << QStringLiteral("导出报表")
          << QStringLiteral("载入报表");
}

void CBbDataType::GetCarryForwardItems(QList<int>& items, QStringList& names, QStringList& tableLists)
{
    // Item 0 covers the sheet layouts in bbInfo and bbInfo1, item 1 the file groups in FMT1, FMT2,
    // FMT3 and SheetTab. Table names within one entry are separated by blanks.
    items << 0 << 1;
    names << QStringLiteral("报表表样") << QStringLiteral("报表文件组");
    tableLists << QStringLiteral("bbInfo bbInfo1") << QStringLiteral("FMT1 FMT2 FMT3 SheetTab");
}

int CBbDataType::CarryForward(int group, int item, CDaoDatabase* previous, CDaoDatabase* current,
                              const std::function<void(const QString&)>& progress)
{
    // Group and item are folded into one number, so group 2 with item 1 gives 201; items must stay
    // below 100 to remain distinct. The result becomes 0 for success and -1 for failure.
    return ReportCarryForward::Run(group * 100 + item, previous, current, progress) ? 0 : -1;
}

QString CBbDataType::GetInterfaceText()
{
    CDaoDatabase* db = Session().Database();
    return db ? ReportInterchange::DescriptionText(db) : QString();
}

bool CBbDataType::ExportInterfaceData(const QString& folder, QString* summary)
{
    CDaoDatabase* db = Session().Database();
    // Having no open database counts as nothing to export: the result is true and summary is left
    // untouched.
    if (!db)
        return true;
    QString error;
    ReportInterchange::ExportCounts counts;
    if (ReportInterchange::Export(db, Session().Year(), folder, &error, &counts)) {
        *summary = ReportInterchange::ExportSummary(counts);
        return true;
    }
    KvMessageBox(error, MsgIcon::Error);
    return false;
}

bool CBbDataType::ImportInterfaceData(const QString& text, const QString& folder, QString* summary)
{
    CDaoDatabase* db = Session().Database();
    if (!db)
        return true;
    QString error;
    ReportInterchange::ImportCounts counts;
    // summary is written on success only; on failure the reason in error is shown here before
    // false is returned.
    if (ReportInterchange::Import(db, Session().Year(), text, folder, &error, &counts)) {
        *summary = ReportInterchange::ImportSummary(counts);
        return true;
    }
    KvMessageBox(error, MsgIcon::Error);
    return false;
}

void CBbDataType::GetDefaultVariables(CFormulaVarSet& set)
{
    AddDefaultVariables(set);
}

void CBbDataType::AddDefaultVariables(CFormulaVarSet& set)
{
    for (const DefaultVariable& v : kDefaultVariables)
        set.m_vars.Add(CFormulaVar(QString::fromUtf8(v.name), QString::fromUtf8(v.expression), v.type,
                                   QString::fromUtf8(v.note)));
}

void CBbDataType::GetLogOperations(QList<int>& codes, QStringList& names)
{
    codes << 0 << 1;
    names << QStringLiteral("报表文件组格式设置") << QStringLiteral("报表文件组的格式指定");
}
