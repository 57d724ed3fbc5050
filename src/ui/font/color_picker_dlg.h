#pragma once

#include "core/sys/color_ref.h"

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

class QPushButton;
class QWidget;

// The colour popup of the font dialog: 16 standard colours in two columns
// of eight. A click on a cell picks its colour; "保持原状" closes with no
// colour (keep as is); "取消选择" cancels. It opens below the calling button,
// or above it when it would reach below the screen.
class CColorPickerDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kCells = 16;

    // current: the colour now in use (its cell starts highlighted), or none;
    // x, y: the calling button's left edge and bottom on the screen.
    CColorPickerDlg(std::optional<ColorRef> current, int x, int y, int buttonHeight, QWidget* parent = nullptr);

    // After OK: whether a colour was picked (false: keep as is), and which.
    bool IsPicked() const { return m_bPicked; }
    ColorRef Colour() const { return m_colour; }
    int Highlighted() const { return m_nHighlighted; }

    static ColorRef CellColour(int cell);
    static QString CellLabel(int cell);
    // The cell with that colour, or -1.
    static int CellOf(ColorRef colour);
    // A cell's rectangle in the cell area: the area less 2 pixels at the
    // sides and 4 at top and bottom, in 8 rows and 4 quarters; the left
    // column in the first quarter, the right one in the third.
    static QRect CellRect(const QRect& area, int cell);
    // The popup's top-left corner: (x, y), or above the button when the
    // popup would reach below screenBottom.
    static QPoint PopupPosition(int x, int y, int buttonHeight, int popupHeight, int screenBottom);

    // The cell at a point of the cell area, or -1.
    int CellAt(const QPoint& pos) const;
    QWidget* CellArea() const { return m_pArea; }
    void PickCell(int cell);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void PaintCells();
    void KeepAsIs();

    ColorRef m_colour = 0;
    bool m_bPicked = false;
    int m_nHighlighted = -1;
    int m_nX;
    int m_nY;
    int m_nButtonHeight;
    QWidget* m_pArea;
};
