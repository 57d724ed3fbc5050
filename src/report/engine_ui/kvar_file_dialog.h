#pragma once

#include <QFileDialog>

class QCheckBox;

// The report-file dialog: a file dialog (the program's own, not the
// platform's, so that it can carry the box) with the check box
// "以只读方式打开" below the standard controls. Names match their
// patterns in any case.
class CKvarFileDialog : public QFileDialog
{
    Q_OBJECT

public:
    CKvarFileDialog(QFileDialog::AcceptMode mode, const QString& filter, QWidget* parent = nullptr);

    bool ReadOnlyChosen() const { return m_bReadOnly; }
    void SetReadOnlyChosen(bool on);
    QCheckBox* ReadOnlyBox() const { return m_pReadOnly; }

    // The dialog's filter from a "text|patterns|text|patterns||" list.
    static QStringList FilterList(const QString& filter);

    void accept() override;

private:
    bool m_bReadOnly = false;
    QCheckBox* m_pReadOnly;
};
