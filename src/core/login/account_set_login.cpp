/*
 * Keeps the account-set login form's state as a chain in which a choice refills what depends on
 * it: folder to year range, year to account sets, account set to operators. LoadYears ends in
 * LoadAccountSets and that ends in LoadOperators, so a change enters the chain at its own level
 * and runs to the end. m_filePath and m_operatorNo hold the wanted file and operator and steer the
 * preselection. Accept then opens the selected file in the private session and runs the login
 * checks.
 */
#include "core/login/account_set_login.h"

#include "core/app/message_sink.h"
#include "core/db/dao_exception.h"
#include "core/db/kv_dbset.h"
#include "core/login/year_file_scan.h"
#include "core/session/operator.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <functional>

QList<KvOperatorEntry> CAccountSetLogin::OperatorsOf(CDaoDatabase* db)
{
    QList<KvOperatorEntry> out;
    KV_Dbset rs(0, 0, 2, db);
    // The select gives its trimmed columns no aliases, so they are named Expr1000 and Expr1001
    // here, in select order: value 0 is the number and value 1 the name.
    rs.SetNames({}, {}, {QStringLiteral("Expr1000"), QStringLiteral("Expr1001")});
    rs.Open(QStringLiteral("SELECT trim(OPNO), trim(NA) FROM OPR ORDER BY OPNO"));
    for (; !rs.IsEOF(); rs.MoveNext())
        out.append({rs.m_sValues[0], rs.m_sValues[1]});
    rs.Close();
    return out;
}

namespace {

// Every operator of a year file, opened as the scan opens it; none when it
// does not open.
QList<KvOperatorEntry> ReadOperators(const QString& path, const QString& ext)
{
    QList<KvOperatorEntry> out;
    CKvEnv scratch;
    scratch.SetReadOnlyProbe(true);
    if (scratch.Open(path, COperator::kAdministrator, false, ext))
        out = CAccountSetLogin::OperatorsOf(scratch.GetDatabase());
    scratch.Close();
    return out;
}

} // namespace

CAccountSetLogin::CAccountSetLogin(const QString& operatorNo, const QString& filePath, const QString& rootFolder,
                                   const QString& ext)
    : m_ext(ext)
{
    m_session.SetFileAndOperator(filePath, operatorNo);
    m_session.SetRootFolder(rootFolder);
}

// Has to run before Init: the first LoadAccountSets uses these values and then clears them.
void CAccountSetLogin::SetProbedFile(const KvAccountSetRow& row, const QList<KvOperatorEntry>& operators)
{
    m_probedRow = row;
    m_probedOperators = operators;
}

void CAccountSetLogin::Init()
{
    // A known year spares the probe. If the probe fails, the text stays empty and LoadYears falls
    // back to the current year.
    if (m_fileYear > 0) {
        m_yearText = QString::number(m_fileYear);
    } else {
        CKvEnv probe;
        probe.SetReadOnlyProbe(true);
        if (!m_session.GetFilePath().isEmpty()
            && probe.Open(m_session.GetFilePath(), m_session.GetOperatorNo(), false, m_ext))
            m_yearText = QString::number(probe.GetYear());
        else
            m_yearText.clear();
        probe.Close();
    }
    m_folder = m_session.GetRootFolder();
    m_filePath = m_session.GetFilePath();
    m_operatorNo = m_session.GetOperatorNo();
    LoadYears();
}

void CAccountSetLogin::LoadYears()
{
    m_years.clear();
    m_selectedYear = -1;
    int smallest = 0, largest = 0;
    KvYearFileScan::FindYearRange(m_folder, m_ext, smallest, largest);
    // Two zeros mean that no year was found; m_selectedYear stays -1 and LoadAccountSets empties
    // the rows and operators.
    if (smallest == 0 && largest == 0) {
        m_yearText.clear();
    } else {
        if (m_yearText.isEmpty())
            m_yearText = QString::number(QDate::currentDate().year());
        // Lists the range without gaps: 2019 to 2022 gives four entries even if no file exists for
        // 2020. A wanted 2025 is then held at 2022, index 3.
        for (int y = smallest; y <= largest; ++y)
            m_years.append(QString::number(y));
        // Held within the range as text.
        if (m_yearText > m_years.last())
            m_yearText = m_years.last();
        else if (m_yearText < m_years.first())
            m_yearText = m_years.first();
        m_selectedYear = int(m_years.indexOf(m_yearText));
    }
    LoadAccountSets();
}

void CAccountSetLogin::LoadAccountSets()
{
    m_rows.clear();
    m_selectedRow = -1;
    // Takes the listed year as the current text, so that SelectYear can tell a new year from the
    // same one.
    if (m_selectedYear >= 0)
        m_yearText = m_years[m_selectedYear];
    m_scannedOperators.clear();
    if (m_selectedYear >= 0) {
        for (const QString& path : KvYearFileScan::FindYearFiles(m_folder, m_yearText.toInt(), m_ext)) {
            // The file read before the first scan: listed as it was read.
            if (!m_probedRow.path.isEmpty() && path == m_probedRow.path) {
                if (path == m_filePath || m_rows.isEmpty())
                    m_scannedOperators.insert(path, m_probedOperators);
                m_rows.append(m_probedRow);
                continue;
            }
            // The row the list will select (the preset file's, else the
            // first) has its operators read while the scan holds the file
            // open, which spares opening it again for them. A read that
            // fails is left to LoadOperators, as if it had not been tried.
            std::function<void(CKvEnv&)> readOperators;
            // m_rows stays empty until a file passes the probe, so the first row that gets listed
            // has its operators read even if earlier files fail. With files A and B and B preset,
            // both are read and LoadOperators uses only B's.
            if (path == m_filePath || m_rows.isEmpty())
                readOperators = [this, &path](CKvEnv& open) {
                    try {
                        m_scannedOperators.insert(path, OperatorsOf(open.GetDatabase()));
                    } catch (const CDaoException&) {
                    }
                };
            CKvEnv info;
            if (KvYearFileScan::ProbeYearFile(path, m_ext, &info, readOperators))
                m_rows.append({info.GetUnitName(), info.GetSupervisor(), path});
        }
    }
    // Later scans read every file afresh.
    m_probedRow = {};
    m_probedOperators.clear();
    if (!m_rows.isEmpty()) {
        m_selectedRow = 0;
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].path == m_filePath) {
                m_selectedRow = i;
                break;
            }
    }
    LoadOperators();
}

void CAccountSetLogin::LoadOperators()
{
    // Set before the early return, so an emptied list asks for an empty password box too.
    m_passwordCleared = true;
    m_operators.clear();
    m_selectedOperator = -1;
    if (m_selectedRow < 0)
        return;
    const QString& path = m_rows[m_selectedRow].path;
    const auto scanned = m_scannedOperators.constFind(path);
    m_operators = scanned != m_scannedOperators.constEnd() ? *scanned : ReadOperators(path, m_ext);
    // Only the scan's own selection takes them: a row chosen later is read
    // afresh.
    m_scannedOperators.clear();
    // An exact match with the wanted number wins. Otherwise the second entry is taken; a list of
    // one leaves -1, and Accept reports NoOperator until somebody is chosen.
    for (int i = 0; i < m_operators.size(); ++i)
        if (m_operators[i].number == m_operatorNo) {
            m_selectedOperator = i;
            return;
        }
    if (m_operators.size() >= 2)
        m_selectedOperator = 1;
}

void CAccountSetLogin::SelectYear(int index)
{
    if (index < 0 || index >= m_years.size())
        return;
    m_selectedYear = index;
    if (m_years[index] != m_yearText)
        LoadAccountSets();
}

void CAccountSetLogin::SelectRow(int index)
{
    if (index == m_selectedRow || index >= m_rows.size())
        return;
    m_selectedRow = index < 0 ? -1 : index;
    LoadOperators();
}

void CAccountSetLogin::SelectOperator(int index)
{
    if (index < 0 || index >= m_operators.size()) {
        m_selectedOperator = -1;
        return;
    }
    m_selectedOperator = index;
    // Compares with the wanted number, which choosing here does not change; going back to that
    // operator requests no clearing.
    if (m_operators[index].number != m_operatorNo)
        m_passwordCleared = true;
}

void CAccountSetLogin::SetFolder(const QString& folder)
{
    if (folder.isEmpty() || folder == m_folder)
        return;
    m_folder = folder;
    // An empty text makes LoadYears start from the current year rather than the old folder's.
    m_yearText.clear();
    LoadYears();
}

void CAccountSetLogin::TakeSearchResult(const QString& folder, const QString& file)
{
    m_folder = folder;
    m_filePath = file;
    // The year of the chosen file, so that the list shows the file chosen.
    const QString title = QFileInfo(file).completeBaseName();
    m_yearText = KvYearFileScan::IsYearTitle(title) ? title : QString::number(QDate::currentDate().year());
    m_operatorNo = COperator::kAdministrator;
    LoadYears();
}

// Both paths are cleaned before the comparison, and the slash added to the root keeps it to whole
// folder names: with root /data, a file made in /data/a leaves /data, while /data2 is not within
// it and becomes the root itself.
QString CAccountSetLogin::RootAfterNewFile(const QString& root, const QString& folder)
{
    QString dir = folder;
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    if (root.isEmpty())
        return dir;
    const QString kept = QDir::cleanPath(root);
    const QString made = QDir::cleanPath(dir);
    const bool within =
        made == kept || made.startsWith(kept.endsWith(QLatin1Char('/')) ? kept : kept + QLatin1Char('/'));
    return within ? root : dir;
}

void CAccountSetLogin::TakeNewFile(const QString& folder, const QString& file)
{
    m_folder = RootAfterNewFile(m_folder, folder);
    m_filePath = file;
    m_yearText = QFileInfo(file).completeBaseName();
    m_operatorNo = COperator::kAdministrator;
    LoadYears();
}

bool CAccountSetLogin::TakePasswordCleared()
{
    const bool cleared = m_passwordCleared;
    m_passwordCleared = false;
    return cleared;
}

CAccountSetLogin::Result CAccountSetLogin::Accept(const QString& typedPassword, bool fileDialogNextTime)
{
    // Stored before the checks, so the session gets the login mode and the root folder even when a
    // check below returns early.
    m_session.SetLoginMode(fileDialogNextTime ? 1 : 0);
    m_session.SetRootFolder(m_folder);
    if (m_selectedRow < 0) {
        KvMessageBox(QStringLiteral("未选择年度文件！"), MsgIcon::Warning);
        return Result::NoRow;
    }
    // Remembers the choice, so a later scan selects the same file again.
    m_filePath = m_rows[m_selectedRow].path;
    if (m_selectedOperator < 0) {
        KvMessageBox(QStringLiteral("未选择操作员！"), MsgIcon::Warning);
        return Result::NoOperator;
    }
    m_operatorNo = m_operators[m_selectedOperator].number;
    if (!m_session.Open(m_filePath, m_operatorNo, true, m_ext)) {
        m_session.Close();
        return Result::OpenFailed;
    }
    const KvLoginCheck check = KvRunLoginChecks(m_session, typedPassword, m_current);
    m_accepted = KvTakeAcceptedSession(m_session, check);
    return KvLoginResultOf<Result>(check);
}
