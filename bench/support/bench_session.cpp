/*
 * Sets up the global state the program's documents need, and takes it down again. The constructor
 * registers the two form kinds, gives the modules to the application and makes it current; Open
 * then opens a year file, and NewBill and NewCostSheet create documents through the inventory
 * module's templates.
 */
#include "bench_session.h"

#include "accounts/ch_m_data_type.h"
#include "core/app/user_settings.h"
#include "forms/form_kind_registry.h"
#include "forms/kv_doc_template.h"
#include "forms/kv_doc_template_list.h"
#include "forms/null_form_frame.h"
#include "inventory/bills/kvon_doc_ben.h"
#include "inventory/bills/kvon_doc_dj.h"
#include "inventory/catalogue/ch_data_type.h"

namespace {
constexpr int kCostSheetKind = 151;
} // namespace

CBenchSession::CBenchSession()
    : m_app(std::make_unique<CKvApp>())
    , m_frames(std::make_unique<NullFrameFactory>())
{
    KvUserSettings::SetFilePath(m_settings.filePath(QStringLiteral("Kvon.ini")));
    CFormKindRegistry::OfModule(CChDataType::kModuleId)
        .Install(TEMPLATE_GOODS_BILL, [] { return std::unique_ptr<CKvDoc>(new CKvonDocDj); }, m_frames.get());
    CFormKindRegistry::OfModule(CChDataType::kModuleId)
        .Install(kCostSheetKind, [] { return std::unique_ptr<CKvDoc>(new CKvonDocBen); }, m_frames.get());
    auto inventory = std::make_unique<CChDataType>();
    // The application takes ownership below; the object itself does not move, so this pointer
    // stays good as long as the application keeps the module.
    m_pInventory = inventory.get();
    std::unique_ptr<CKvDataType> modules[] = {std::move(inventory), std::make_unique<CChMDataType>()};
    for (auto& m : modules) {
        m->Initialize();
        m_app->AddDataType(std::move(m));
    }
    SetKvApp(m_app.get());
}

CBenchSession::~CBenchSession()
{
    // All of this runs before the members are destroyed, so the form kinds are uninstalled while
    // the frame factory they were given still exists.
    m_app->GetEnv().Close();
    SetKvApp(nullptr);
    KvDocTemplates().Clear();
    CFormKindRegistry::OfModule(CChDataType::kModuleId).UninstallAll();
    KvUserSettings::SetFilePath(QString());
}

bool CBenchSession::Open(const QString& file)
{
    return m_app->GetEnv().Open(file, QStringLiteral("101"), false, QStringLiteral("chd"));
}

CKvonDocDj* CBenchSession::NewBill(int kind)
{
    CFormEntry entry;
    CKvDocTemplate* bills = m_pInventory->FindFormEntry(entry, TEMPLATE_GOODS_BILL, kind);
    // The cast relies on the constructor having installed CKvonDocDj for this form kind.
    return bills ? static_cast<CKvonDocDj*>(bills->OpenForm(entry, 0, false, false)) : nullptr;
}

CKvonDocBen* CBenchSession::NewCostSheet()
{
    CFormEntry entry;
    CKvDocTemplate* sheets = m_pInventory->FindFormEntry(entry, kCostSheetKind, 0);
    return sheets ? static_cast<CKvonDocBen*>(sheets->OpenForm(entry, 0, false, false)) : nullptr;
}
