#pragma once

#include "core/print/print_field.h"
#include "ui/print/print_info.h"

#include <QString>

#include <functional>

class CDaoDatabase;
class QPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

// The program's own print job, for printing that does not come from a
// document view. Print runs the whole sequence (paper, print dialog,
// document, pages) through the virtual steps below. The job's own page step
// prints its fields at fixed positions on a sheet of its paper size, which
// is how forms are overprinted onto pre-printed stationery; the list printer
// and the coordinate chart derive from it.
class CSpecialPrint
{
public:
    CSpecialPrint();
    virtual ~CSpecialPrint();
    CSpecialPrint(const CSpecialPrint&) = delete;
    CSpecialPrint& operator=(const CSpecialPrint&) = delete;

    // The print loop on the application's printer: CommandId::FilePrint with
    // the print dialog, FilePrintDirect without. False when it ended before a
    // document was printed or the document was aborted.
    virtual bool Print(int commandId);
    // The pages of a prepared job on its printer, with the progress window.
    // Printing to a file without the print dialog (printing directly, the
    // preview's print) asks for the file when it is not one chosen for this
    // job's window (proposing the window's file), and asks before writing
    // over a file that is there. The printer is usable by the next job
    // whatever happened; the window printed stays the active one, with the
    // focus where it was.
    bool PrintPages(CPrintInfo& info);
    // Ends what a job left on the application's printer: a job still active
    // is aborted.
    static void ReleasePrinter();
    // The file a print to a file proposes: the active document window's
    // title (its characters a file name may not hold as "_"; "打印" without
    // a window) in the folder the last file went to (else the documents
    // folder).
    static QString ProposedPdfFile();
    // Chooses the job's paper on the application's printer ("未安装打印机！"
    // when there is none), offers one page, then DoPreparePrinting.
    virtual bool OnPreparePrinting(CPrintInfo& info);
    // The print dialog, unless printing directly; false when cancelled.
    // Printing to a file, the dialog offers the file last chosen for this
    // job's window, else the window's own (ProposedPdfFile).
    virtual bool DoPreparePrinting(CPrintInfo& info);
    virtual void OnPrepareDC(QPainter* dc, CPrintInfo& info);
    virtual void OnBeginPrinting(QPainter* dc, CPrintInfo& info);
    // Prints every field in array order.
    virtual void OnPrint(QPainter* dc, CPrintInfo& info);
    virtual void OnEndPrinting(QPainter* dc, CPrintInfo& info);

    // The document and page part of the loop on any paint device (the
    // printer, or a recording device in tests): begin printing, the chosen
    // pages clamped to the range (counting down when the last is below the
    // first) with newPage between pages, end printing. pageShown is told each
    // page number before it prints and returns false when the user aborts.
    // False when the document could not start or was aborted.
    bool Render(QPaintDevice* device, CPrintInfo& info, const std::function<bool()>& newPage,
                const std::function<bool(int)>& pageShown = {});

    // Prepares the job without the print dialog and shows its pages in the
    // page-at-a-time preview (CPagePreviewDlg), each page drawn when it is
    // shown; its print button prints every page on the job's printer. False
    // when the job was refused.
    bool Preview(QWidget* parent);

    // Prints one field: its lines spread evenly above and below its y.
    static void PrintField(QPainter* dc, const CPrintField& field);

    // The paper of a print project (item 0 of its group) into the job.
    void LoadPaper(int project, CDaoDatabase* db);
    void SavePaper(int project, CDaoDatabase* db) const;

    // The print dialog step can be replaced (tests answer it without a
    // window); returns the previous one. Null restores the dialog.
    using DialogRunner = std::function<bool(QPrinter& printer, CPrintInfo& info)>;
    static DialogRunner SetDialogRunner(DialogRunner runner);

    // The name of the printed document: the main window's caption cut to
    // 31 GBK bytes, characters whole. A PDF file's title is the caption
    // whole (DocumentTitle).
    static QString DocumentName();
    static QString DocumentTitle();

    int m_nPaperWidth = 2100;
    int m_nPaperLength = 2970;
    CPrintFieldArray m_fields;

private:
    // The window the job prints (the active document window when the job
    // starts) and the file a print of it to a file proposes.
    void TakeWindow();
    // Whether the printer's file is to be chosen again for this job: none
    // is named, or a job for another window chose it.
    bool ChooseFileAgain(const QPrinter& printer) const;
    // The file of a job without the print dialog: asked for, or confirmed
    // when it is there. False when the user gave none.
    bool ConfirmFile(QPrinter& printer);

    bool m_windowTaken = false;
    QString m_window;
    QString m_pdfFile;
};
