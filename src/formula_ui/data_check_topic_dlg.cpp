/*
 * Adds or changes one check topic through three masked edits. For a change, exec first loads the
 * stored topic and returns without showing the dialog when there is none. Confirming passes the
 * edits to SaveTopic together with the number the topic had on opening, since the number itself
 * can be edited. Afterwards Number tells the topic list which row to select.
 */
#include "formula_ui/data_check_topic_dlg.h"

#include "core/app/message_sink.h"
#include "core/mask/input_mask.h"
#include "core/text/c_format.h"
#include "core/text/number_text.h"
#include "formula/calc_number.h"
#include "formula/data_check.h"
#include "ui/dialog/ok_cancel_layout.h"
#include "ui/edit/mask_edit.h"

#include <QFormLayout>

namespace {
// The widths of the parameter table's caption and value.
constexpr int kTextWidth = 200;

// Shows a stored text. Topics also arrive by paste, which no mask checks: a
// text the mask refuses would be emptied by the edit and then stored empty,
// so its edit shows it without the mask.
void ShowStored(CMaskEdit* edit, const QString& text)
{
    // The mask is read before it is taken off, and it comes back if the text satisfies it;
    // otherwise the edit stays without a mask.
    const QString mask = edit->Mask();
    edit->SetMask(QString());
    edit->setText(text);
    if (IsValidInput(text, QString(), 0, mask, -1, -1))
        edit->SetMask(mask);
}

} // namespace

CDataCheckTopicDlg::CDataCheckTopicDlg(CDataCheck* check, bool isNew, int number, QWidget* parent)
    : CKvDlg(798, parent)
    , m_pCheck(check)
    , m_bNew(isNew)
    , m_nOldNumber(number)
    , m_nNumber(number)
{
    setWindowTitle(isNew ? QStringLiteral("新增数据关系检测主题") : QStringLiteral("修改数据关系检测主题"));
    m_pNumber = new CMaskEdit(this);
    m_pNumber->setObjectName(QStringLiteral("number"));
    m_pNumber->SetMask(QStringLiteral("STRING DIGIT"));
    m_pTopic = new CMaskEdit(this);
    m_pTopic->setObjectName(QStringLiteral("topic"));
    m_pTopic->SetMask(QStringLiteral("MDBSTRING"));
    m_pTopic->setMaxLength(kTextWidth);
    m_pFormula = new CMaskEdit(this);
    m_pFormula->setObjectName(QStringLiteral("formula"));
    m_pFormula->SetMask(QStringLiteral("MDBSTRING"));
    m_pFormula->setMaxLength(kTextWidth);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&H.序号："), m_pNumber);
    form->addRow(QStringLiteral("&H.主题："), m_pTopic);
    form->addRow(QStringLiteral("&H.公式："), m_pFormula);
    KvLayOutWithOkCancel(this, form);

    // A suggestion that the user can overwrite; when changing a topic, Load fills the edits
    // instead.
    if (m_bNew)
        m_pNumber->setText(QString::number(m_pCheck->Store().NextNumber()));
}

bool CDataCheckTopicDlg::Load()
{
    if (m_bNew)
        return true;
    CDataCheckTopic topic;
    if (!m_pCheck->Store().Select(m_nOldNumber, &topic)) {
        KvMessageBox(QStringLiteral("无此主题！"), MsgIcon::Error);
        return false;
    }
    m_pNumber->setText(QString::number(topic.number));
    ShowStored(m_pTopic, topic.topic);
    ShowStored(m_pFormula, topic.formula);
    return true;
}

int CDataCheckTopicDlg::exec()
{
    // A failed load looks like a cancelled dialog to the caller, which then leaves its list as it
    // is.
    if (!Load())
        return QDialog::Rejected;
    return CKvDlg::exec();
}

bool CDataCheckTopicDlg::CheckInput()
{
    CDataCheckTopic topic;
    topic.number = TextToInt(m_pNumber->text());
    topic.topic = m_pTopic->text();
    topic.formula = m_pFormula->text();
    QString message;
    if (!m_pCheck->SaveTopic(m_bNew, m_nOldNumber, topic, &message)) {
        // With an empty message the save failed without a text to show here; the dialog then stays
        // open without a box.
        if (!message.isEmpty()) {
            KvMessageBox(message, MsgIcon::Error);
            m_pNumber->setFocus();
        }
        return false;
    }
    // Set after a successful save, so a refused input leaves Number at its earlier value.
    m_nNumber = topic.number;
    return true;
}
