#include "ui/edit/mask_edit.h"

#include "core/text/number_text.h"
#include "core/text/number_format.h"
#include "ui/dialog/calculator_runner.h"
#include "ui/edit/mask_validator.h"

#include <QKeyEvent>

CMaskEdit::CMaskEdit(QWidget* parent) : QLineEdit(parent), m_pValidator(new CMaskValidator(this))
{
    connect(this, &QLineEdit::textChanged, this, &CMaskEdit::OnTextChanged);
}

void CMaskEdit::SetMask(const QString& mask, int limit, int limit2)
{
    m_sMask = mask == QLatin1String("MDBSTRING") ? QStringLiteral("STRING NOT |[]'") : mask;
    m_nLimit = limit;
    m_nLimit2 = limit2;
    m_pValidator->SetMask(m_sMask, m_nLimit, m_nLimit2);
    setValidator(m_sMask.isEmpty() ? nullptr : m_pValidator);
}

bool CMaskEdit::IsWritable() const
{
    return !isReadOnly() && isEnabled() && isVisible();
}

void CMaskEdit::OnTextChanged(const QString& text)
{
    if (m_pValidator->IsAllowed(text) || m_pValidator->IsBeingTyped(text)) {
        m_sLastValid = text;
        return;
    }
    // Set from the program (typing and pasting never get here): back to the
    // last valid text; the second change finds that one valid.
    if (text != m_sLastValid)
        setText(m_sLastValid);
}

void CMaskEdit::ShowCalculator()
{
    const bool writable = IsWritable();
    const double value = TextToDouble(text());
    const QString expression = FormatPlainNumber(value, 0, 6);   // empty for zero
    QString result;
    if (RunCalculator(writable, expression, &result) && writable)
        setText(result);
}

void CMaskEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F12 && event->modifiers() == Qt::NoModifier) {
        ShowCalculator();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
