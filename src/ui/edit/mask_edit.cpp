/*
 * Checks text against an input mask on each way in. Typed keys and input method text are tried as
 * the whole text they would produce, pastes are fitted by MaskedPaste, and text set by the program
 * is caught afterwards in OnTextChanged, which restores m_sLastValid. SetMask keeps the validator,
 * the mask and its two limits in step, since those paths read them separately.
 */
#include "ui/edit/mask_edit.h"

#include "core/app/message_sink.h"
#include "core/mask/masked_paste.h"
#include "core/text/number_format.h"
#include "core/text/number_text.h"
#include "ui/dialog/calculator_runner.h"
#include "ui/edit/mask_validator.h"
#include "ui/frame/status_note.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>

CMaskEdit::CMaskEdit(QWidget* parent) : QLineEdit(parent), m_pValidator(new CMaskValidator(this))
{
    connect(this, &QLineEdit::textChanged, this, &CMaskEdit::OnTextChanged);
}

void CMaskEdit::SetMask(const QString& mask, int limit, int limit2)
{
    m_sMask = mask == QLatin1String("MDBSTRING") ? QStringLiteral("STRING NOT |[]'") : mask;
    m_nLimit = limit;
    m_nLimit2 = limit2;
    m_pValidator->SetMask(m_sMask, m_nLimit, m_nLimit2);
    setValidator(m_sMask.isEmpty() ? nullptr : m_pValidator);
}

bool CMaskEdit::IsWritable() const
{
    return !isReadOnly() && isEnabled() && isVisible();
}

void CMaskEdit::OnTextChanged(const QString& text)
{
    // Half-typed text counts as well, so m_sLastValid may hold text that is not yet complete under
    // the mask.
    if (m_pValidator->IsAllowed(text) || m_pValidator->IsBeingTyped(text)) {
        m_sLastValid = text;
        return;
    }
    // Set from the program (typing and pasting never get here): back to the
    // last valid text; the second change finds that one valid.
    if (text != m_sLastValid)
        setText(m_sLastValid);
}

void CMaskEdit::ShowCalculator()
{
    // Read once before the modal run, so what the calculator is told and the test on its result
    // agree.
    const bool writable = IsWritable();
    const double value = TextToDouble(text());
    const QString expression = FormatPlainNumber(value, 0, 6);   // empty for zero
    QString result;
    if (RunCalculator(writable, expression, &result) && writable)
        setText(result);
}

QString CMaskEdit::TextWithoutSelection(int* caret) const
{
    QString rest = text();
    *caret = cursorPosition();
    if (hasSelectedText()) {
        *caret = selectionStart();
        rest.remove(*caret, selectedText().size());
    }
    return rest;
}

bool CMaskEdit::IsTypedAccepted(const QString& typed)
{
    // 32767 is QLineEdit's default length limit, so this skips the check for an edit with neither
    // a mask nor a shorter limit.
    if (m_sMask.isEmpty() && maxLength() >= 32767)
        return true;
    int caret = 0;
    const QString rest = TextWithoutSelection(&caret);
    // The typed text replaces the selection: with "23" selected in "1234", rest is "14" and caret
    // is 1, so typing 9 tries "194".
    const QString candidate = rest.left(caret) + typed + rest.mid(caret);
    const bool fits = candidate.size() <= maxLength();
    if (fits && (m_sMask.isEmpty() || m_pValidator->IsAllowed(candidate) || m_pValidator->IsBeingTyped(candidate)))
        return true;
    KvShowStatusNote(this, MaskedPaste::RefusedKeyNote(typed, rest, caret, m_sMask, m_nLimit2));
    return false;
}

void CMaskEdit::PasteChecked()
{
    if (isReadOnly())
        return;
    const QString pasted = QGuiApplication::clipboard()->text();
    int caret = 0;
    const QString rest = TextWithoutSelection(&caret);
    const MaskedPaste::Fit fit = MaskedPaste::FitText(pasted, rest, caret, m_sMask, m_nLimit, m_nLimit2, maxLength());
    if (fit.outcome == MaskedPaste::Outcome::Refused) {
        KvMessageBox(MaskedPaste::RefusedMessage(pasted, fit), MsgIcon::Warning);
        return;
    }
    // Nothing that fits leaves the text and its selection as they were.
    if (!fit.text.isEmpty() || fit.outcome == MaskedPaste::Outcome::Whole)
        insert(fit.text);
    // The shortened text is already in the edit when the message appears.
    if (fit.outcome == MaskedPaste::Outcome::Cut)
        KvMessageBox(MaskedPaste::CutMessage(pasted, fit), MsgIcon::Information);
}

void CMaskEdit::keyPressEvent(QKeyEvent* event)
{
    // Accepting F12 here keeps it from going on to a parent CKvDlg, which would open the
    // calculator without this edit's number.
    if (event->key() == Qt::Key_F12 && event->modifiers() == Qt::NoModifier) {
        ShowCalculator();
        event->accept();
        return;
    }
    if (event == QKeySequence::Paste) {
        PasteChecked();
        event->accept();
        return;
    }
    const QString typed = event->text();
    // Backspace, arrows and shortcuts with Ctrl, Alt or Meta are not typed text and skip the
    // check.
    const bool typing = !typed.isEmpty() && typed.at(0).isPrint()
                        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (typing && !isReadOnly() && !IsTypedAccepted(typed)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CMaskEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // A refused text is named; the edit's own handling leaves it out.
    if (!event->commitString().isEmpty() && !isReadOnly())
        IsTypedAccepted(event->commitString());
    QLineEdit::inputMethodEvent(event);
}

void CMaskEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // The loop recognises the paste action by the slot it triggers: a disconnect from paste()
    // succeeds for it, in whichever of the two styles it was connected.
    QMenu* menu = createStandardContextMenu();
    // The menu's paste goes through the same check as the paste keys.
    for (QAction* a : menu->actions())
        if (disconnect(a, SIGNAL(triggered()), this, SLOT(paste()))
            || disconnect(a, &QAction::triggered, this, &QLineEdit::paste))
            connect(a, &QAction::triggered, this, &CMaskEdit::PasteChecked);
    // popup returns at once, so the menu must delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
