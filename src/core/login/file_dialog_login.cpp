/*
 * Keeps the state of the file-dialog login form. SelectFile probes a file in a scratch session and
 * takes that session over only on success, then ShowOperators fills the texts and preselects an
 * operator. Accept opens the accepted file again as the chosen operator and runs the login checks.
 * The operator number is recovered from the displayed entry, so ReadOperatorEntries and
 * OperatorNumberOf must agree on the format.
 */
#include "core/login/file_dialog_login.h"

#include "core/app/message_sink.h"
#include "core/db/kv_dbset.h"
#include "core/login/year_file_scan.h"

#include <QDate>
#include <QFileInfo>

CFileDialogLogin::CFileDialogLogin(const QString& operatorNo, const QString& initialFile, const QString& ext)
    : m_ext(ext), m_presetOperator(operatorNo)
{
    m_session.SetFileAndOperator(initialFile, operatorNo);
    m_session.SetLoginMode(1);
}

QString CFileDialogLogin::DateText()
{
    const QDate d = QDate::currentDate();
    return QStringLiteral("%1 年 %2 月 %3 日").arg(d.year()).arg(d.month()).arg(d.day());
}

QString CFileDialogLogin::OperatorNumberOf(const QString& entry)
{
    // Skips the padding first, since two leading blanks would pass for the gap: "  7  Name" gives
    // from 2, gap 3 and the number "7".
    qsizetype from = 0;
    while (from < entry.size() && entry[from] == QLatin1Char(' '))
        ++from;
    const qsizetype gap = entry.indexOf(QStringLiteral("  "), from);
    return (gap < 0 ? entry.mid(from) : entry.mid(from, gap - from)).trimmed();
}

QString CFileDialogLogin::SelectFile(const QString& path)
{
    if (path.isEmpty())
        return m_hasFile ? m_session.GetFilePath() : QString();
    // The constructor's file counts as not accepted until probed here, so m_hasFile is tested
    // besides the path.
    if (!m_hasFile || path != m_session.GetFilePath()) {
        // One open of the file: the probe reads its operators too.
        CKvEnv scratch;
        QStringList entries;
        const auto readOperators = [&entries](CKvEnv& open) { entries = ReadOperatorEntries(open.GetDatabase()); };
        if (KvYearFileScan::ProbeYearFile(path, m_ext, &scratch, readOperators)) {
            // The assignment replaces the whole session, so the login mode is carried across it.
            const int mode = m_session.GetLoginMode();
            m_session = scratch;
            m_session.SetLoginMode(mode);
            m_hasFile = true;
            ShowOperators(entries);
        }
    }
    return m_hasFile ? m_session.GetFilePath() : QString();
}

QStringList CFileDialogLogin::ReadOperatorEntries(CDaoDatabase* db)
{
    QStringList entries;
    KV_Dbset rs(0, 0, 2, db);
    rs.SetNames({}, {}, {QStringLiteral("Expr1000"), QStringLiteral("Expr1001")});
    rs.Open(QStringLiteral("SELECT RTRIM(OPNO),RTRIM(NA) FROM OPR ORDER BY VAL(OPNO)"));
    for (; !rs.IsEOF(); rs.MoveNext())
        entries.append(QStringLiteral("%1  %2").arg(rs.m_sValues[0].trimmed(), 3).arg(rs.m_sValues[1]));
    rs.Close();
    return entries;
}

void CFileDialogLogin::ShowOperators(const QStringList& entries)
{
    m_yearText = QFileInfo(m_session.GetFilePath()).completeBaseName();
    m_unitText = m_session.GetUnitName();
    m_entries = entries;
    m_preselected = -1;
    for (int i = 0; i < m_entries.size(); ++i)
        if (OperatorNumberOf(m_entries[i]) == m_presetOperator) {
            m_preselected = i;
            break;
        }
    // Without a match the second entry is taken; a single entry stays unselected.
    if (m_preselected < 0 && m_entries.size() >= 2)
        m_preselected = 1;
}

CFileDialogLogin::Result CFileDialogLogin::Accept(int operatorIndex, const QString& typedPassword,
                                                  bool accountSetFormNextTime)
{
    // 0 is the account-set form and 1 the file dialog; stored first, so it is set even when a
    // check below fails.
    m_session.SetLoginMode(accountSetFormNextTime ? 0 : 1);
    if (!m_hasFile)
        return Result::OpenFailed;
    if (operatorIndex < 0 || operatorIndex >= m_entries.size()) {
        KvMessageBox(QStringLiteral("没有选择操作员！"), MsgIcon::Warning);
        return Result::NoOperator;
    }
    const QString number = OperatorNumberOf(m_entries[operatorIndex]);
    if (!m_session.Open(m_session.GetFilePath(), number, true, m_ext)) {
        m_session.Close();
        return Result::OpenFailed;
    }
    const KvLoginCheck check = KvRunLoginChecks(m_session, typedPassword, m_current);
    m_accepted = KvTakeAcceptedSession(m_session, check);
    return KvLoginResultOf<Result>(check);
}
