/*
 * Edits one check topic, new or existing, and has CDataCheck store it. The constructor builds the
 * fields and proposes the store's next number for a new topic. exec() calls Load() first, which
 * fills in an existing topic or keeps the dialog from showing when it is gone. Confirm() closes
 * the dialog only after SaveTopic() succeeded, and Number() then gives the number of the saved
 * topic.
 */
#include "ui/data_check_topic_dlg.h"

#include "core/app/message_sink.h"
#include "core/text/c_format.h"
#include "core/text/number_text.h"
#include "formula/calc_number.h"
#include "formula/data_check.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// The widths of the parameter table's caption and value.
constexpr int kTextWidth = 200;
}

CDataCheckTopicDlg::CDataCheckTopicDlg(CDataCheck* check, bool isNew, int number, QWidget* parent)
    : QDialog(parent)
    , m_pCheck(check)
    , m_bNew(isNew)
    , m_nOldNumber(number)
    , m_nNumber(number)
{
    setWindowTitle(isNew ? QStringLiteral("新增数据关系检测主题") : QStringLiteral("修改数据关系检测主题"));
    m_pNumber = new QLineEdit(this);
    m_pNumber->setObjectName(QStringLiteral("number"));
    // The pattern also matches an empty text and sets no limit on the digits, so both reach
    // Confirm().
    m_pNumber->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_pNumber));
    m_pTopic = new QLineEdit(this);
    m_pTopic->setObjectName(QStringLiteral("topic"));
    m_pTopic->setMaxLength(kTextWidth);
    m_pFormula = new QLineEdit(this);
    m_pFormula->setObjectName(QStringLiteral("formula"));
    m_pFormula->setMaxLength(kTextWidth);
    auto* ok = new QPushButton(QStringLiteral("&S.确认"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&X.取消"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    // Push buttons in a dialog are auto-default; without this, Cancel would take over the Enter
    // key whenever it has the focus.
    cancel->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&H.序号："), m_pNumber);
    form->addRow(QStringLiteral("&H.主题："), m_pTopic);
    form->addRow(QStringLiteral("&H.公式："), m_pFormula);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &CDataCheckTopicDlg::Confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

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
    m_pTopic->setText(topic.topic);
    m_pFormula->setText(topic.formula);
    return true;
}

int CDataCheckTopicDlg::exec()
{
    // Callers see a missing topic as Rejected, just like a cancel.
    if (!Load())
        return QDialog::Rejected;
    return QDialog::exec();
}

void CDataCheckTopicDlg::Confirm()
{
    CDataCheckTopic topic;
    topic.number = TextToInt(m_pNumber->text());
    topic.topic = m_pTopic->text();
    topic.formula = m_pFormula->text();
    QString message;
    // The old number goes along because the user may have changed the number of an existing topic.
    if (!m_pCheck->SaveTopic(m_bNew, m_nOldNumber, topic, &message)) {
        // A refusal without a message shows nothing here; the dialog stays open with its input
        // either way.
        if (!message.isEmpty()) {
            KvMessageBox(message, MsgIcon::Error);
            m_pNumber->setFocus();
        }
        return;
    }
    // Set only after success: until then Number() returns the number given to the constructor.
    m_nNumber = topic.number;
    accept();
}
