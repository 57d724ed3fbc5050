#pragma once

#include <QString>

class CKvApp;

// The logged-in operator sets, changes or removes his own password in two
// stages: first the old password is checked, then the new one is typed
// twice. A password is never kept, shown or logged: the year file and the
// session hold only its digest form (NULL, and the empty text, for none).
// The messages carry the caption KvIdentity::ShortCaption.
class COperatorPasswordChange
{
public:
    enum class Result {
        WrongOld,   // 老口令校验不能通过！
        NewStage,   // the old password passed; the new one is asked
        Mismatch,   // 两次输入不一致！请重新确认。
        Unchanged,  // the new password is the stored one: nothing written
        Set,        // stored as a digest: 您的口令设置成功，请牢记之！
        Removed,    // stored as NULL: 您的口令已被取消!
    };

    explicit COperatorPasswordChange(CKvApp& app);

    // 0 while the old password is asked, 1 while the new one is.
    int Stage() const { return m_stage; }
    // OK of the dialog: in stage 0 typed is the old password (confirm is
    // not used), in stage 1 the new one and its confirmation. A password
    // stored as typed that passes stage 0 is stored as a digest from then
    // on.
    Result Submit(const QString& typed, const QString& confirm);

private:
    CKvApp& m_app;
    int m_stage = 0;
};
