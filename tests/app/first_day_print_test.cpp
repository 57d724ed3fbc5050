// An item's ledger printed to a PDF file in the running program, with
// Ctrl+P and with the preview's 打印, each the first and the second print
// after the program starts: the paper is the form's page set-up's, no
// column is lost, and the text reads back as typed.
#include "core/calendar/local_date.h"
#include "first_day_program.h"
#include "forms/form_data_type.h"
#include "forms/kv_doc.h"
#include "forms_ui/form_child_frm.h"
#include "forms_ui/forth_view.h"
#include "forms_ui/template_list/kv_template_list.h"
#include "inventory/bills/kvon_goods_doc.h"
#include "main_menu.h"
#include "pdf_text.h"
#include "qstring_printer.h"
#include "ui/frame/mdi_client.h"
#include "ui/print/app_printer.h"
#include "ui/print/page_preview_dlg.h"
#include "ui_test_util.h"
#include "when_modal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// What one printed file holds.
struct Printed
{
    QList<QSizeF> pages;
    QStringList texts;    // plain
    QStringList rawTexts; // as extracted
};

class FirstDayPrintTest : public FirstDayProgram
{
protected:
    void SetUp() override
    {
        FirstDayProgram::SetUp();
        if (!HasPdfToText())
            GTEST_SKIP() << "pdftotext is not installed";
    }
    // The program just started (no printer taken yet) with the clerk's
    // purchase and sale; the item's ledger over the year open.
    CForthView* StartWithTheLedger()
    {
        AppPrinter().Reset();
        if (!StartWithAPurchaseAndASale())
            return nullptr;
        return OpenTheItemsLedger();
    }
    // Ctrl+P in the ledger; the print dialog's file field is given the file.
    void PrintWithCtrlP(CForthView* view, const QString& file)
    {
        WhenModal<QPrintDialog>([file](QPrintDialog* dlg) {
            // The file field of printing to a PDF file.
            for (QLineEdit* edit : dlg->findChildren<QLineEdit*>())
                if (edit->objectName() == QStringLiteral("filename"))
                    edit->setText(file);
            dlg->accept();
        });
        UiTest::Key(view, Qt::Key_P, Qt::ControlModifier);
    }
    // The preview's 打印; a file not yet named is named in the one file
    // dialog asked.
    void PrintFromThePreview(const QString& file = QString())
    {
        WhenModal<CPagePreviewDlg>([file](CPagePreviewDlg* dlg) {
            if (!file.isEmpty())
                ChooseFileWhenAsked(file);
            dlg->PrintButton()->click();
            dlg->reject();
        });
        ASSERT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("打印预览")));
    }
    static Printed Read(const QString& file)
    {
        return {PdfPageSizes(file), PdfPageTexts(file), PdfPageTexts(file, true)};
    }
    // Checks one printed ledger: every page the page set-up's paper (260 by
    // 165 mm, landscape), one page, every heading and 月 as typed.
    void Expect(const Printed& p, const QString& what)
    {
        SCOPED_TRACE(what.toStdString());
        ASSERT_EQ(p.pages.size(), 1);
        const QSizeF mm = p.pages[0] * (25.4 / 72);
        EXPECT_NEAR(mm.width(), 260, 1.5);
        EXPECT_NEAR(mm.height(), 165, 1.5);
        ASSERT_EQ(p.texts.size(), 1);
        // A heading's characters spaced over its box come out in order, with
        // the texts of other boxes between them.
        const auto present = [&p](const QString& heading) {
            qsizetype at = 0;
            for (QChar c : heading) {
                at = p.texts[0].indexOf(c, at);
                if (at < 0)
                    return false;
                ++at;
            }
            return true;
        };
        for (const QString& heading : m_headings)
            EXPECT_TRUE(present(heading)) << heading.toStdString() << " in " << p.texts[0].toStdString();
        EXPECT_TRUE(p.rawTexts[0].contains(QChar(0x6708))) << p.rawTexts[0].toStdString();
        EXPECT_TRUE(p.texts[0].contains(QStringLiteral("螺钉")));
    }
    // The ledger's column headings, without blanks.
    void TakeHeadings(CForthView* view)
    {
        m_headings.clear();
        for (const CFormTopWord& w : view->GetDocument()->FormTemplate().m_aTopWords)
            for (QString part : w.sWords.split(u'\\'))
                if (!part.remove(u' ').isEmpty())
                    m_headings << part;
    }

    QStringList m_headings;
};

} // namespace

TEST_F(FirstDayPrintTest, CtrlPFirstThenThePreviewsPrint)
{
    CForthView* view = StartWithTheLedger();
    ASSERT_TRUE(view);
    TakeHeadings(view);
    ASSERT_GT(m_headings.size(), 5);
    // The file named in the print dialog takes the preview's print too,
    // with no second question.
    const QString file = m_dir.file(QStringLiteral("home/ledger.pdf"));
    PrintWithCtrlP(view, file);
    Expect(Read(file), QStringLiteral("Ctrl+P, first"));
    QFile::remove(file);
    PrintFromThePreview();
    Expect(Read(file), QStringLiteral("preview, second"));
}

TEST_F(FirstDayPrintTest, ThePreviewsPrintFirstThenCtrlP)
{
    CForthView* view = StartWithTheLedger();
    ASSERT_TRUE(view);
    TakeHeadings(view);
    const QString first = m_dir.file(QStringLiteral("home/first.pdf"));
    const QString second = m_dir.file(QStringLiteral("home/second.pdf"));
    PrintFromThePreview(first);
    Expect(Read(first), QStringLiteral("preview, first"));
    PrintWithCtrlP(view, second);
    Expect(Read(second), QStringLiteral("Ctrl+P, second"));
}
