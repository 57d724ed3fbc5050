/*
 * Asks for the period, party group and level mode of a balance table. The constructor spreads the
 * caller's values over the edits; CheckInput passes their text to BalanceQuery::Check and stores
 * the values the getters return only when that succeeds. Browsing for a code goes through one
 * function shared by all instances, which SetBrowser must have installed beforehand.
 */
#include "accounts_ui/balance_query_dlg.h"

#include "accounts/balance_query.h"
#include "core/app/identity.h"
#include "core/app/message_sink.h"
#include "core/session/kv_session.h"
#include "core/text/text_helpers.h"
#include "ui/dialog/buddy_label.h"
#include "ui/dialog/ok_cancel_layout.h"
#include "ui/edit/mask_edit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int kMaxCodeLength = 14;

// A function-local static is built on first use, so a browser can be installed at any point of
// start-up. It is empty until then.
CBalanceQueryDlg::Browser& CurrentBrowser()
{
    static CBalanceQueryDlg::Browser browser;
    return browser;
}

} // namespace

CBalanceQueryDlg::Browser CBalanceQueryDlg::SetBrowser(Browser browser)
{
    // Hands back the previous browser, so a caller that swaps in its own can restore the old one.
    return std::exchange(CurrentBrowser(), std::move(browser));
}

CBalanceQueryDlg::CBalanceQueryDlg(const CKvSession& session, const QString& partyType, const QString& start,
                                   const QString& end, const QString& code, int nextLevel, int dropIdle,
                                   QWidget* parent)
    : CKvDlg(922, parent)
    , m_pDb(session.Database())
    , m_sType(partyType)
    , m_sStart(start)
    , m_sEnd(end)
    , m_sCode(code)
    , m_nNextLevel(nextLevel)
    , m_nDropIdle(dropIdle)
    , m_pCode(new CMaskEdit(this))
    , m_pBrowse(new QPushButton(QStringLiteral("浏览..."), this))
    , m_pNextLevel(new QRadioButton(QStringLiteral("下一级"), this))
    , m_pAllLevels(new QRadioButton(QStringLiteral("所有下级"), this))
    , m_pDropIdle(new QCheckBox(QStringLiteral("去掉零发生额的帐户"), this))
{
    setWindowTitle(QStringLiteral("往来款项余额发生额表"));
    auto* fields = new QGridLayout;
    auto* year = new QLabel(QString::number(session.Year()), this);
    year->setObjectName(QStringLiteral("1094"));
    fields->addWidget(new QLabel(QStringLiteral("年度："), this), 0, 0);
    fields->addWidget(year, 0, 1);

    // Year, month and day of each date.
    const int widths[] = {4, 2, 2};
    // Narrow literals decoded with fromUtf8 below, so they have to be compiled as UTF-8.
    const char* const units[] = {"年", "月", "日"};
    for (int d = 0; d < 2; ++d) {
        const QString& date = d == 0 ? start : end;
        // "20240131" splits into "2024", "01" and "31".
        const QString parts[] = {date.left(4), date.mid(4, 2), date.right(2)};
        for (int k = 0; k < 3; ++k) {
            auto* edit = new QLineEdit(parts[k], this);
            edit->setMaxLength(widths[k]);
            // Ids and array slots run in step, three to a date: the end month (d = 1, k = 1) is id
            // 1100 in slot 4. Edit() relies on this order.
            edit->setObjectName(QString::number(1096 + d * 3 + k));
            m_pDate[d * 3 + k] = edit;
            // Edits take columns 1, 3 and 5 and their units 2, 4 and 6; column 0 is left for the
            // caption, hence the spans of 7 below.
            fields->addWidget(edit, d + 1, 1 + k * 2);
            fields->addWidget(new QLabel(QString::fromUtf8(units[k]), this), d + 1, 2 + k * 2);
        }
        // Added after the inner loop because the label's buddy, the year edit, must exist first.
        fields->addWidget(
            KvBuddyLabel(d == 0 ? QStringLiteral("&F.起始时间：") : QStringLiteral("&T.终止时间："), m_pDate[d * 3]),
            d + 1, 0);
    }
    m_pCode->setObjectName(QStringLiteral("1095"));
    m_pCode->SetMask(QStringLiteral("CLASSNOSTRING"), -1, kMaxCodeLength);
    m_pCode->setText(code);
    fields->addWidget(KvBuddyLabel(QStringLiteral("&K.客户代码："), m_pCode), 3, 0);
    fields->addWidget(m_pCode, 3, 1, 1, 4);
    m_pBrowse->setObjectName(QStringLiteral("1102"));
    // Push buttons in a dialog are auto-default, so without this Enter could press Browse instead
    // of OK.
    m_pBrowse->setAutoDefault(false);
    connect(m_pBrowse, &QPushButton::clicked, this, &CBalanceQueryDlg::OnBrowse);
    fields->addWidget(m_pBrowse, 3, 5, 1, 2);

    auto* group = new QGroupBox(QStringLiteral("帐户"), this);
    auto* levels = new QHBoxLayout(group);
    m_pNextLevel->setObjectName(QStringLiteral("1103"));
    m_pAllLevels->setObjectName(QStringLiteral("1104"));
    // Joining the group's layout makes the group box the parent of both radios, and sibling radios
    // exclude each other.
    levels->addWidget(m_pNextLevel);
    levels->addWidget(m_pAllLevels);
    (nextLevel ? m_pNextLevel : m_pAllLevels)->setChecked(true);
    fields->addWidget(group, 4, 0, 1, 7);
    m_pDropIdle->setObjectName(QStringLiteral("1105"));
    m_pDropIdle->setChecked(dropIdle != 0);
    fields->addWidget(m_pDropIdle, 5, 0, 1, 7);
    KvLayOutWithOkCancel(this, fields);
}

QLineEdit* CBalanceQueryDlg::Edit(int id) const
{
    if (id == BalanceQuery::PartyCode)
        return m_pCode;
    // An id outside the six date edits gives null, which CheckInput tests before it moves the
    // focus.
    const int k = id - BalanceQuery::StartYear;
    return k >= 0 && k < 6 ? m_pDate[k] : nullptr;
}

bool CBalanceQueryDlg::CheckInput()
{
    // Filled by position: start year, month, day, then the end date, then the code. A changed
    // field order in Input would mix them up silently.
    BalanceQuery::Input in{m_pDate[0]->text(), m_pDate[1]->text(), m_pDate[2]->text(), m_pDate[3]->text(),
                           m_pDate[4]->text(), m_pDate[5]->text(), m_pCode->text()};
    const BalanceQuery::Result r = BalanceQuery::Check(in, m_sType, m_pDb);
    if (!r.ok) {
        KvMessage m;
        m.text = r.message;
        m.icon = MsgIcon::Warning;
        m.caption = KvIdentity::ShortCaption;
        KvMessageBox(m);
        if (QLineEdit* edit = Edit(r.focus)) {
            edit->setFocus();
            edit->selectAll();
        }
        return false;
    }
    // Reached only when the check passed, so after a refused OK the getters still give the earlier
    // values.
    m_sStart = r.start;
    m_sEnd = r.end;
    m_sCode = m_pCode->text().trimmed();
    m_nNextLevel = m_pNextLevel->isChecked() ? 1 : 0;
    m_nDropIdle = m_pDropIdle->isChecked() ? 1 : 0;
    return true;
}

void CBalanceQueryDlg::OnBrowse()
{
    const Browser& browser = CurrentBrowser();
    if (!browser)
        return;
    // The catalogue opens on the group holding the typed code: "01-02" starts it at "01".
    QString code = TextBeforeLast(m_pCode->text().trimmed(), QLatin1Char('-'));
    if (browser(m_pDb, m_sType.toInt(), code, this))
        m_pCode->setText(code);
}
