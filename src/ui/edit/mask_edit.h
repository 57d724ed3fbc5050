#pragma once

#include <QLineEdit>
#include <QString>

class CMaskValidator;

// The single-line edit of codes, names, numbers and dates. It refuses every
// keystroke and paste that would break its input mask and, after any other
// change of the text (SetText, setText), puts the last valid text back when
// the new one breaks it; so an initial text that breaks the mask empties the
// edit. A refused key is named in the status bar. A paste from the keys or
// the context menu that is too long for a text takes the head that fits; one
// the mask refuses otherwise is refused whole; both are said in a message.
// F12 opens the calculator with the edit's number; a writable edit takes the
// result.
//
// Masks: "STRING ...", "MDBSTRING" (kept as "STRING NOT |[]'"), "NUMBER",
// "TIMESTRING", "CLASSNOSTRING" ...; the two parameters belong to the mask
// (-1 when not used). An empty mask checks nothing.
class CMaskEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CMaskEdit(QWidget* parent = nullptr);

    void SetMask(const QString& mask, int limit = -1, int limit2 = -1);
    QString Mask() const { return m_sMask; }
    int Limit() const { return m_nLimit; }
    int Limit2() const { return m_nLimit2; }
    QString LastValidText() const { return m_sLastValid; }

    // Whether the calculator may write back: not read-only, enabled, visible.
    bool IsWritable() const;
    // F12: the calculator with the edit's value.
    void ShowCalculator();
    // The checked paste of the clipboard's text (the paste keys and the
    // context menu's paste).
    void PasteChecked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void OnTextChanged(const QString& text);
    // The text with its selection taken out, and where the selection began
    // (else the caret).
    QString TextWithoutSelection(int* caret) const;
    // Whether a typed text goes in; a refused one is named in the status bar.
    bool IsTypedAccepted(const QString& typed);

    QString m_sMask;
    int m_nLimit = -1;
    int m_nLimit2 = -1;
    QString m_sLastValid;
    CMaskValidator* m_pValidator;
};
