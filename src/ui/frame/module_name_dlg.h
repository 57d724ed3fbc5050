#pragma once

#include <QDialog>

class QLineEdit;

// "修改软件模块名称": asks for a module's tab label.
class CModuleNameDlg : public QDialog
{
    Q_OBJECT
public:
    CModuleNameDlg(const QString& label, QWidget* parent = nullptr);
    QString Label() const;

private:
    QLineEdit* m_edit;
};
