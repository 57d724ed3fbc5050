#pragma once

#include <QComboBox>
#include <QSize>

#include <optional>

// A box of the report window's format bar. Its size hints measure every
// entry; boxes with the same entries, font and style share them, so a new
// window's boxes are measured once per run of the program, not per window.
class CKvarFormatBox final : public QComboBox
{
public:
    explicit CKvarFormatBox(QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    // The hint a box like this one was given, else the box's own (each
    // hint is asked for only when the layout asks for it, as a box that
    // keeps its hints to itself does).
    QSize SharedHint(bool minimum) const;
    void Forget()
    {
        m_size.reset();
        m_minimum.reset();
    }

    mutable std::optional<QSize> m_size;
    mutable std::optional<QSize> m_minimum;
};
