#pragma once

#include "core/login/login_ui.h"
#include "product/kvon_app.h"

#include <QString>

class CDaoDatabase;

// The program's application with its modules, and a year file made by the
// program's own steps in a folder of the run ("<folder>/2026.chd") and
// logged in to once (closed again). Login
// runs the program's open path with the file-dialog form's model choosing
// the first operator (the administrator "101" of a new file) with no
// password. Installed as the application while it lives; one per run.
class CFuzzYearFile : public IKvLoginUi
{
public:
    explicit CFuzzYearFile(const QString& folderName, int year = 2026);
    ~CFuzzYearFile() override;
    CFuzzYearFile(const CFuzzYearFile&) = delete;
    CFuzzYearFile& operator=(const CFuzzYearFile&) = delete;

    CKvonApp& App() { return m_app; }
    CDaoDatabase* Db();
    QString Folder() const { return m_folder; }
    QString Path() const { return m_path; }

    // Opens the year file through the program's login; false when the
    // program refused it.
    bool Login();
    // Reset and Login, every question answered Yes; a failure ends the run.
    void StartOver();
    void SetOperator(const QString& number) { m_operator = number; }
    // Closes the session and puts the year file back as it was made.
    void Reset();
    // Closes the session and puts these bytes in the year file's place.
    void PutFile(QByteArrayView bytes);
    // Makes another year file of the program beside it (the same steps).
    QString MakeYearFile(int year);

    bool RunAccountSetForm(const KvLoginRequest& request, KvLoginChoice& choice) override;
    bool RunFileDialogForm(const KvLoginRequest& request, KvLoginChoice& choice) override;

private:
    CKvonApp m_app;
    QString m_folder;
    QString m_path;
    QByteArray m_made;
    QString m_operator = QStringLiteral("101");
};
