/*
 * Builds the two modal password dialogs of a report on one kind of password edit. What was typed
 * goes to CBbPasswordChoice, whose Step decides whether CheckInput ends the dialog as cancelled,
 * asks a yes/no question, runs the second dialog or goes straight to the result. CheckInput must
 * store the new forms before done empties the edits, because Result reads only the stored members.
 * The second dialog compares what is typed again with the values it was given and reports a
 * refusal through BbDlgWidgets::Accept.
 */
#include "report/editor_ui/bb_password_dlg.h"

#include "core/app/message_sink.h"
#include "report/editor_ui/bb_dlg_widgets.h"
#include "ui/dialog/ok_cancel_layout.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {
// Used in the constructors' initializer lists, where the CKvDlg base already exists and can be the
// parent. The id becomes the object name, by which an edit can be found.
QLineEdit* PasswordEdit(QWidget* parent, int id)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(CBbPasswordChoice::kMaxLength);
    // The validator is a child of the edit and goes with it. Length and allowed characters both
    // come from CBbPasswordChoice, so the edits and the rules agree.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(CBbPasswordChoice::Pattern()), edit));
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    return edit;
}

// Return in the last password edit that takes input presses 确认 (in an
// earlier edit it moves on, as in every dialog); true when it did.
bool ReturnInLastEdit(CKvDlg* dlg, QKeyEvent* event, QLineEdit* first, QLineEdit* last)
{
    // Both the main and the keypad Enter count, with or without Shift; with Ctrl or Alt the key is
    // left to the base class.
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
                       && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // A disabled last edit cannot have the focus, so the first one takes over its part. With only
    // a new write password to confirm, the read edit is disabled and Return in the write edit
    // already accepts.
    QLineEdit* lastOpen = last->isEnabled() ? last : first;
    if (!enter || dlg->focusWidget() != lastOpen)
        return false;
    event->accept();
    dlg->accept();
    return true;
}

// The default Confirmer: runs the second dialog modally and returns true only when it was
// accepted. SetConfirmer can put another function in its place.
bool RunConfirmation(QWidget* parent, const QString& newWrite, const QString& newRead)
{
    CBbConfirmPasswordDlg dlg(newWrite, newRead, parent);
    return dlg.exec() == QDialog::Accepted;
}
} // namespace

CBbPasswordDlg::CBbPasswordDlg(const QString& path, const QString& storedRead, const QString& storedWrite,
                               QWidget* parent)
    : CKvDlg(836, parent), m_choice(storedRead, storedWrite), m_write(PasswordEdit(this, 1045)),
      m_read(PasswordEdit(this, 1054)), m_confirmer(RunConfirmation)
{
    setWindowTitle(QStringLiteral("密码设置"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("设置密码可以确保文件的所有权"), this), 0, 0, 1, 2);
    // A report kept in the year file has no file of its own: no file line.
    if (!path.isEmpty()) {
        auto* file = new QLabel(QStringLiteral("文件:") + path, this);
        file->setObjectName(QStringLiteral("1013"));
        grid->addWidget(file, 1, 0, 1, 2);
    }
    auto* writeLabel = new QLabel(QStringLiteral("&M.修改权限密码:"), this);
    writeLabel->setBuddy(m_write);
    auto* readLabel = new QLabel(QStringLiteral("&R.只读权限密码:"), this);
    readLabel->setBuddy(m_read);
    grid->addWidget(writeLabel, 2, 0);
    grid->addWidget(m_write, 2, 1);
    grid->addWidget(readLabel, 3, 0);
    grid->addWidget(m_read, 3, 1);
    KvLayOutWithOkCancel(this, grid, QStringLiteral("确认"), QStringLiteral("取消"));
    OkButton()->setObjectName(QStringLiteral("1055"));
    // The starting texts come from the rules object; a stored password appears here as the
    // placeholder, which CheckInput hands back unchanged if the user leaves it alone.
    m_write->setText(m_choice.StartWrite());
    m_read->setText(m_choice.StartRead());
    // Key presses reach an edit before the dialog's keyPressEvent, so the placeholder has to be
    // handled in an event filter on the edits.
    for (QLineEdit* e : {m_write, m_read})
        e->installEventFilter(this);
}

bool CBbPasswordDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The placeholder goes whole: a key that would edit it empties the
    // edit first.
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && event->type() == QEvent::KeyPress && edit->text() == CBbPasswordChoice::Placeholder()) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool erase = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete;
        // A printable key clears the edit and then goes on to it, so typing "a" over the
        // placeholder leaves just "a". Backspace and Delete are consumed, as the clearing has
        // already done their work. Other keys, such as the arrows, leave the placeholder whole.
        if (erase || (!key->text().isEmpty() && key->text()[0].isPrint())) {
            edit->clear();
            if (erase)
                return true;
        }
    }
    return CKvDlg::eventFilter(watched, event);
}

void CBbPasswordDlg::keyPressEvent(QKeyEvent* event)
{
    if (!ReturnInLastEdit(this, event, m_write, m_read))
        CKvDlg::keyPressEvent(event);
}

bool CBbPasswordDlg::CheckInput()
{
    const QString write = m_write->text(), read = m_read->text();
    using Step = CBbPasswordChoice::Step;
    // The steps are tested in the order in which they can follow one another: cancel, question,
    // confirmation. A step that matches none of them falls through to storing the result.
    Step step = m_choice.OnConfirm(write, read);
    // Nothing is to be stored, so the dialog is rejected here; the false return keeps the caller
    // from accepting it as well.
    if (step == Step::Cancel) {
        reject();
        return false;
    }
    if (step == Step::AskTakeOver) {
        KvMessage question;
        question.text = CBbPasswordChoice::TakeOverQuestion();
        question.caption = QStringLiteral("黄牌警告：");
        question.icon = MsgIcon::Warning;
        question.buttons = MsgButtons::YesNo;
        question.noIsDefault = true;
        // Any answer but Yes, which includes closing the box, returns to the write edit with the
        // dialog still open and the typed texts kept.
        if (KvMessageBox(question) != MsgAnswer::Yes) {
            m_write->setFocus();
            return false;
        }
        // The same texts are judged again, now with the question answered, and the new step may
        // still be Confirm, which the next test picks up.
        step = m_choice.OnConfirm(write, read, true);
    }
    if (step == Step::Confirm) {
        // An empty value for one side means that side has nothing to type again. If the
        // confirmation is cancelled, this dialog stays open and nothing is stored.
        if (!m_confirmer(this, m_choice.NewValue(write, true), m_choice.NewValue(read, false)))
            return false;
        KvMessage remember;
        remember.text = CBbPasswordChoice::RememberMessage();
        remember.caption = QStringLiteral("朔禾岚软件");
        KvMessageBox(remember);
    }
    // Works from the copies taken at the top, and fills both members even though only m_changed
    // tells whether they differ from the stored forms.
    m_changed = m_choice.NewStoredForms(write, read, &m_newWrite, &m_newRead);
    return true;
}

bool CBbPasswordDlg::Result(QString* write, QString* read) const
{
    *write = m_newWrite;
    *read = m_newRead;
    return m_changed;
}

void CBbPasswordDlg::done(int result)
{
    // Every way of ending the dialog through done, accepted or rejected, passes here, so the edits
    // are empty before the base class closes it.
    m_write->clear();
    m_read->clear();
    CKvDlg::done(result);
}

CBbConfirmPasswordDlg::CBbConfirmPasswordDlg(const QString& newWrite, const QString& newRead, QWidget* parent)
    : CKvDlg(837, parent), m_newWrite(newWrite), m_newRead(newRead), m_write(PasswordEdit(this, 1045)),
      m_read(PasswordEdit(this, 1057))
{
    setWindowTitle(QStringLiteral("确认密码"));
    auto* grid = new QGridLayout;
    auto* writeLabel = new QLabel(QStringLiteral("&M.确认修改权限密码:"), this);
    writeLabel->setBuddy(m_write);
    auto* readLabel = new QLabel(QStringLiteral("&R.确认只读权限密码:"), this);
    readLabel->setBuddy(m_read);
    grid->addWidget(writeLabel, 0, 0);
    grid->addWidget(m_write, 0, 1);
    grid->addWidget(readLabel, 1, 0);
    grid->addWidget(m_read, 1, 1);
    auto* warning = new QLabel(QStringLiteral("    警告：设置了密码之后，必须保存文件一次，以便使所设置的密码有效。"
                                              "并且要牢牢记住密码，一旦忘记了密码，将永远无法打开这个文件。"),
                               this);
    warning->setWordWrap(true);
    grid->addWidget(warning, 2, 0, 1, 2);
    KvLayOutWithOkCancel(this, grid, QStringLiteral("确认"), QStringLiteral("取消"));
    // Only a side with a new value can be typed into. This also decides which edit
    // ReturnInLastEdit takes as the last one.
    m_write->setEnabled(!newWrite.isEmpty());
    m_read->setEnabled(!newRead.isEmpty());
}

void CBbConfirmPasswordDlg::keyPressEvent(QKeyEvent* event)
{
    if (!ReturnInLastEdit(this, event, m_write, m_read))
        CKvDlg::keyPressEvent(event);
}

bool CBbConfirmPasswordDlg::CheckInput()
{
    int focus = 0;
    // The refusal is worked out in a statement of its own because it also fills focus; within one
    // call the order of evaluating arguments is not fixed.
    const QString refusal =
        CBbPasswordChoice::ConfirmRefusal(m_newWrite, m_newRead, m_write->text(), m_read->text(), &focus);
    return BbDlgWidgets::Accept(this, refusal, focus, QStringLiteral("朔禾岚软件"), MsgIcon::Error);
}

void CBbConfirmPasswordDlg::done(int result)
{
    m_write->clear();
    m_read->clear();
    CKvDlg::done(result);
}
