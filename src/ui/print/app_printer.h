#pragma once

#include "core/print/paper_match.h"

#include <QList>
#include <QPageSize>
#include <QString>

#include <memory>

class QPrinter;
class QWidget;

// The application's printer, which every print job uses: empty until the
// user chooses one in the print set-up or a job takes the default. With no
// print queue on the machine the default is a PDF file, which counts as a
// printer: printing is impossible only when no printer at all can be set up.
//
// Before a job starts it matches the printer's paper to the size its layout
// asks for (SetPrinterPaper) and then sets the orientation (SetLandscape).
// Matching also measures the printer's resolution and its unprintable
// offsets, which the jobs use to place output. Lengths are 0.1 mm, sides of
// the portrait sheet.
class CAppPrinter
{
public:
    CAppPrinter();
    ~CAppPrinter();
    CAppPrinter(const CAppPrinter&) = delete;
    CAppPrinter& operator=(const CAppPrinter&) = delete;

    // The printer; null until chosen or taken.
    QPrinter* Printer() const { return m_printer.get(); }
    // Takes the default printer when there is none yet (a PDF file when no
    // print queue exists); false when no printer can be set up.
    bool EnsurePrinter();
    // Forgets the printer (the next job takes the default again).
    void Reset();

    // The print set-up command: the print dialog without page range and
    // selection; the chosen printer and its settings become the
    // application's. False when cancelled.
    bool OnFilePrintSetup(QWidget* parent);

    // Takes the default printer when there is none, then matches its paper.
    // False when there is no printer (the callers say "未安装打印机！").
    bool SetPrinterPaper(int& width, int& length, int& xResolution, int& yResolution);
    // Chooses the printer's paper for width x length (MatchPaperSize of
    // core/print) and sets it in portrait; returns the sheet's sides, the
    // resolutions (0 when the printer lists no paper) and stores the
    // unprintable offsets. False when the printer cannot be used.
    bool MatchPaperSize(int& width, int& length, int& xResolution, int& yResolution);
    // Turns the page to landscape or portrait.
    void SetLandscape(bool landscape);

    // The window the printer's file was last chosen for by a print job (the
    // name of the file proposed for that window); empty when no job chose
    // it (none yet, or it was chosen in the print set-up). Forgotten with
    // the printer.
    const QString& FileOwner() const { return m_fileOwner; }
    void SetFileOwner(const QString& window) { m_fileOwner = window; }

    // Half of (paper - printable width/length) of the paper last matched.
    int PrintableOffsetX() const { return m_nOffsetX; }
    int PrintableOffsetY() const { return m_nOffsetY; }

    // The papers of a printer in its order, with the page sizes they stand
    // for; a PDF file lists only the user-defined size.
    static QList<PaperSizeEntry> PaperList(const QPrinter& printer, QList<QPageSize>* sizes = nullptr);

private:
    std::unique_ptr<QPrinter> m_printer;
    int m_nOffsetX = 0;
    int m_nOffsetY = 0;
    QString m_fileOwner;
};

// The one application printer.
CAppPrinter& AppPrinter();
