/*
 * Builds a small modal form around one line edit, filled with the present label; the caller runs
 * it and then reads the text back.
 */
#include "ui/frame/module_name_dlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CModuleNameDlg::CModuleNameDlg(const QString& label, QWidget* parent)
    : QDialog(parent)
    , m_edit(new QLineEdit(label, this))
{
    setWindowTitle(QStringLiteral("修改软件模块名称"));
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(QStringLiteral("软件模块名称："), this);
    prompt->setBuddy(m_edit);
    layout->addWidget(prompt);
    layout->addWidget(m_edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Returns the text as typed, even after Cancel, so the caller must check the result of exec first,
// as OnRenameModule does.
QString CModuleNameDlg::Label() const
{
    return m_edit->text();
}
