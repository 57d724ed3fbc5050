/*
 * Judges a text against the stored mask and limits: validate() tries the whole text first, then
 * the text as one keystroke after an allowed beginning. With an empty mask any text is allowed.
 */
#include "ui/edit/mask_validator.h"

#include "core/mask/input_mask.h"

void CMaskValidator::SetMask(const QString& mask, int limit, int limit2)
{
    m_sMask = mask;
    m_nLimit = limit;
    m_nLimit2 = limit2;
}

bool CMaskValidator::IsAllowed(const QString& text) const
{
    if (m_sMask.isEmpty())
        return true;
    // The whole candidate is checked as typed into an empty field.
    return IsValidInput(text, QString(), 0, m_sMask, m_nLimit, m_nLimit2);
}

bool CMaskValidator::IsBeingTyped(const QString& text) const
{
    if (text.isEmpty())
        return false;
    const QString before = text.chopped(1);
    // For "12." this asks about "." typed at position 2 after "12", which must itself be allowed.
    return IsAllowed(before) && IsValidInput(text.right(1), before, int(before.size()), m_sMask, m_nLimit, m_nLimit2);
}

QValidator::State CMaskValidator::validate(QString& input, int&) const
{
    if (IsAllowed(input))
        return Acceptable;
    return IsBeingTyped(input) ? Intermediate : Invalid;
}
