/*
 * Writes the open year's data into a folder in the standard interface format, and rebuilds the
 * year file from such a folder. Export writes the format file and then has the data types write
 * their data. Import checks the format file, asks the user, has BuildYearFile fill a scratch
 * database and copies that into the year file when it is complete. The environment's one database
 * object serves both files in turn, so Import must bring it back to the year file before the
 * program goes on.
 */
#include "admin/interface_data.h"

#include "admin/admin_ui_services.h"
#include "admin/admin_wait.h"
#include "admin/file_compactor.h"
#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/calendar/business_months.h"
#include "core/db/dao_backup.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/scratch_file.h"
#include "core/schema/framework_tables.h"
#include "core/sys/bounded_line_reader.h"
#include "core/text/gbk.h"
#include "core/text/ini_text.h"
#include "core/text/text_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

namespace {

constexpr long kCalendarGroup = 4;

// Sets a calendar boundary, adding the row when the new file lacks it.
void SetCalendarDate(CDaoDatabase* db, int item, const QString& date)
{
    const int changed = db->Execute(QStringLiteral("UPDATE SysCsTab SET CSVAL = ? WHERE CS = ? AND CSN = ?"),
                                    {date, int(kCalendarGroup), item});
    if (changed == 0)
        db->Execute(QStringLiteral("INSERT INTO SysCsTab (CS, CSN, CSNA, CSVAL) VALUES (?, ?, '', ?)"),
                    {int(kCalendarGroup), item, date});
}

// Reads "Format.int" line by line, CR LF and CR read as LF. False, with
// the message shown, when it cannot be read or holds a line longer than
// any line of the format.
bool ReadInterfaceFile(const QString& path, QString* text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    CBoundedLineReader lines(file, CInterfaceData::kMaxLineBytes);
    QByteArray bytes;
    QByteArray line;
    CBoundedLineReader::Status status;
    // The line break is put back after each line, so the last line ends with one even when the
    // file does not.
    while ((status = lines.Next(&line)) == CBoundedLineReader::Status::Line)
        bytes += line + '\n';
    // Any end other than the regular one drops the lines read so far and leaves the caller's text
    // untouched.
    if (status != CBoundedLineReader::Status::End) {
        KvMessageBox(lines.RefusalText(path), MsgIcon::Error);
        return false;
    }
    *text = Gbk::Decode(bytes);
    return true;
}

} // namespace

CInterfaceData::CInterfaceData(CKvApp& app) : m_app(app), m_copyIn(&DaoCopyDatabase) {}

QString CInterfaceData::GetAccountSetText()
{
    CKvEnv& env = m_app.GetEnv();
    CDaoDatabase* db = env.GetDatabase();
    const QString unit = env.GetUnitName();
    const int month = env.GetMonth();

    QString t;
    t += QStringLiteral("[帐套]\n");
    t += QStringLiteral("帐套名称=%1\n").arg(unit);
    t += QStringLiteral("单位名称=%1\n").arg(unit);
    t += QStringLiteral("启用会计期=%1\n").arg(GetDateText(db, 1, false));
    t += QStringLiteral("会计年度=%1\n").arg(env.GetYear());
    t += QStringLiteral("软件名称=%1\n").arg(m_app.m_sProductName);
    t += QStringLiteral("软件版本=%1\n").arg(m_app.m_sVersion);
    t += QStringLiteral("帐套号=0001\n");
    t += QStringLiteral("[会计月历]\n");
    t += QStringLiteral("期间数=12\n");
    for (int n = 1; n <= 12; ++n) {
        t += QStringLiteral("期间=%1,%2,%3,%4\n")
                 .arg(n)
                 .arg(GetDateText(db, n, false), GetDateText(db, n, true))
                 .arg(month < n - 1 ? 1 : 0);
    }
    for (const auto& type : m_app.DataTypes())
        t += type->GetInterfaceText();
    return t;
}

bool CInterfaceData::Export(const QString& folder)
{
    CAdminWait wait;

    // The whole text is built before the file is opened, because opening truncates an existing
    // one.
    const QString text = GetAccountSetText();
    const QString path = QDir(folder).filePath(GetInterfaceFileName());
    QFile file(path);
    QByteArray bytes = Gbk::Encode(text);
    // Done on the encoded bytes: no double-byte GBK character contains the line feed byte, so only
    // real line ends change.
    bytes.replace("\n", "\r\n");
    // The steps run left to right and stop at the first failure; a short write or a failed flush
    // counts as not written.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written) {
        KvMessageBox(QStringLiteral("创建 “%1” 失败！").arg(path), MsgIcon::Error);
        return false;
    }
    QStringList summaries{QStringLiteral("标准接口数据导出完毕！"),
                          QStringLiteral("位置：%1\n格式文件：%2")
                              .arg(QDir::toNativeSeparators(QDir(folder).absolutePath()), GetInterfaceFileName())};
    // The first data type that fails ends the export without the closing message. What was already
    // written is not removed here.
    for (const auto& type : m_app.DataTypes()) {
        QString summary;
        if (!type->ExportInterfaceData(folder, &summary))
            return false;
        if (!summary.isEmpty())
            summaries << summary;
    }
    KvMessageBox(summaries.join(QStringLiteral("\n\n")), MsgIcon::Information);
    return true;
}

bool CInterfaceData::Import(const QString& folder)
{
    const QString name = GetInterfaceFileName();
    const QFileInfo info(QDir(folder).filePath(name));
    if (!info.exists() || info.isDir()) {
        KvMessageBox(QStringLiteral("位置:\n%1\n下无格式文件：\n%2").arg(folder, name));
        return false;
    }
    QString text;
    if (!ReadInterfaceFile(info.filePath(), &text))
        return false;

    const QString account = GetIniSection(text, QStringLiteral("帐套"));
    if (account.isEmpty()) {
        KvMessageBox(QStringLiteral("格式文件中无帐套信息!"), MsgIcon::Error);
        return false;
    }
    const QString yearText = GetIniValue(account, QStringLiteral("会计年度"));
    if (yearText.isEmpty()) {
        KvMessageBox(QStringLiteral("格式文件中无年度信息!"), MsgIcon::Error);
        return false;
    }
    // Only the first four characters count, so "2003年" gives 2003. Text that is no number gives 0
    // and fails the comparison below.
    const int year = yearText.left(4).toInt();
    CKvEnv& env = m_app.GetEnv();
    if (year != env.GetYear()) {
        KvMessageBox(QStringLiteral("格式文件中的数据年度为：%1,与当前数据文件年度不一致!").arg(year), MsgIcon::Error);
        return false;
    }
    const QString unit = GetIniValue(account, QStringLiteral("单位名称"));
    const QString software = GetIniValue(account, QStringLiteral("软件名称"));
    const QString version = GetIniValue(account, QStringLiteral("软件版本"));
    const QString question = QStringLiteral("单位名称：%1\n数据年度：%2\n原用软件：%3(%4)\n\n")
                                 .arg(unit)
                                 .arg(year)
                                 .arg(software, version) +
                             QStringLiteral("导入此数据时,将先删除当前年度数据文件中的数据,继续吗?");
    // Nothing has been changed up to this point, so any answer but Yes leaves the year file open
    // and as it was.
    if (KvMessageBox(question, MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return false;

    CDaoDatabase* db = env.GetDatabase();
    // The path is taken while the year file is still open, because the same object is about to be
    // moved to the scratch file.
    const QString path = db->GetName();
    // Built under a fresh name; a file left by an import cut short blocks nothing.
    const CScratchFile scratch(ImportPrefix(path));
    const QString& building = scratch.Path();
    db->Close();

    bool replaced = false;
    QStringList summaries;
    try {
        db->Create(building);
    } catch (const CDaoException&) {
        KvMessageBox(QStringLiteral("创建当前年度数据文件失败！"), MsgIcon::Error);
    }
    // After a failed Create the object is not open, so the build is skipped and control goes
    // straight to reopening the year file.
    if (db->IsOpen()) {
        if (BuildYearFile(db, text, year, unit, folder, &summaries)) {
            // The new content goes into the year file through the engine:
            // another program that has the file open keeps a valid file.
            try {
                CDaoDatabase yearFile;
                yearFile.Open(path);
                DaoDrawContentIdentity(db);
                m_copyIn(db, &yearFile);
                // Reached only when the copy threw nothing; every failure before it leaves the
                // flag false, and the user gets no success message and no new login.
                replaced = true;
            } catch (const CDaoException& e) {
                KvMessageBox(QStringLiteral("更新数据库文件“%1” 失败！\n%2").arg(path, e.message()), MsgIcon::Error);
            }
        }
        db->Close();
    }

    // Runs whether the import succeeded or not, since the environment keeps using this object and
    // it was closed above.
    try {
        db->Open(path);
    } catch (const CDaoException&) {
        KvMessageBox(QStringLiteral("打开当前年度文件 “%1” 失败！").arg(path), MsgIcon::Error);
        AdminUi().ExitProgram(1);
        // This can still be true: the content may have been replaced although the file could not
        // be opened again.
        return replaced;
    }
    if (replaced) {
        summaries.prepend(QStringLiteral("标准接口数据导入完毕！"));
        KvMessageBox(summaries.join(QStringLiteral("\n\n")), MsgIcon::Information);
        // Created after the message is answered, so it spans the login only.
        CAdminWait wait;
        AdminUi().Login();
    }
    return replaced;
}

// Fills the empty database in a fixed order: tables, initial rows, calendar and unit row, then the
// data types' own data. False makes the caller leave the year file alone, so a half-filled scratch
// file does no harm. Summaries gathered before a failure stay in the list, but the caller shows
// them only after a successful copy.
bool CInterfaceData::BuildYearFile(CDaoDatabase* db, const QString& text, int year, const QString& unitName,
                                   const QString& folder, QStringList* summaries)
{
    try {
        m_app.CreateYearFileTables(db);
        m_app.InsertInitialRows(db, year);

        const QString calendar = GetIniSection(text, QStringLiteral("会计月历"));
        // A missing count reads as 0: the loop does not run, the initial calendar rows stay and
        // month remains 12.
        const int count = GetIniValue(calendar, QStringLiteral("期间数")).left(2).toInt();
        int month = 12;
        {
            // The block commits the calendar together with the unit row and ends this transaction
            // before the data types start importing.
            CDaoTransaction tr(db);
            for (int k = 0; k < count; ++k) {
                const QStringList fields = GetIniValue(calendar, QStringLiteral("期间"), k).split(QLatin1Char(','));
                // A line with too few fields yields empty texts instead of an index out of range;
                // a missing flag therefore reads as 0.
                const auto field = [&](int i) { return i < fields.size() ? fields[i] : QString(); };
                const int n = field(0).left(2).toInt();
                const QString start = field(1).left(8);
                const QString end = field(2).left(8);
                const int flag = field(3).toInt();
                if (n < 1 || n > 12)
                    continue;
                SetCalendarDate(db, n, start);
                // The calendar stores starts only, so the end of period 12 goes into entry 13; the
                // other periods' ends are not used.
                if (n == 12)
                    SetCalendarDate(db, 13, end);
                // Leaves month one below the lowest period whose flag is 0, in whatever order the
                // lines come. With flag 1 on periods 1 to 3 and 0 from 4 on, period 4 sets it to 3
                // and period 5 no longer passes the test. Without any 0 it stays 12.
                if (flag == 0 && n <= month)
                    month = n - 1;
            }
            db->Execute(QStringLiteral("UPDATE SYSTAB SET NA = ?, MM = ?"), {LeftCharacters(unitName, FrameworkTables::kUnitNameWidth), month});
            tr.Commit();
        }

        CAdminWait wait;
        for (const auto& type : m_app.DataTypes()) {
            QString summary;
            // One data type returning false ends the build; no message is added here.
            if (!type->ImportInterfaceData(text, folder, &summary))
                return false;
            if (!summary.isEmpty())
                summaries->append(summary);
        }
        return true;
    } catch (const CDaoException& e) {
        // Handled apart from other exceptions because its message is already a QString, while
        // what() gives bytes that need decoding.
        KvMessageBox(e.message(), MsgIcon::Error);
    } catch (const std::exception& e) {
        KvMessageBox(QString::fromLocal8Bit(e.what()), MsgIcon::Error);
    }
    return false;
}
