#pragma once

#include <QDialog>
#include <QPicture>

#include <functional>

class QLabel;
class QPainter;
class QPushButton;

// The print preview of a print job (CSpecialPrint::Preview): one page at a
// time, drawn when it is shown, so the first page is there at once however
// many pages follow. Previous and next page, print (every page, on the
// printer the preview was made for) and close.
class CPagePreviewDlg : public QDialog
{
    Q_OBJECT

public:
    // draw(painter, counter) draws the page of the job's counter; pages are
    // the counters that print a page, in order.
    using PageDrawer = std::function<void(QPainter*, int)>;
    CPagePreviewDlg(const QList<int>& pages, const QSize& pagePixels, int dpiX, int dpiY, PageDrawer draw,
                    std::function<void()> print, QWidget* parent = nullptr);

    int PageCount() const { return int(m_pages.size()); }
    // The page shown, from 0.
    int CurrentPage() const { return m_current; }
    void ShowPage(int index);
    // Pages drawn so far (a page is drawn when shown).
    int DrawnPages() const { return m_drawn; }
    // The drawn page, in the printer's pixels.
    const QPicture& Picture() const { return m_picture; }

    QPushButton* PreviousButton() const { return m_previous; }
    QPushButton* NextButton() const { return m_next; }
    QPushButton* PrintButton() const { return m_print; }
    QString PageText() const;

private:
    class Canvas;

    QList<int> m_pages;
    QSize m_pagePixels;
    int m_dpiX;
    int m_dpiY;
    PageDrawer m_draw;
    QPicture m_picture;
    int m_current = -1;
    int m_drawn = 0;
    Canvas* m_canvas = nullptr;
    QLabel* m_pageLabel = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_print = nullptr;
};
