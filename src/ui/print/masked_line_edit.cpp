/*
 * Builds a line edit whose validator runs the whole text through IsValidInput at each typed
 * change, so a change the mask rejects does not go in.
 */
#include "ui/print/masked_line_edit.h"

#include "core/mask/input_mask.h"

#include <QLineEdit>
#include <QValidator>

namespace {

class CMaskValidator final : public QValidator
{
public:
    CMaskValidator(const QString& mask, int limit, int limit2, QObject* parent)
        : QValidator(parent), m_mask(mask), m_limit(limit), m_limit2(limit2)
    {
    }
    State validate(QString& input, int&) const override
    {
        // Intermediate is never answered, so a half-typed text must itself pass the mask.
        return IsValidInput(input, QString(), 0, m_mask, m_limit, m_limit2) ? Acceptable : Invalid;
    }

private:
    QString m_mask;
    int m_limit;
    int m_limit2;
};

} // namespace

QLineEdit* MakeMaskedLineEdit(const QString& mask, int limit, int limit2, int maxLength, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    // The edit is the validator's parent and deletes it.
    edit->setValidator(new CMaskValidator(mask, limit, limit2, edit));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}
