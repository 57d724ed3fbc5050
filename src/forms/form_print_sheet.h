#pragma once

class CPageSet;
struct CGridLayout;

// The sheet a form print job asks the printer for and the grid's scales on
// it. The page settings keep the page as printed and the orientation in
// PageCopies (0 landscape); the printer takes the sheet in portrait, short
// side first, and turns it itself.
class CFormPrintSheet
{
public:
    // What the page count of a job allows.
    enum PageCheck {
        Prints,      // the job prints
        NoPage,      // not one body row fits a page: refused with a message
        TooManyPages // more pages than body rows: refused silently
    };

    explicit CFormPrintSheet(const CPageSet& pageSet);

    bool IsLandscape() const { return m_landscape; }
    // The sheet in portrait, in tenths of a millimetre.
    int Width() const { return m_width; }
    int Length() const { return m_length; }

    // Sets the layout's printing scales for the printer's resolution in dots
    // per inch: pixels per tenth of a millimetre across and down, and the
    // font scale.
    static void SetPrinterScales(CGridLayout& layout, int xDpi, int yDpi);
    static PageCheck CheckPageCount(int pages, int bodyRows);

private:
    bool m_landscape = false;
    int m_width = 0;
    int m_length = 0;
};
