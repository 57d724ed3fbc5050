#pragma once

#include <QColor>
#include <QDialog>
#include <QString>

// The percentage shown for a position of a range: position * 100 / range,
// 0 for a range of 0 or less.
int ProgressPercent(int position, int range);
// Where the done part of a bar from left over width ends; left for a range
// of 0 or less (an empty bar).
double ProgressSplit(int left, int width, int position, int range);
// The text drawn across the bar, "25％".
QString ProgressText(int position, int range);

// A small modeless window without a caption that shows a percentage across
// a bar. Begin shows it at position 1; each StepIt draws the current
// position and then advances it, never beyond the range.
class CProgressDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CProgressDlg(QWidget* parent = nullptr);

    // Sets the range and places the window over the main window: centred
    // across, its top two of its own heights above the main window's bottom.
    bool Create(int range, QWidget* parent = nullptr);
    virtual void StepIt();
    virtual void Begin();
    virtual void End();

    int Range() const { return m_nRange; }
    int Position() const { return m_nPos; }
    // The text of the last drawing.
    QString ShownText() const { return m_shown; }

    QColor m_barColor{0, 0, 128};

protected:
    void paintEvent(QPaintEvent* event) override;
    // Draws the bar with the percentage of the current position.
    virtual void DrawProgress(QPainter& painter);

private:
    int m_nRange = 100;
    int m_nPos = 1;
    QString m_shown;
};
