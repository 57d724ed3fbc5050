#pragma once

#include "core/app/message_sink.h"

#include <QString>

#include <functional>

#include <QWidget>

class QGridLayout;
class QPainter;
class QLineEdit;
class QWidget;

// An area that a function paints (previews, swatches, pictures).
class CBbPaintArea final : public QWidget
{
public:
    using Painter = std::function<void(QPainter&, const QRect&)>;
    CBbPaintArea(int id, QSize size, Painter painter, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Painter m_painter;
};

// Small pieces shared by the report window's dialogs.
namespace BbDlgWidgets {

// An edit named editId with its spin arrows to the right (the up arrow
// named "<spinId>up", the down one "<spinId>down") in a grid row; step gets
// true for up and beeps itself when it refuses.
QLineEdit* AddSpinEdit(QWidget* dlg, QGridLayout* grid, int row, int column, int editId, int spinId,
                       std::function<void(bool up)> step);
// Enables an edit and its two arrows together.
void EnableSpinEdit(QWidget* dlg, int editId, int spinId, bool on);
// A refused step beeps.
void BeepUnless(bool stepped);
// Shows a refusal of a dialog's check and puts the focus on the control
// named focusId; false when there was a refusal.
bool Accept(QWidget* dlg, const QString& message, int focusId, const QString& caption = QString(),
            MsgIcon icon = MsgIcon::Warning);

} // namespace BbDlgWidgets
