#include "forms_ui/designer/designer_widgets.h"

#include <QLineEdit>
#include <QSpinBox>

namespace {
// The typed text stays in the edit even outside the range.
class CFreeSpin final : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;
    QValidator::State validate(QString& text, int&) const override
    {
        for (const QChar c : text)
            if (!c.isDigit() && c != QLatin1Char('-') && c != QLatin1Char(' '))
                return QValidator::Invalid;
        return QValidator::Acceptable;
    }
    void fixup(QString&) const override {}
};
} // namespace

namespace DesignerWidgets {

QSpinBox* Spin(QWidget* parent)
{
    auto* s = new CFreeSpin(parent);
    s->setKeyboardTracking(false);
    s->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    return s;
}

void SetSpin(QSpinBox* spin, int low, int high, const QString& text)
{
    spin->setRange(low, qMax(low, high));
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok && v >= low && v <= high)
        spin->setValue(v);
    // The edit shows the text as it is, even outside the range.
    if (QLineEdit* e = spin->findChild<QLineEdit*>())
        e->setText(text);
}

} // namespace DesignerWidgets
