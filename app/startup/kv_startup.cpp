#include "startup/kv_startup.h"

#include "accounts_ui/accounts_commands.h"
#include "accounts_ui/accounts_forms.h"
#include "accounts_ui/accounts_ui_services.h"
#include "accounts_ui/party_picker.h"
#include "accounts_ui/settlement_forms.h"
#include "admin_ui/admin_ui_services.h"
#include "admin_ui/kv_log_view.h"
#include "admin_ui/system_command_set.h"
#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/app/template_box_settings.h"
#include "core/app/year_file_settle.h"
#include "core/db/dao_exception.h"
#include "forms_ui/template_list/kv_template_list.h"
#include "formula_ui/calculator_dlg.h"
#include "inventory/bills_ui/cost_sheet_ui.h"
#include "inventory/bills_ui/goods_bill_ui.h"
#include "inventory/bills_ui/inventory_ui_services.h"
#include "inventory/bills_ui/ledger_forms.h"
#include "inventory/catalogue_ui/catalogue_ui_services.h"
#include "inventory/catalogue_ui/goods_picker.h"
#include "inventory/catalogue_ui/inventory_settings_commands.h"
#include "report/editor_ui/kvar_window_maker.h"
#include "report/engine/kvar_doc_template.h"
#include "report/engine_ui/report_module_ui.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/kv_template_box.h"
#include "ui/login/login_commands.h"
#include "ui/print/list_print_commands.h"
#include "ui/sys/app_style.h"
#include "ui/sys/chinese_font.h"
#include "ui/sys/program_icon.h"

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>

namespace {

bool Covers(const QFont& font, const QString& sample)
{
    // Each character once: the window's texts repeat many, and asking the
    // font about one goes through its fallback faces.
    QList<uint> chars = sample.toUcs4();
    std::sort(chars.begin(), chars.end());
    chars.erase(std::unique(chars.begin(), chars.end()), chars.end());
    const QFontMetrics fm(font);
    for (char32_t c : chars)
        if (c > 0x20 && !fm.inFontUcs4(c))
            return false;
    return true;
}

// The file name of a plain "open" start, or nothing for a plain start;
// false for anything else.
bool ParseCommandLine(const QStringList& arguments, QString& file)
{
    const QStringList args = arguments.mid(1);
    if (args.isEmpty())
        return true;
    if (args.size() == 1 && !args[0].startsWith(QLatin1Char('-'))) {
        file = args[0];
        return true;
    }
    return false;
}

// The pickers of the catalogue's query dialogs: the inventory catalogue's and
// the parties' of the query's type, both in mode 3.
class CCatalogueUiServices final : public ICatalogueUiServices
{
public:
    CCodeQueryDlg::Picker GoodsPicker() override
    {
        return [](CDaoDatabase* db, int, QString& code, QWidget* parent) {
            return ::GoodsPicker::Pick(db, parent, 3, code);
        };
    }
    CCodeQueryDlg::Picker PartyPicker() override
    {
        return [](CDaoDatabase* db, int mode, QString& code, QWidget* parent) {
            return ::PartyPicker::Pick(db, parent, 3, mode, code);
        };
    }
};

// The administration's services: installed with the widgets, given the
// login dialogs' re-login for as long as the main window lives.
CAdminUiServices& AdminUiServices()
{
    static CAdminUiServices services;
    return services;
}

} // namespace

void KvInstallWidgets()
{
    QApplication::setWindowIcon(KvProgramIcon());
    CAppStyle::Install();
    InstallTemplateListMaker();
    InstallCalculatorDialog();
    // Each module's user-interface services: what its documents ask of the
    // user.
    static CAccountsUiServices accountsUi;
    static CInventoryUiServices inventoryUi;
    static CCatalogueUiServices catalogueUi;
    KvUiServices<IAdminUiServices>::Install(&AdminUiServices());
    KvUiServices<IAccountsUiServices>::Install(&accountsUi);
    KvUiServices<IInventoryUiServices>::Install(&inventoryUi);
    KvUiServices<ICatalogueUiServices>::Install(&catalogueUi);
    // An opened report shows in its own window.
    KvarDocTemplate().SetWindowMaker(&CKvarWindowMaker::ShowTemplateDocument);
    CKvLogView::Install();
    AccountsForms::Install();
    LedgerForms::Install();
    CostSheetUi::Install();
    SettlementForms::Install();
    GoodsBillUi::Install();
    ReportModuleUi::Install();
}

QString KvEnsureCjkFont(const QString& sample)
{
    const QFont current = QApplication::font();
    if (Covers(current, sample))
        return current.family();
    // The Simplified Chinese face first, then any that covers the texts.
    QStringList families = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    families.prepend(KvChineseFamily());
    for (const QString& family : families) {
        QFont f(family);
        f.setPointSizeF(current.pointSizeF());
        if (Covers(f, sample)) {
            QApplication::setFont(f);
            return family;
        }
    }
    return current.family();
}

QString KvWindowTexts(const CKvMainFrm& frame)
{
    QString texts = frame.windowTitle();
    if (CKvTemplateBox* box = frame.TemplateBox()) {
        texts += box->windowTitle();
        for (int i = 0; i < box->TabCount(); ++i)
            texts += box->TabText(i);
    }
    for (QAction* a : frame.menuBar()->actions()) {
        texts += a->text();
        if (QMenu* m = a->menu())
            for (QAction* item : m->actions())
                texts += item->text();
    }
    return texts;
}

std::unique_ptr<CKvMainFrm> KvInitInstance(CKvApp& app, const QStringList& arguments,
                                           const KvStartupOptions& options)
{
    if (!app.OpenSettingsFile(options.settingsFile)) {
        const QString path = options.settingsFile.isEmpty() ? CKvApp::DefaultSettingsFilePath() : options.settingsFile;
        std::fprintf(stderr, "kvon: cannot open or create the settings database %s\n", qPrintable(path));
        return nullptr;
    }
    app.SetIdentity();
    app.CreateDataTypes();

    auto frame = std::make_unique<CKvMainFrm>(app);
    if (!frame->Create())
        return nullptr;
    InstallSystemCommands(app, *frame);
    // The handlers of the modules' settings commands.
    InventorySettingsCommands::Install(app, *frame);
    AccountsCommands::Install(app, *frame);
    ListPrintCommands::InstallListPrinting();
    KvEnsureCjkFont(KvWindowTexts(*frame) + QStringLiteral("朔禾岚存货软件操作"));

    const QString dataHome = options.dataHome.isEmpty()
                                 ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                                 : options.dataHome;
    const QString program =
        options.programPath.isEmpty() ? QCoreApplication::applicationFilePath() : options.programPath;
    app.RegisterFileTypes(dataHome, program);

    QString file;
    if (!ParseCommandLine(arguments, file))
        return nullptr;

    KvInstallLogin(app, *frame);
    // A restore or an import of interface data ends with a new login.
    AdminUiServices().SetLogin([&app] { KvRelogin(app); });
    QObject::connect(frame.get(), &QObject::destroyed, [] { AdminUiServices().SetLogin({}); });
    if (options.loginUi)
        app.SetLoginUi(options.loginUi);

    frame->showMaximized();
    frame->RestoreLayout();
    try {
        if (!app.OpenDataFile(file))
            return nullptr;
    } catch (const CDaoException& e) {
        KvMessageBox(e.message(), MsgIcon::Error);
        return nullptr;
    }
    frame->OnSessionChanged();
    // What long work read is given back once the user is away.
    InstallYearFileSettle(app, frame.get());

    CKvTemplateBox* box = frame->TemplateBox();
    const int tab = KvTemplateBoxSettings::RestoredTabIndex(app.GetSettingsDatabase(), box->TabCount());
    box->SelectModule(0);
    box->SelectModule(tab);
    return frame;
}
