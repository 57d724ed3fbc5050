/*
 * Shows the alignment choice as radio buttons in a horizontal and a vertical group. CBbAlignChoice
 * holds the state and the buttons only mirror it: a click goes to the model, then every button is
 * set again from it.
 */
#include "report/editor_ui/bb_align_dlg.h"

#include "ui/dialog/ok_cancel_layout.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Indexed like the model's buttons, so the order must match CBbAlignChoice; those before
// kFirstVertical land in the horizontal group.
const char* const kTexts[CBbAlignChoice::kButtons] = {"居左(&A)",     "居右(&B)",     "居中(&C)",     "分散(&D)",
                                                      "跨栏居左(&E)", "跨栏居右(&F)", "跨栏居中(&G)", "跨栏分散(&H)",
                                                      "居中(&I)",     "靠下(&J)",     "靠上(&K)",     "跨行(&L)"};
} // namespace

CBbAlignDlg::CBbAlignDlg(const KvarSelectionAlignment& current, QWidget* parent)
    : CKvDlg(826, parent), m_choice(current)
{
    setWindowTitle(QStringLiteral("对齐格式"));
    auto* groups = new QHBoxLayout;
    auto* horizontal = new QGroupBox(QStringLiteral("水平对齐"), this);
    auto* vertical = new QGroupBox(QStringLiteral("垂直对齐"), this);
    auto* hBox = new QVBoxLayout(horizontal);
    auto* vBox = new QVBoxLayout(vertical);
    for (int i = 0; i < CBbAlignChoice::kButtons; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(kTexts[i]), this);
        b->setObjectName(QString::number(CBbAlignChoice::kFirstButtonId + i));
        // The buttons are set from the model; no group keeps one on.
        b->setAutoExclusive(false);
        b->setChecked(m_choice.ButtonOn(i));
        b->setEnabled(m_choice.ButtonEnabled(i));
        (i < CBbAlignChoice::kFirstVertical ? hBox : vBox)->addWidget(b);
        // One click can change other buttons as well, and Qt has already toggled the clicked one,
        // so all are read back from the model. setChecked doesn't emit clicked, so the loop can't
        // call this handler again.
        connect(b, &QRadioButton::clicked, this, [this, i] {
            m_choice.Click(i);
            for (int k = 0; k < CBbAlignChoice::kButtons; ++k)
                m_buttons[size_t(k)]->setChecked(m_choice.ButtonOn(k));
        });
        m_buttons[size_t(i)] = b;
    }
    // Takes up the spare height, so the vertical buttons stay at the top beside a taller
    // horizontal group.
    vBox->addStretch();
    groups->addWidget(horizontal);
    groups->addWidget(vertical);
    KvLayOutWithOkCancel(this, groups);
}
