#pragma once

#include "../../accounts_ui/accounts_ui_fixture.h"

#include "core/app/message_sink.h"
#include "forms/kv_doc.h"
#include "forms/kv_doc_template.h"
#include "forms/kv_doc_template_list.h"
#include "forms_ui/form_child_frm.h"
#include "forms_ui/forth_view.h"
#include "forms_ui/template_list/kv_template_list.h"
#include "inventory/catalogue/ch_data_type.h"
#include "pdf_text.h"
#include "test_book.h"
#include "ui/frame/kv_template_box.h"
#include "ui/print/app_printer.h"
#include "ui_test_util.h"
#include "when_modal.h"
#include <QAbstractItemView>

#include <QPrinter>

// The program on its year file of 2005 (see AccountsUiTest) with a small
// catalogue and a few stored lines: the class 1 "五金" with the items 1-1
// "螺钉" and 1-2 "螺母", the item 2 "油漆"; warehouse 01. Operator 102 holds
// every right.
class LedgerUiTest : public AccountsUiTest
{
protected:
    void SetUp() override
    {
        AccountsUiTest::SetUp();
        CDaoDatabase db;
        db.Open(m_login.file);
        TestBook book(&db);
        book.Class(QStringLiteral("1"), QStringLiteral("五金"))
            .Item(QStringLiteral("1-1"), QStringLiteral("螺钉"), 1.5)
            .Item(QStringLiteral("1-2"), QStringLiteral("螺母"), 2)
            .Item(QStringLiteral("2"), QStringLiteral("油漆"), 30);
        struct Line { const char* yw; const char* gno; const char* pt; const char* kno; int f; double nu, my, mys; };
        const Line lines[] = {
            {"", "", "20050101", "1-1", 1, 100, 150, 0},
            {"0", "000001", "20050310", "1-1", 1, 50, 80, 0},
            {"1", "000001", "20050320", "1-1", -1, 30, 45, 90},
            {"0", "000002", "20050402", "2", 1, 4, 120, 0},
        };
        for (const Line& l : lines) {
            TestGoodsRow row = TestGoodsRow::Of(l.yw, l.gno, l.pt, QStringLiteral("01"), l.kno, l.f, l.nu, l.my);
            row.saleNetAmount = l.mys;
            row.maker = QStringLiteral("102");
            book.GoodsRow(row);
        }
    }
    void TearDown() override
    {
        for (const auto& t : KvDocTemplates().Templates())
            for (CKvDoc* doc : t->GetDocuments())
                doc->OnCloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppPrinter().Reset();
        AccountsUiTest::TearDown();
    }

    // Starts the program as "102" on the inventory tab and returns its form
    // list.
    CKvTemplateList* StartOnInventoryTab()
    {
        CKvMainFrm* frame = Start(QStringLiteral("102"));
        if (!frame)
            return nullptr;
        const auto& types = m_app->DataTypes();
        for (size_t i = 0; i < types.size(); ++i)
            if (types[i]->m_nModuleId == CChDataType::kModuleId) {
                frame->TemplateBox()->SelectModule(int(i));
                return dynamic_cast<CKvTemplateList*>(static_cast<CChDataType*>(types[i].get())->FormList());
            }
        return nullptr;
    }
    // Opens the entry of that name as the user does: selects it in the list
    // and presses Enter.
    static void OpenEntry(CKvTemplateList* list, const QString& name)
    {
        for (int i = 0; i < list->ItemCount(); ++i)
            if (list->ItemText(i, 0) == name) {
                list->SelectPosition(i);
                UiTest::Key(list->CurrentView(), Qt::Key_Return);
                return;
            }
        ADD_FAILURE() << "no entry " << name.toStdString();
    }
    // The open documents of a form kind.
    static QList<CKvDoc*> Documents(int templateId)
    {
        for (const auto& t : KvDocTemplates().Templates())
            if (t->m_nTemplateId == templateId)
                return t->GetDocuments();
        return {};
    }
    static CForthView* ViewOf(CKvDoc* doc)
    {
        return dynamic_cast<CFormChildFrm*>(doc->Frames().first())->View();
    }
    // Prints the document's view straight to a PDF file and returns its
    // pages' texts (empty without pdftotext).
    QStringList PrintToPdf(CKvDoc* doc)
    {
        const QString pdf = m_dir.file(QStringLiteral("out.pdf"));
        AppPrinter().Reset();
        if (!AppPrinter().EnsurePrinter())
            return {};
        AppPrinter().Printer()->setOutputFileName(pdf);
        EXPECT_TRUE(ViewOf(doc)->RunCommand(CommandId::FilePrintDirect));
        EXPECT_TRUE(QFile::exists(pdf));
        return HasPdfToText() ? PdfPageTexts(pdf) : QStringList();
    }
    // A shown cell by column id; "-" when hidden.
    static QString Cell(CKvDoc* doc, int row, int id)
    {
        const int p = doc->GetShownColumnIndex(id);
        return p < 0 ? QStringLiteral("-") : doc->Rows().value(row).value(p);
    }
};
