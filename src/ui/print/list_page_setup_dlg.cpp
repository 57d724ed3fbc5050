/*
 * Lets the user edit a list's print settings in a dialog built in code. The constructor only
 * creates and arranges the controls; InitDialog must follow to load the settings record and fill
 * them. CheckInput goes the other way: it reads the controls, checks paper against margins, and
 * only then writes the record and saves it. Fonts and colours bypass the controls, as ChooseFont
 * changes them directly in the record. The multi-line texts are converted between LF in the edits
 * and CR LF in the record.
 */
#include "ui/print/list_page_setup_dlg.h"

#include "core/app/message_sink.h"
#include "core/print/print_paper.h"
#include "core/text/c_format.h"
#include "ui/edit/mask_edit.h"
#include "ui/font/font_attr_dlg.h"
#include "ui/sys/colours.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>


namespace {

constexpr int kMaxLinesText = 200;

// Texts keep CR LF between lines when stored.
QString ToStored(const QString& plain)
{
    QString s = plain;
    // Existing CR LF pairs are reduced to LF first; otherwise the next step would turn them into
    // CR CR LF.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s;
}

// The reverse of ToStored, for showing a text in an edit.
QString FromStored(const QString& stored)
{
    QString s = stored;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

// Keeps a multi-line edit to at most 200 characters as stored (a line
// break counts two), so that the text fits its row.
void LimitLength(QPlainTextEdit* edit)
{
    // setPlainText below fires textChanged again, but the nested call finds the text short enough
    // and returns, so this ends after one extra round.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit] {
        QString text = edit->toPlainText();
        if (ToStored(text).size() <= kMaxLinesText)
            return;
        // Measured as stored: 199 letters and a line break count 201, so the break is chopped and
        // 199 remain.
        while (ToStored(text).size() > kMaxLinesText)
            text.chop(1);
        edit->setPlainText(text);
        // setPlainText puts the cursor at the start; this brings it back to the end.
        edit->moveCursor(QTextCursor::End);
    });
}

} // namespace

namespace {

CMaskEdit* MakeEdit(const QString& mask, int limit, int maxLength, QWidget* parent)
{
    auto* edit = new CMaskEdit(parent);
    edit->SetMask(mask, limit);
    edit->setMaxLength(maxLength);
    return edit;
}

} // namespace

CListPageSetupDlg::CListPageSetupDlg(QWidget* parent) : CKvDlg(kDialogId, parent)
{
    setWindowTitle(QStringLiteral("列表视图打印页面设置"));
    auto* grid = new QGridLayout;
    m_pTitle = MakeEdit(QStringLiteral("MDBSTRING"), -1, 200, this);
    m_pHead = new QPlainTextEdit(this);
    m_pFoot = new QPlainTextEdit(this);
    LimitLength(m_pHead);
    LimitLength(m_pFoot);
    m_pPaper = new QComboBox(this);
    // Editable, so that a size outside the list can be typed; CheckInput parses the text.
    m_pPaper->setEditable(true);
    // The label at index i names the setting at index i of the record, because InitDialog and
    // CheckInput run over the arrays with the same index. Reordering one array means reordering
    // the others.
    const char16_t* rowLabels[4] = {u"标题行高：", u"页头行高：", u"页脚行高：", u"正文行高："};
    const char16_t* marginLabels[4] = {u"左边距：", u"上边距：", u"右边距：", u"下边距："};
    const char16_t* fontLabels[4] = {u"标题", u"页头", u"页脚", u"正文"};
    for (int i = 0; i < 4; ++i) {
        m_pRowHeight[i] = MakeEdit(QStringLiteral("STRING DIGIT"), 3, 3, this);
        m_pMargin[i] = MakeEdit(QStringLiteral("STRING DIGIT"), 3, 3, this);
        m_pFontButton[i] = new QPushButton(QString::fromUtf16(fontLabels[i]), this);
        // The lambda copies i, so a button keeps the number of its own part.
        connect(m_pFontButton[i], &QPushButton::clicked, this, [this, i] { ChooseFont(i); });
    }
    m_pPortrait = new QRadioButton(QStringLiteral("纵向(正常)"), this);
    m_pLandscape = new QRadioButton(QStringLiteral("横向"), this);

    // The counter moves on in the last addWidget of a grid row, so the calls before it share that
    // row.
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("标题："), this), row, 0);
    grid->addWidget(m_pTitle, row++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("页头："), this), row, 0);
    grid->addWidget(m_pHead, row++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("页脚："), this), row, 0);
    grid->addWidget(m_pFoot, row++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("纸张："), this), row, 0);
    grid->addWidget(m_pPaper, row++, 1, 1, 3);
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf16(rowLabels[i]), this), row, 0);
        grid->addWidget(m_pRowHeight[i], row, 1);
        grid->addWidget(new QLabel(QString::fromUtf16(marginLabels[i]), this), row, 2);
        grid->addWidget(m_pMargin[i], row++, 3);
    }
    auto* fonts = new QHBoxLayout;
    fonts->addWidget(m_pFontButton[0]);
    fonts->addWidget(m_pFontButton[1]);
    // The body's button (3) stands before the page foot's (2) on screen only; the indexes keep
    // their meaning.
    fonts->addWidget(m_pFontButton[3]);
    fonts->addWidget(m_pFontButton[2]);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(m_pPortrait);
    orientation->addWidget(m_pLandscape);

    m_pOk = new QPushButton(QStringLiteral("&S.确认"), this);
    m_pOk->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    SetOkButton(m_pOk);
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pOk);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(fonts);
    layout->addLayout(orientation);
    layout->addWidget(new QLabel(QStringLiteral("    注：行高、纸张和纸边距的度量单位均为0.1毫米。"), this));
    layout->addLayout(buttons);
}

// Fills the controls from the record. Without a database nothing is loaded, and the record is
// shown as the caller left it.
void CListPageSetupDlg::InitDialog()
{
    if (m_pDb)
        m_set.Load(m_pDb);
    // Emptied first, so that a second call does not list the papers twice.
    m_pPaper->clear();
    m_pPaper->addItems(PrintPaper::PaperChoices());
    const QString paper = PrintPaper::PaperText(m_set.m_nPaperWidth, m_set.m_nPaperLength);
    // A stored size that is not among the choices gives -1 and is shown as if typed.
    const int index = m_pPaper->findText(paper);
    if (index >= 0)
        m_pPaper->setCurrentIndex(index);
    else
        m_pPaper->setEditText(paper);

    m_pTitle->setText(m_set.m_sText[CListPrintSet::Title]);
    m_pHead->setPlainText(FromStored(m_set.m_sText[CListPrintSet::PageHead]));
    m_pFoot->setPlainText(FromStored(m_set.m_sText[CListPrintSet::PageFoot]));
    for (int i = 0; i < 4; ++i) {
        m_pRowHeight[i]->setText(QString::number(m_set.m_nRowHeight[i]));
        m_pMargin[i]->setText(QString::number(m_set.m_nMargin[i]));
    }
    m_pPortrait->setChecked(!m_set.m_bLandscape);
    m_pLandscape->setChecked(m_set.m_bLandscape != 0);
}

// OK in the font dialog changes the record at once, but the database only when CheckInput saves.
// Cancelling the page set-up afterwards therefore leaves the new font in Settings(). The third
// result, attr, is not used.
void CListPageSetupDlg::ChooseFont(int part)
{
    CFontAttrDlg dlg(m_set.m_font[part], m_set.m_colour[part], QString(), this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    QString attr;
    dlg.GetResult(m_set.m_font[part], m_set.m_colour[part], attr);
}

// All checks work on local values and the record is written after the last of them, so a refused
// input leaves paper, margins, row heights and texts in the record unchanged.
bool CListPageSetupDlg::CheckInput()
{
    // Returns false itself, so that a failed check can report, set the focus and leave in one
    // statement.
    auto fail = [](const QString& text, QWidget* focus) {
        KvMessageBox(text, MsgIcon::Error);
        focus->setFocus();
        return false;
    };
    int width = m_set.m_nPaperWidth;
    int length = m_set.m_nPaperLength;
    switch (PrintPaper::ParsePaperText(m_pPaper->currentText(), width, length)) {
    case PrintPaper::PaperTextError::NoWidth:
        return fail(QStringLiteral("未录入有效的纸张宽度！"), m_pPaper);
    case PrintPaper::PaperTextError::TooSmall:
        return fail(QStringLiteral("纸张术小！"), m_pPaper);
    case PrintPaper::PaperTextError::None:
        break;
    }
    int margins[4];
    for (int i = 0; i < 4; ++i)
        margins[i] = ScanInt(m_pMargin[i]->text());
    // Only a paper smaller than the sum is refused: margins of 250 and 250 pass with a width of
    // 500 and fail with 499.
    if (width < margins[CListPrintSet::Left] + margins[CListPrintSet::Right])
        return fail(QStringLiteral("纸张宽度无法与纸边距匹配！"), m_pMargin[CListPrintSet::Left]);
    if (length < margins[CListPrintSet::Top] + margins[CListPrintSet::Bottom])
        return fail(QStringLiteral("纸张长度无法与纸边距匹配！"), m_pMargin[CListPrintSet::Top]);

    m_set.m_nPaperWidth = width;
    m_set.m_nPaperLength = length;
    for (int i = 0; i < 4; ++i) {
        m_set.m_nMargin[i] = margins[i];
        m_set.m_nRowHeight[i] = ScanInt(m_pRowHeight[i]->text());
    }
    m_set.m_sText[CListPrintSet::Title] = m_pTitle->text();
    m_set.m_sText[CListPrintSet::PageHead] = ToStored(m_pHead->toPlainText());
    m_set.m_sText[CListPrintSet::PageFoot] = ToStored(m_pFoot->toPlainText());
    m_set.m_bLandscape = m_pLandscape->isChecked() ? 1 : 0;
    // Without a database the new settings stay in the record, where the caller can read them.
    if (m_pDb)
        m_set.Save(m_pDb);
    return true;
}
