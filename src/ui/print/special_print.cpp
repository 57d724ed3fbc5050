#include "ui/print/special_print.h"

#include "core/app/message_sink.h"
#include "core/app/user_settings.h"
#include "core/path/common_tools.h"
#include "core/path/file_path.h"
#include "core/print/print_paper.h"
#include "core/session/command_ids.h"
#include "core/text/gbk.h"
#include "ui/frame/main_window_ref.h"
#include "ui/print/app_printer.h"
#include "ui/print/page_preview_dlg.h"
#include "ui/print/print_font.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QWidget>

#include <algorithm>

namespace {

// Where the last file printed to went.
const QString kPdfFolderKey = QStringLiteral("Print/PdfFolder");

CSpecialPrint::DialogRunner& Runner()
{
    static CSpecialPrint::DialogRunner runner;
    return runner;
}

bool ShowPrintDialog(QPrinter& printer, CPrintInfo& info)
{
    QPrintDialog dlg(&printer, KvMainWindow());
    dlg.setMinMax(info.m_nMinPage, info.m_nMaxPage);
    dlg.setFromTo(info.m_nFromPage, info.m_nToPage);
    dlg.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile
                   | QAbstractPrintDialog::PrintShowPageSize);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    if (printer.printRange() == QPrinter::PageRange) {
        info.m_nFromPage = printer.fromPage();
        info.m_nToPage = printer.toPage();
    } else {
        info.m_nFromPage = info.m_nMinPage;
        info.m_nToPage = info.m_nMaxPage;
    }
    return true;
}

} // namespace

CSpecialPrint::CSpecialPrint() = default;
CSpecialPrint::~CSpecialPrint() = default;

CSpecialPrint::DialogRunner CSpecialPrint::SetDialogRunner(DialogRunner runner)
{
    DialogRunner previous = Runner();
    Runner() = std::move(runner);
    return previous;
}

QString CSpecialPrint::DocumentName()
{
    return Gbk::Left(DocumentTitle(), 31);
}

QString CSpecialPrint::DocumentTitle()
{
    const QWidget* main = KvMainWindow();
    return main ? main->windowTitle() : QString();
}

bool CSpecialPrint::OnPreparePrinting(CPrintInfo& info)
{
    int w = m_nPaperWidth, l = m_nPaperLength, xRes = 0, yRes = 0;
    if (!AppPrinter().SetPrinterPaper(w, l, xRes, yRes)) {
        KvMessageBox(QStringLiteral("未安装打印机！"), MsgIcon::Error);
        return false;
    }
    info.m_nMinPage = info.m_nFromPage = 1;
    info.m_nMaxPage = info.m_nToPage = 1;
    return DoPreparePrinting(info);
}

bool CSpecialPrint::DoPreparePrinting(CPrintInfo& info)
{
    info.m_nMaxPage = std::max(info.m_nMaxPage, info.m_nMinPage);
    info.m_nFromPage = info.m_nMinPage;
    info.m_nToPage = info.m_nMaxPage;
    if (!AppPrinter().EnsurePrinter())
        return false;
    QPrinter* printer = AppPrinter().Printer();
    info.m_pPrinter = printer;
    if (info.m_bDirect)
        return true;
    // Printing to a file: the dialog's file field offers this window's
    // file in the folder the last file went to, never a file chosen for
    // another window (the dialog asks before writing over a file).
    TakeWindow();
    const bool toFile = printer->outputFormat() == QPrinter::PdfFormat;
    if (toFile && ChooseFileAgain(*printer))
        printer->setOutputFileName(m_pdfFile);
    const DialogRunner& runner = Runner();
    if (!(runner ? runner(*printer, info) : ShowPrintDialog(*printer, info)))
        return false;
    if (printer->outputFormat() == QPrinter::PdfFormat)
        AppPrinter().SetFileOwner(m_window);
    return true;
}

void CSpecialPrint::TakeWindow()
{
    if (m_windowTaken)
        return;
    m_windowTaken = true;
    m_pdfFile = ProposedPdfFile();
    // The file's name stands for the window: its title, or none.
    m_window = QFileInfo(m_pdfFile).fileName();
}

bool CSpecialPrint::ChooseFileAgain(const QPrinter& printer) const
{
    const QString& owner = AppPrinter().FileOwner();
    return printer.outputFileName().isEmpty() || (!owner.isEmpty() && owner != m_window);
}

bool CSpecialPrint::ConfirmFile(QPrinter& printer)
{
    QString file = printer.outputFileName();
    if (ChooseFileAgain(printer)) {
        // The file dialog asks before writing over a file.
        file = QFileDialog::getSaveFileName(KvMainWindow(), QStringLiteral("打印到文件"), m_pdfFile,
                                            QStringLiteral("PDF (*.pdf)"));
        if (file.isEmpty())
            return false;
    } else if (QFileInfo::exists(file)) {
        KvMessage question;
        question.text = QStringLiteral("文件“%1”已存在。\n要替换它吗？").arg(QDir::toNativeSeparators(file));
        question.icon = MsgIcon::Question;
        question.buttons = MsgButtons::YesNo;
        question.noIsDefault = true;
        if (KvMessageBox(question) != MsgAnswer::Yes)
            return false;
    }
    printer.setOutputFileName(file);
    AppPrinter().SetFileOwner(m_window);
    return true;
}

QString CSpecialPrint::ProposedPdfFile()
{
    QString folder = KvUserSettings::Value(kPdfFolderKey).toString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    // The active document window's title, made fit to be a file name.
    const QWidget* main = KvMainWindow();
    const QMdiArea* area = main ? main->findChild<QMdiArea*>() : nullptr;
    const QMdiSubWindow* active = area ? area->activeSubWindow() : nullptr;
    QString name = active ? SafeFileName(active->windowTitle().trimmed()) : QString();
    if (name.isEmpty())
        name = QStringLiteral("打印");
    return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

void CSpecialPrint::OnPrepareDC(QPainter*, CPrintInfo&) {}
void CSpecialPrint::OnBeginPrinting(QPainter*, CPrintInfo&) {}
void CSpecialPrint::OnEndPrinting(QPainter*, CPrintInfo&) {}

void CSpecialPrint::OnPrint(QPainter* dc, CPrintInfo&)
{
    for (const CPrintField& field : m_fields)
        PrintField(dc, field);
}

void CSpecialPrint::PrintField(QPainter* dc, const CPrintField& field)
{
    const QPaintDevice* device = dc->device();
    // Device pixels per 0.1 mm.
    const double sx = device->widthMM() > 0 ? device->width() * 0.1 / device->widthMM() : device->logicalDpiX() / 254.0;
    const double sy = device->heightMM() > 0 ? device->height() * 0.1 / device->heightMM() : device->logicalDpiY() / 254.0;

    LogFont lf;
    CCommonTools::GetDefaultFont(&lf);
    lf.lfHeight = int(field.m_nHeight * sy * 2.5394735772853);
    lf.lfWeight = field.m_nWeight;
    lf.lfItalic = quint8(field.m_nItalic);
    lf.lfUnderline = quint8(field.m_nUnderline);
    lf.lfFaceName = field.m_sFace;
    const QFont font = MakePrintFont(lf, lf.lfHeight);

    const int x = int(field.m_nX * sx);
    const int y = int(field.m_nY * sy);
    QStringList lines;
    const int n = field.SplitLines(lines);

    dc->save();
    dc->setFont(font);
    const QFontMetrics fm(font, device);
    // The height of the text "A" in that font.
    const int lineHeight = fm.height();
    int top = y - (n - 1) * lineHeight / 2;
    for (const QString& line : lines) {
        dc->drawText(QPoint(x, top + fm.ascent()), line);
        top += lineHeight;
    }
    dc->restore();
}

void CSpecialPrint::LoadPaper(int project, CDaoDatabase* db)
{
    PrintPaper::Load(project, db, m_nPaperWidth, m_nPaperLength);
}

void CSpecialPrint::SavePaper(int project, CDaoDatabase* db) const
{
    PrintPaper::Save(project, db, m_nPaperWidth, m_nPaperLength);
}

bool CSpecialPrint::Render(QPaintDevice* device, CPrintInfo& info, const std::function<bool()>& newPage,
                           const std::function<bool(int)>& pageShown)
{
    QPainter dc;
    if (!dc.begin(device)) {
        OnEndPrinting(nullptr, info);
        KvMessageBox(QStringLiteral("打印作业无法启动！"), MsgIcon::Error);
        return false;
    }
    OnBeginPrinting(&dc, info);

    const int lo = std::min(info.m_nMinPage, info.m_nMaxPage);
    const int hi = std::max(info.m_nMinPage, info.m_nMaxPage);
    const int from = std::clamp(info.m_nFromPage, lo, hi);
    const int to = std::clamp(info.m_nToPage, lo, hi);
    const int step = to >= from ? 1 : -1;
    bool aborted = false;
    bool first = true;
    info.m_bContinuePrinting = true;
    for (int page = from;; page += step) {
        info.m_nCurPage = page;
        OnPrepareDC(&dc, info);
        if (!info.m_bContinuePrinting)
            break;
        if (pageShown && !pageShown(page)) {
            aborted = true;
            break;
        }
        if (!first && !newPage()) {
            aborted = true;
            break;
        }
        first = false;
        OnPrepareDC(&dc, info);
        OnPrint(&dc, info);
        if (page == to)
            break;
    }
    dc.end();
    OnEndPrinting(&dc, info);
    return !aborted;
}

bool CSpecialPrint::Print(int commandId)
{
    TakeWindow();
    CPrintInfo info;
    info.m_bDirect = commandId == CommandId::FilePrintDirect;
    if (!OnPreparePrinting(info)) {
        ReleasePrinter();
        return false;
    }
    return PrintPages(info);
}

bool CSpecialPrint::PrintPages(CPrintInfo& info)
{
    QPrinter* printer = info.m_pPrinter ? info.m_pPrinter : AppPrinter().Printer();
    if (!printer)
        return false;
    TakeWindow();
    const bool toFile = printer->outputFormat() == QPrinter::PdfFormat;
    // Without the print dialog nothing has named the file for this job.
    if (toFile && (info.m_bDirect || printer->outputFileName().isEmpty()) && !ConfirmFile(*printer))
        return false;
    const QString file = toFile ? printer->outputFileName() : QString();
    // A print queue takes a short name; a file's title is whole.
    printer->setDocName(toFile ? DocumentTitle() : DocumentName());

    QWidget* main = KvMainWindow();
    // Disabling the main window takes the focus out of it, and once it is
    // active again the first window of its area would take the focus and
    // become the active one: the focus goes back where it was. The progress
    // window belongs to no window, so when it goes the window that was
    // active is made active again.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const QPointer<QWidget> mainFocus = main ? main->focusWidget() : nullptr;
    const QPointer<QWidget> active = QApplication::activeWindow() ? QApplication::activeWindow() : main;
    QProgressDialog status(QString(), QStringLiteral("取消"), 0, 0);
    status.setWindowTitle(QStringLiteral("正在打印"));
    status.setMinimumDuration(0);
    if (main)
        main->setEnabled(false);
    status.show();
    const bool ok = Render(
        printer, info, [printer] { return printer->newPage(); },
        [&status](int page) {
            status.setLabelText(QStringLiteral("正在打印第 %1 页").arg(page));
            QApplication::processEvents();
            return !status.wasCanceled();
        });
    if (main)
        main->setEnabled(true);
    if (mainFocus)
        mainFocus->setFocus();
    if (focus)
        focus->setFocus();
    status.close();
    if (active && active->isVisible())
        active->activateWindow();
    if (ok && !file.isEmpty())
        KvUserSettings::SetValue(kPdfFolderKey, QFileInfo(file).absolutePath());
    ReleasePrinter();
    return ok;
}

void CSpecialPrint::ReleasePrinter()
{
    // A job that did not end leaves the printer active: every later job
    // would fail on it.
    QPrinter* printer = AppPrinter().Printer();
    if (printer && printer->printerState() == QPrinter::Active)
        printer->abort();
}

bool CSpecialPrint::Preview(QWidget* parent)
{
    TakeWindow();
    CPrintInfo info;
    // The preview shows every page, without the print dialog.
    info.m_bDirect = true;
    if (!OnPreparePrinting(info) || !info.m_pPrinter)
        return false;
    // The counters that print a page, as the print loop runs them.
    QList<int> counters;
    const int lo = std::min(info.m_nMinPage, info.m_nMaxPage);
    const int hi = std::max(info.m_nMinPage, info.m_nMaxPage);
    const int from = std::clamp(info.m_nFromPage, lo, hi);
    const int to = std::clamp(info.m_nToPage, lo, hi);
    const int step = to >= from ? 1 : -1;
    for (int counter = from;; counter += step) {
        CPrintInfo probe = info;
        probe.m_nCurPage = counter;
        OnPrepareDC(nullptr, probe);
        if (!probe.m_bContinuePrinting)
            break;
        counters.append(counter);
        if (counter == to)
            break;
    }
    QPrinter* printer = info.m_pPrinter;
    // Each page is drawn when the preview shows it.
    auto draw = [this, info](QPainter* dc, int counter) {
        CPrintInfo page = info;
        page.m_nCurPage = counter;
        OnPrepareDC(dc, page);
        if (page.m_bContinuePrinting)
            OnPrint(dc, page);
    };
    // The preview's print is a print of the same job: the same paper, the
    // file named once, the printer left usable.
    auto print = [this, info] {
        CPrintInfo pages = info;
        PrintPages(pages);
    };
    CPagePreviewDlg dlg(counters, QSize(printer->width(), printer->height()), printer->logicalDpiX(),
                        printer->logicalDpiY(), draw, print, parent);
    dlg.exec();
    ReleasePrinter();
    return true;
}
