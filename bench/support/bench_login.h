#pragma once

#include "core/login/login_ui.h"

#include <QString>

#include <utility>

// The login of a benchmark that starts the whole program: every form the
// login shows is answered with one year file and one operator.
class CBenchLogin : public IKvLoginUi
{
public:
    CBenchLogin(QString file, QString operatorNo) : m_file(std::move(file)), m_operatorNo(std::move(operatorNo)) {}
    bool RunAccountSetForm(const KvLoginRequest&, KvLoginChoice& c) override { return Pick(c); }
    bool RunFileDialogForm(const KvLoginRequest&, KvLoginChoice& c) override { return Pick(c); }

private:
    bool Pick(KvLoginChoice& c)
    {
        c.file = m_file;
        c.operatorNo = m_operatorNo;
        return true;
    }
    QString m_file;
    QString m_operatorNo;
};
