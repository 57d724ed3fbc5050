/*
 * Decides what two password edits mean when set against the stored forms. OnConfirm picks the next
 * step from the texts, NewValue extracts what was newly typed, ConfirmRefusal compares it with the
 * repeated entry, and NewStoredForms works out the forms to save. The stored members never change,
 * so each method can compare with the starting state.
 */
#include "report/editor/bb_password_choice.h"

#include "core/session/operator.h"

QString CBbPasswordChoice::Placeholder()
{
    return QStringLiteral("********");
}

QString CBbPasswordChoice::Pattern()
{
    return QStringLiteral("[0-9A-Za-z]{0,%1}").arg(kMaxLength);
}

CBbPasswordChoice::CBbPasswordChoice(const QString& storedRead, const QString& storedWrite)
    : m_read(storedRead), m_write(storedWrite)
{
}

QString CBbPasswordChoice::StartWrite() const
{
    return m_write.isEmpty() ? QString() : Placeholder();
}

QString CBbPasswordChoice::StartRead() const
{
    return m_read.isEmpty() ? QString() : Placeholder();
}

QString CBbPasswordChoice::NewValue(const QString& text, bool write) const
{
    const QString start = write ? StartWrite() : StartRead();
    // Empty is returned for an untouched edit and for a cleared one alike; callers that must tell
    // them apart look at the text itself.
    return text == start || text == Placeholder() ? QString() : text;
}

CBbPasswordChoice::Step CBbPasswordChoice::OnConfirm(const QString& writeText, const QString& readText,
                                                     bool tookOver) const
{
    // Must come first: with nothing stored and both edits empty, the dialog simply cancels. The
    // next test needs a stored password, so empty edits there mean removal.
    if (writeText == StartWrite() && readText == StartRead())
        return Step::Cancel;
    if ((!m_read.isEmpty() || !m_write.isEmpty()) && writeText.isEmpty() && readText.isEmpty())
        return Step::RemoveBoth;
    // A read-only password alone leads to the question. Once it is answered yes, tookOver lets the
    // same texts reach Confirm.
    if (!readText.isEmpty() && writeText.isEmpty() && !tookOver)
        return Step::AskTakeOver;
    return Step::Confirm;
}

bool CBbPasswordChoice::NewStoredForms(const QString& writeText, const QString& readText, QString* write,
                                       QString* read) const
{
    // A new value is converted, a cleared edit gives an empty form, and an untouched placeholder
    // keeps the stored form.
    const auto form = [](const QString& text, const QString& stored, const QString& newValue) {
        if (!newValue.isEmpty())
            return COperator::MakePasswordText(newValue);
        return text.isEmpty() ? QString() : stored;
    };
    QString r = form(readText, m_read, NewValue(readText, false));
    QString w = form(writeText, m_write, NewValue(writeText, true));
    if (writeText.isEmpty() && !readText.isEmpty()) {
        // The modify password takes over the read-only one.
        const QString typed = NewValue(readText, false);
        // An untouched read-only edit has no typed value, so its stored form is reused.
        w = typed.isEmpty() ? m_read : COperator::MakePasswordText(typed);
    }
    // Returns before either output is written, so on false the caller's strings are untouched.
    if (r == m_read && w == m_write)
        return false;
    *read = r == m_read ? COperator::StoredForm(r) : r;
    *write = w == m_write || w == m_read ? COperator::StoredForm(w) : w;
    return true;
}

QString CBbPasswordChoice::ConfirmRefusal(const QString& newWrite, const QString& newRead, const QString& confirmWrite,
                                          const QString& confirmRead, int* focus)
{
    // The focus is set even when both match. If both differ, it goes to the modify edit, 1045.
    const bool writeOk = newWrite == confirmWrite;
    const bool readOk = newRead == confirmRead;
    *focus = writeOk ? 1057 : 1045;
    if (!writeOk && !readOk)
        return QStringLiteral("确认的密码与先前输入的不一致。");
    if (!writeOk)
        return QStringLiteral("确认的修改密码与先前输入的不一致。");
    if (!readOk)
        return QStringLiteral("确认的只读密码与先前输入的不一致。");
    return QString();
}

QString CBbPasswordChoice::TakeOverQuestion()
{
    return QStringLiteral("    设置了只读权限密码必须同时设置修改权密码。\r\r"
                          "若您坚持不设置修改权限密码，则本系统自动为您设\r\r"
                          "置修改权限密码与只读权限密码一样样。\r\r\r您愿意这样做吗？");
}

QString CBbPasswordChoice::RememberMessage()
{
    return QStringLiteral("请牢记密码。存盘时，系统将提示“其他设置”已改变，\r\r"
                          "您应确保其他设置被选中并存盘，否则设置无效。");
}
