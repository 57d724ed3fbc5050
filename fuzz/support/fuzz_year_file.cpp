/*
 * Makes one year file with the application's own table and row steps, logs in to it once and keeps
 * the resulting bytes, so that a run can return to that state by writing them back. The object
 * installs itself as the application's login interface; opening a file therefore comes back to the
 * form methods here, which fill in the choice. Whatever stands at the path is what Login opens.
 * Replacing the file goes through PutFile, which closes the session first.
 */
#include "fuzz_year_file.h"

#include "fuzz_support.h"

#include "core/app/user_settings.h"
#include "core/db/dao_database.h"
#include "core/login/file_dialog_login.h"

#include <QFile>

CFuzzYearFile::CFuzzYearFile(const QString& folderName, int year)
{
    m_folder = KvFuzz::FreshFolder(folderName);
    KvUserSettings::SetFilePath(KvFuzz::FreshFolder(folderName + QStringLiteral("-cfg")) + QStringLiteral("/Kvon.ini"));
    SetKvApp(&m_app);
    m_app.SetLoginUi(this);
    if (!m_app.OpenSettingsFile(KvFuzz::FreshFolder(folderName + QStringLiteral("-settings"))
                                + QStringLiteral("/Kvon.PST")))
        KvFuzz::Fail(QStringLiteral("no settings file"));
    m_app.SetIdentity();
    m_app.CreateDataTypes();
    m_path = MakeYearFile(year);
    // Kept as the first login left it: stamped, every module's tables made.
    {
        CFuzzSink sink;
        if (!Login())
            KvFuzz::Fail(QStringLiteral("no login on a new year file: ") + sink.Last());
        m_app.GetEnv().Close();
    }
    // Read after the block has closed the session, so these are the bytes of a file at rest; Reset
    // writes them back.
    m_made = KvFuzz::ReadFile(m_path);
}

CFuzzYearFile::~CFuzzYearFile()
{
    // The application and its login interface both point into this object, so they are cleared
    // here, before the members go away, and only after the session is closed.
    m_app.GetEnv().Close();
    m_app.SetLoginUi(nullptr);
    SetKvApp(nullptr);
}

CDaoDatabase* CFuzzYearFile::Db()
{
    return m_app.GetEnv().GetDatabase();
}

QString CFuzzYearFile::MakeYearFile(int year)
{
    const QString path = m_folder + QStringLiteral("/%1.chd").arg(year);
    CDaoDatabase db;
    db.Create(path);
    CDaoTransaction tr(&db);
    m_app.CreateYearFileTables(&db);
    m_app.InsertInitialRows(&db, year);
    tr.Commit();
    db.Close();
    return path;
}

bool CFuzzYearFile::Login()
{
    return m_app.OpenDataFile(m_path);
}

void CFuzzYearFile::StartOver()
{
    CFuzzSink sink;
    Reset();
    if (!Login())
        KvFuzz::Fail(QStringLiteral("no login on the year file as made: ") + sink.Last());
}

void CFuzzYearFile::Reset()
{
    PutFile(m_made);
}

void CFuzzYearFile::PutFile(QByteArrayView bytes)
{
    m_app.GetEnv().Close();
    // SQLite keeps its journal, write-ahead log and shared memory beside the database under these
    // suffixes. Left over from the former bytes, they could be applied to the new ones at the next
    // open.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(m_path + QLatin1String(suffix));
    if (!KvFuzz::WriteFile(m_path, bytes))
        KvFuzz::Fail(QStringLiteral("cannot write ") + m_path);
}

bool CFuzzYearFile::RunAccountSetForm(const KvLoginRequest& request, KvLoginChoice& choice)
{
    return RunFileDialogForm(request, choice);
}

bool CFuzzYearFile::RunFileDialogForm(const KvLoginRequest& request, KvLoginChoice& choice)
{
    CFileDialogLogin form(request.operatorNo, request.file,
                          m_app.GetEnv().GetExtension().isEmpty() ? QStringLiteral("chd")
                                                                  : m_app.GetEnv().GetExtension());
    form.SetCurrentOperator(request.current);
    form.SelectFile(request.file.isEmpty() ? m_path : request.file);
    if (!form.HasFile())
        return false;
    int entry = 0;
    const QStringList entries = form.OperatorEntries();
    // Without a match the entry stays 0, the first one; with several matches the last is taken.
    for (int i = 0; i < entries.size(); ++i)
        if (CFileDialogLogin::OperatorNumberOf(entries[i]) == m_operator)
            entry = i;
    if (form.Accept(entry, QString(), false) != CFileDialogLogin::Result::Accepted)
        return false;
    // Filled only after acceptance, so a refused login leaves the caller's choice untouched.
    choice.file = form.ChosenFile();
    choice.operatorNo = form.ChosenOperator();
    choice.rootFolder = m_folder;
    choice.loginMode = 1;
    choice.session = form.AcceptedSession();
    return true;
}
