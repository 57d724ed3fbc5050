#pragma once

#include "core/login/login_checks.h"
#include "core/login/login_ui.h"
#include "core/session/kv_env.h"

#include <QString>
#include <QStringList>

// What the file-dialog login form shows and does, without its widgets: the
// accepted year file (a file is accepted only when it opens as one), its
// unit and year, its operators, and the check of OK.
class CFileDialogLogin
{
public:
    enum class Result { Accepted, NoOperator, OpenFailed, BadPassword, Refused };

    CFileDialogLogin(const QString& operatorNo, const QString& initialFile, const QString& ext);

    void SetCurrentOperator(const KvLoginOperator& current) { m_current = current; }

    // A file selected in the list (or handed back by the search or the new
    // year file): accepted when it opens as a year file, and then its
    // operators are listed. Returns the text of the file-name box: the
    // accepted file, the previous one when the selection was no year file.
    QString SelectFile(const QString& path);
    bool HasFile() const { return m_hasFile; }

    // "%3s  %s": the number right-aligned in three characters, two blanks,
    // the name; in numeric order of the numbers.
    QStringList OperatorEntries() const { return m_entries; }
    int PreselectedOperator() const { return m_preselected; }
    // The number of an entry: the text before the two-blank gap, trimmed.
    static QString OperatorNumberOf(const QString& entry);

    QString UnitText() const { return m_unitText; }
    QString YearText() const { return m_yearText; }
    QString FilePath() const { return m_session.GetFilePath(); }
    // Today as "%d 年 %d 月 %d 日".
    static QString DateText();

    // The check of OK for the selected entry (-1: none).
    Result Accept(int operatorIndex, const QString& typedPassword, bool accountSetFormNextTime);

    QString ChosenFile() const { return m_session.GetFilePath(); }
    QString ChosenOperator() const { return m_session.GetOperatorNo(); }
    int LoginMode() const { return m_session.GetLoginMode(); }
    // After Accepted: the chosen file open as the chosen operator.
    std::shared_ptr<CKvEnv> AcceptedSession() const { return m_accepted; }

private:
    // The operator entries of an open year file.
    static QStringList ReadOperatorEntries(CDaoDatabase* db);
    // The year, unit and operators of the accepted file, with the preselection.
    void ShowOperators(const QStringList& entries);

    QString m_ext;
    QString m_presetOperator;
    CKvEnv m_session;
    std::shared_ptr<CKvEnv> m_accepted;
    bool m_hasFile = false;
    KvLoginOperator m_current;
    QStringList m_entries;
    int m_preselected = -1;
    QString m_unitText;
    QString m_yearText;
};
