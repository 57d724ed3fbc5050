#pragma once

#include "core/login/account_set_entries.h"

#include <QList>
#include <QString>

#include <memory>

class CKvEnv;

// The operator of the running session as the login forms see him: the open
// year file, the number, the name and the stored password verifier. All
// empty at start-up.
struct KvLoginOperator
{
    QString filePath;
    QString number;
    QString name;
    QString password;
};

// What a login form is shown with.
struct KvLoginRequest
{
    QString file;       // year file to preselect (may be empty)
    int fileYear = 0;   // its year, known from the login's one probe of it; 0 without
    QString operatorNo; // operator to preselect (may be empty)
    QString rootFolder; // account-set root folder (account-set form)
    int listStyle = 0;  // view style of the account-set list
    KvLoginOperator current;
    // The file's row and operators, read by that probe when the account-set
    // form follows; its list takes them instead of opening the file again.
    // No path without.
    KvAccountSetRow probedRow;
    QList<KvOperatorEntry> probedOperators;
};

// What a login form hands back on OK.
struct KvLoginChoice
{
    QString file;
    QString operatorNo;
    QString rootFolder;
    int loginMode = 1; // 1: the file-dialog form next time, 0: the account-set form
    int listStyle = 0;
    // The chosen file as the form opened and checked it, open as the chosen
    // operator; the login takes it over instead of opening the file again.
    // Null when the form opened none.
    std::shared_ptr<CKvEnv> session;
};

// The login's windows as the application's login flow needs them: the two
// login forms (each checks file, operator and password itself and returns
// false on cancel) and the main window's parts that follow a login. The
// widget layer installs one (CKvApp::SetLoginUi); tests install fakes.
class IKvLoginUi
{
public:
    virtual ~IKvLoginUi() = default;
    // The account-set list form.
    virtual bool RunAccountSetForm(const KvLoginRequest& request, KvLoginChoice& choice) = 0;
    // The file-dialog form.
    virtual bool RunFileDialogForm(const KvLoginRequest& request, KvLoginChoice& choice) = 0;
    // After the session opened: the main window's title shows the file.
    virtual void OnSessionOpened() {}
    // Puts the template box where the settings database says.
    virtual void RestoreTemplateBox() {}
    // Shows the template box once every module refreshed its window.
    virtual void ShowTemplateBox() {}
};
