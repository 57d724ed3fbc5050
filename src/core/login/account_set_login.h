#pragma once

#include "core/login/account_set_entries.h"
#include "core/login/login_checks.h"
#include "core/login/login_ui.h"
#include "core/session/kv_env.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// What the account-set login form shows and does, without its widgets:
// the root folder, the year range found under it, the account sets of the
// selected year, the operators of the selected account set, and the input
// check of OK. The form binds its controls to this state.
class CAccountSetLogin
{
public:
    enum class Result { Accepted, NoRow, NoOperator, OpenFailed, BadPassword, Refused };

    // Presets the private session with file and operator, the folder with
    // the root folder.
    CAccountSetLogin(const QString& operatorNo, const QString& filePath, const QString& rootFolder,
                     const QString& ext);

    void SetCurrentOperator(const KvLoginOperator& current) { m_current = current; }

    // The year of the preset file when the caller already knows it.
    void SetFileYear(int year) { m_fileYear = year; }
    // A year file's row and operators as the caller read them with the file
    // open: the first scan lists the file from these, if it meets it,
    // instead of opening it again. A row without a path gives nothing.
    void SetProbedFile(const KvAccountSetRow& row, const QList<KvOperatorEntry>& operators);
    // Every operator of an open year file (number, name) in text order of
    // numbers.
    static QList<KvOperatorEntry> OperatorsOf(CDaoDatabase* db);
    // Probes the preset file for its year (unless it is known), then lists
    // years and account sets.
    void Init();
    // The year range under the folder, then the account sets.
    void LoadYears();
    // The account sets of the selected year, then the operators.
    void LoadAccountSets();
    // The operators of the selected account set, with the preselection.
    void LoadOperators();

    // The user's choices.
    void SelectYear(int index);
    void SelectRow(int index);
    void SelectOperator(int index);
    // A folder chosen by browsing; another folder lists its years afresh.
    void SetFolder(const QString& folder);
    // A year file chosen by the search: its folder becomes the root folder.
    void TakeSearchResult(const QString& folder, const QString& file);
    // A year file just created in folder: the list keeps every account set
    // of its root (RootAfterNewFile) and selects the new file.
    void TakeNewFile(const QString& folder, const QString& file);
    // The root folder after a year file was made in folder: the root itself
    // when the folder lies within it, otherwise the new file's folder.
    static QString RootAfterNewFile(const QString& root, const QString& folder);

    // The input check of OK: messages, then the login checks; on
    // acceptance the chosen file stays open in AcceptedSession().
    Result Accept(const QString& typedPassword, bool fileDialogNextTime);

    QString Folder() const { return m_folder; }
    QString YearText() const { return m_yearText; }
    QStringList Years() const { return m_years; }
    int SelectedYear() const { return m_selectedYear; }
    const QList<KvAccountSetRow>& Rows() const { return m_rows; }
    int SelectedRow() const { return m_selectedRow; }
    const QList<KvOperatorEntry>& Operators() const { return m_operators; }
    int SelectedOperator() const { return m_selectedOperator; }
    // Set whenever the form must empty the password box.
    bool TakePasswordCleared();

    // After Accepted: the chosen file and operator, the login mode.
    QString ChosenFile() const { return m_session.GetFilePath(); }
    QString ChosenOperator() const { return m_session.GetOperatorNo(); }
    int LoginMode() const { return m_session.GetLoginMode(); }
    // After Accepted: the chosen file open as the chosen operator.
    std::shared_ptr<CKvEnv> AcceptedSession() const { return m_accepted; }
    QString Extension() const { return m_ext; }

private:
    QString m_ext;
    CKvEnv m_session;
    std::shared_ptr<CKvEnv> m_accepted;
    KvLoginOperator m_current;
    int m_fileYear = 0;
    QString m_folder;
    QString m_yearText;
    QString m_filePath;
    QString m_operatorNo;
    QStringList m_years;
    int m_selectedYear = -1;
    QList<KvAccountSetRow> m_rows;
    int m_selectedRow = -1;
    QList<KvOperatorEntry> m_operators;
    // The file read before the first scan, until that scan.
    KvAccountSetRow m_probedRow;
    QList<KvOperatorEntry> m_probedOperators;
    // The operators read during the last scan of account sets, by path.
    QHash<QString, QList<KvOperatorEntry>> m_scannedOperators;
    int m_selectedOperator = -1;
    bool m_passwordCleared = false;
};
