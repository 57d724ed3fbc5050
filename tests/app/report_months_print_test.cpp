// January's and February's sub-tables of a report open side by side in the
// running program, printed to PDF files one after the other, with Ctrl+P and
// with the preview's 打印: each print proposes the file of the window it
// prints, never writes over a file unasked, and leaves that window the
// active one with the focus in its pane.
#include "core/app/message_sink.h"
#include "main_menu.h"
#include "pdf_text.h"
#include "report/editor_ui/kvar_child_frm.h"
#include "report/editor_ui/kvar_view.h"
#include "report_program.h"
#include "ui/print/app_printer.h"
#include "ui/print/page_preview_dlg.h"
#include "ui_test_util.h"
#include "when_modal.h"

#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>

namespace {

enum class PrintBy { CtrlP, PreviewsPrint };

const char* Name(PrintBy how)
{
    return how == PrintBy::CtrlP ? "Ctrl+P" : "the preview's 打印";
}

QByteArray Digest(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1) : QByteArray();
}

class ReportMonthsPrintTest : public ReportProgram
{
protected:
    void SetUp() override
    {
        ReportProgram::SetUp();
        if (HasFatalFailure())
            return;
        // The report laid out to be printed: A4, 2 cm margins, 3 cm columns,
        // no fixed rows or columns.
        ChangeReport5([](CKvarData& sheet) {
            sheet.arColWidth.fill(300);
            sheet.arRowHeight.fill(100);
            sheet.sizePaper = {2100, 2970};
            sheet.rectBound = {200, 200, 200, 200};
            sheet.rectStatic = {0, 0, 0, 0};
        });
        if (HasFatalFailure())
            return;
        if (!HasPdfToText())
            GTEST_SKIP() << "pdftotext is not installed";
        // The program just started: no printer taken, no file named yet.
        AppPrinter().Reset();
    }
    void TearDown() override
    {
        ReportProgram::TearDown();
        AppPrinter().Reset();
    }

    // The program shown with January's and February's sub-tables of the
    // report open, each with its own figure typed into its first cell;
    // February is the active window.
    void OpenTwoMonths()
    {
        CKvarTree* tree = ShowMonthSubTables();
        ASSERT_NE(tree, nullptr);
        m_january = Open(tree, QStringLiteral("(1)月"));
        ASSERT_NE(m_january, nullptr);
        Type(m_january, kJanuary);
        m_february = Open(tree, QStringLiteral("(2)月"));
        ASSERT_NE(m_february, nullptr);
        ASSERT_NE(m_january, m_february);
        Type(m_february, kFebruary);
        ASSERT_EQ(Active(), m_february);
    }
    CKvarChildFrm* Open(CKvarTree* tree, const QString& month)
    {
        QTreeWidgetItem* report = tree->Root()->child(0);
        for (int i = 0; i < report->childCount(); ++i)
            if (report->child(i)->text(0) == month)
                tree->setCurrentItem(report->child(i));
        tree->OnOpen();
        QApplication::processEvents();
        return Active();
    }
    CKvarChildFrm* Active() const { return qobject_cast<CKvarChildFrm*>(m_frame->MdiClient()->activeSubWindow()); }
    // Makes the window the active one, as a click on it does.
    void Activate(CKvarChildFrm* w)
    {
        m_frame->MdiClient()->setActiveSubWindow(w);
        w->FocusPane()->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(Active(), w);
    }

    // Prints the active window; the file dialog asked (the print dialog's
    // file field, or the file dialog of the preview's 打印) is given the
    // file, or keeps what it proposes when the file is empty. Returns the
    // file proposed.
    QString Print(PrintBy how, const QString& file = QString())
    {
        QString proposed;
        CKvarChildFrm* w = Active();
        if (how == PrintBy::CtrlP) {
            WhenModal<QPrintDialog>([&proposed, file](QPrintDialog* dlg) {
                if (auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("filename"))) {
                    proposed = name->text();
                    if (!file.isEmpty())
                        name->setText(file);
                }
                ClickPrint(dlg);
            });
            UiTest::Key(w->FocusPane(), Qt::Key_P, Qt::ControlModifier);
        } else {
            WhenModal<CPagePreviewDlg>([&proposed, file](CPagePreviewDlg* dlg) {
                AnswerFileDialog(&proposed, file);
                dlg->PrintButton()->click();
                dlg->reject();
            });
            EXPECT_TRUE(::Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("打印预览")));
        }
        QApplication::processEvents();
        return proposed;
    }
    static void AnswerFileDialog(QString* proposed, const QString& file)
    {
        WhenModal<QFileDialog>([proposed, file](QFileDialog* files) {
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name)
                return static_cast<QDialog*>(files)->reject();
            *proposed = files->directory().filePath(name->text());
            if (!file.isEmpty())
                name->setText(file);
            static_cast<QDialog*>(files)->accept();
        });
    }
    // The print dialog's 打印, which checks its file as a click does.
    static void ClickPrint(QPrintDialog* dlg)
    {
        if (auto* buttons = dlg->findChild<QDialogButtonBox*>())
            buttons->button(QDialogButtonBox::Ok)->click();
    }
    // Prints the active window to the file proposed, answers 否 to the
    // question whether to write over it (and cancels the dialog that asked,
    // when one did); returns the question.
    QString PrintRefusingToWriteOver(PrintBy how, bool fileDialog)
    {
        CRecordingSink sink;
        sink.QueueAnswer(MsgAnswer::No);
        QString asked;
        const auto refuse = [&asked](QDialog* dlg) {
            WhenModal<QMessageBox>([&asked, dlg](QMessageBox* question) {
                asked = question->text();
                question->button(QMessageBox::No)->click();
                QTimer::singleShot(0, dlg, [dlg] { dlg->reject(); });
            });
        };
        if (how == PrintBy::CtrlP) {
            WhenModal<QPrintDialog>([refuse](QPrintDialog* dlg) {
                refuse(dlg);
                ClickPrint(dlg);
            });
            UiTest::Key(Active()->FocusPane(), Qt::Key_P, Qt::ControlModifier);
        } else {
            WhenModal<CPagePreviewDlg>([refuse, fileDialog](CPagePreviewDlg* dlg) {
                if (fileDialog)
                    WhenModal<QFileDialog>([refuse](QFileDialog* files) {
                        refuse(files);
                        static_cast<QDialog*>(files)->accept();
                    });
                dlg->PrintButton()->click();
                dlg->reject();
            });
            EXPECT_TRUE(::Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("打印预览")));
        }
        QApplication::processEvents();
        return asked.isEmpty() ? sink.Last() : asked;
    }
    // The one page of a printed file, without white space.
    static QString Page(const QString& file)
    {
        const QStringList pages = PdfPageTexts(file);
        return pages.size() == 1 ? pages[0] : QString();
    }

    // A dialog the test did not expect fails it instead of hanging it.
    CModalWatchdog m_watchdog;
    static inline const QString kJanuary = QStringLiteral("一月数甲");
    static inline const QString kFebruary = QStringLiteral("二月数乙");
    CKvarChildFrm* m_january = nullptr;
    CKvarChildFrm* m_february = nullptr;
};

} // namespace

TEST_F(ReportMonthsPrintTest, EachPrintProposesItsOwnWindowsFileAndAsksBeforeWritingOverOne)
{
    OpenTwoMonths();
    ASSERT_FALSE(HasFatalFailure());
    for (PrintBy how : {PrintBy::CtrlP, PrintBy::PreviewsPrint}) {
        SCOPED_TRACE(Name(how));
        // Each way into a folder of its own, chosen at its first print; the
        // second print proposes its own window's name in that folder.
        const QString folder = m_dir.file(how == PrintBy::CtrlP ? QStringLiteral("ctrl") : QStringLiteral("preview"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString february = QDir(folder).filePath(QStringLiteral("(5)资产负债表_2.pdf"));
        const QString january = QDir(folder).filePath(QStringLiteral("(5)资产负债表_1.pdf"));

        Activate(m_february);
        const QString first = Print(how, february);
        EXPECT_EQ(QFileInfo(first).fileName(), QFileInfo(february).fileName());
        Activate(m_january);
        EXPECT_EQ(Print(how), january);

        const QString februaryPage = Page(february), januaryPage = Page(january);
        EXPECT_TRUE(februaryPage.contains(kFebruary)) << qPrintable(februaryPage);
        EXPECT_FALSE(februaryPage.contains(kJanuary)) << qPrintable(februaryPage);
        EXPECT_TRUE(januaryPage.contains(kJanuary)) << qPrintable(januaryPage);
        EXPECT_FALSE(januaryPage.contains(kFebruary)) << qPrintable(januaryPage);
    }

    // Printing again where a file is there asks before anything is
    // written, and 否 leaves the file as it was: January's own file again
    // (the program's question), February's, last chosen for January's
    // window (the file dialog's), and February's with the print dialog.
    const struct
    {
        CKvarChildFrm* window;
        PrintBy how;
        bool fileDialog;
        const char* file;
    } again[] = {
        {m_january, PrintBy::PreviewsPrint, false, "preview/(5)资产负债表_1.pdf"},
        {m_february, PrintBy::PreviewsPrint, true, "preview/(5)资产负债表_2.pdf"},
        {m_february, PrintBy::CtrlP, false, "preview/(5)资产负债表_2.pdf"},
    };
    for (const auto& c : again) {
        SCOPED_TRACE(std::string(Name(c.how)) + " over " + c.file);
        const QString file = m_dir.file(QString::fromUtf8(c.file));
        const QByteArray before = Digest(file);
        ASSERT_FALSE(before.isEmpty());
        Activate(c.window);
        const QString asked = PrintRefusingToWriteOver(c.how, c.fileDialog);
        EXPECT_TRUE(asked.contains(QFileInfo(file).fileName())) << qPrintable(asked);
        EXPECT_EQ(Digest(file), before);
    }
}

TEST_F(ReportMonthsPrintTest, ThePrintedWindowStaysActiveWithTheFocusInItsPane)
{
    OpenTwoMonths();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(QDir().mkpath(m_dir.file(QStringLiteral("out"))));
    int n = 0;
    for (PrintBy how : {PrintBy::CtrlP, PrintBy::PreviewsPrint})
        for (CKvarChildFrm* w : {m_february, m_january}) {
            SCOPED_TRACE(std::string(Name(how)) + (w == m_january ? ", January" : ", February"));
            Activate(w);
            const QString file = m_dir.file(QStringLiteral("out/%1.pdf").arg(++n));
            Print(how, file);
            EXPECT_TRUE(QFileInfo::exists(file));
            EXPECT_EQ(Active(), w);
            // The next keys go into its pane.
            EXPECT_EQ(QApplication::focusWidget(), w->FocusPane());
        }
}
