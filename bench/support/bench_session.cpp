#include "bench_session.h"

#include "accounts/ch_m_data_type.h"
#include "core/app/user_settings.h"
#include "forms/form_frame.h"
#include "forms/kv_doc_template_list.h"
#include "inventory/bills/kvon_doc_dj.h"
#include "inventory/catalogue/ch_data_type.h"
#include "inventory/catalogue/ch_form_kinds.h"

namespace {
class NullFrame final : public IFormFrame
{
public:
    void InitialUpdate(bool) override {}
    void MergeMenu() override {}
    void Destroy() override { delete this; }
    bool IsViewModified() const override { return false; }
    void SetViewModified(bool) override {}
    void MoveToCurrentCell() override {}
};

class NullFrames final : public IFormFrameFactory
{
public:
    IFormFrame* CreateFrame(CKvDocTemplate*, CKvDoc*) override { return new NullFrame; }
};
} // namespace

CBenchSession::CBenchSession()
    : m_app(std::make_unique<CKvApp>())
    , m_frames(std::make_unique<NullFrames>())
{
    KvUserSettings::SetFilePath(m_settings.filePath(QStringLiteral("Kvon.ini")));
    std::unique_ptr<CKvDataType> modules[] = {std::make_unique<CChDataType>(), std::make_unique<CChMDataType>()};
    for (auto& m : modules) {
        m->Initialize();
        m_app->AddDataType(std::move(m));
    }
    SetKvApp(m_app.get());
    m_bills = std::make_unique<CKvDocTemplate>(
        CChDataType::kResourceId, [] { return std::unique_ptr<CKvDoc>(new CKvonDocDj); }, m_frames.get(),
        TEMPLATE_GOODS_BILL, 0);
    m_bills->m_nGroupId = CChDataType::kModuleId;
    for (const ChFormKinds::Entry& e : ChFormKinds::Entries())
        if (e.templateId == TEMPLATE_GOODS_BILL)
            m_bills->AddFormEntry(e.form, QString::fromUtf8(e.name), QString::fromUtf8(e.caption), e.openOnly,
                                  QString::fromLatin1(e.code), e.icon, 0);
}

CBenchSession::~CBenchSession()
{
    m_bills.reset();
    m_app->GetEnv().Close();
    SetKvApp(nullptr);
    KvDocTemplates().Clear();
    KvUserSettings::SetFilePath(QString());
}

bool CBenchSession::Open(const QString& file)
{
    return m_app->GetEnv().Open(file, QStringLiteral("101"), false, QStringLiteral("chd"));
}

CKvonDocDj* CBenchSession::NewBill(int kind)
{
    for (const CFormEntry& e : m_bills->m_aEntries)
        if (e.nForm == kind)
            return static_cast<CKvonDocDj*>(m_bills->OpenForm(e, 0, false, false));
    return nullptr;
}
