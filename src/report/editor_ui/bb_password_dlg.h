#pragma once

#include "report/editor/bb_password_choice.h"
#include "ui/dialog/kv_dlg.h"

#include <functional>

class QLineEdit;

// "密码设置": sets, changes or removes the two passwords of a report. A
// stored password shows as a placeholder that can only be kept or replaced
// whole. Newly typed passwords are asked again in CBbConfirmPasswordDlg.
// The edits are emptied when the dialog ends; nothing typed is kept.
class CBbPasswordDlg final : public CKvDlg
{
    Q_OBJECT
public:
    // Runs the confirmation dialog; tests replace it.
    using Confirmer = std::function<bool(QWidget* parent, const QString& newWrite, const QString& newRead)>;

    CBbPasswordDlg(const QString& path, const QString& storedRead, const QString& storedWrite,
                   QWidget* parent = nullptr);

    void SetConfirmer(Confirmer confirmer) { m_confirmer = std::move(confirmer); }
    QLineEdit* WriteEdit() const { return m_write; }
    QLineEdit* ReadEdit() const { return m_read; }
    // After OK: the new stored forms; false when they equal the stored ones.
    bool Result(QString* write, QString* read) const;

    // 确认: ends as cancelled when nothing changed, asks the question and
    // the confirmation as needed.
    bool CheckInput() override;
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Return in the read-only password edit presses 确认.
    void keyPressEvent(QKeyEvent* event) override;

private:
    CBbPasswordChoice m_choice;
    QLineEdit* m_write;
    QLineEdit* m_read;
    Confirmer m_confirmer;
    bool m_changed = false;
    QString m_newWrite;
    QString m_newRead;
};

// "确认密码": every newly typed password typed again.
class CBbConfirmPasswordDlg final : public CKvDlg
{
    Q_OBJECT
public:
    CBbConfirmPasswordDlg(const QString& newWrite, const QString& newRead, QWidget* parent = nullptr);

    QLineEdit* WriteEdit() const { return m_write; }
    QLineEdit* ReadEdit() const { return m_read; }
    bool CheckInput() override;
    void done(int result) override;

protected:
    // Return in the last edit that takes input presses 确认.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_newWrite;
    QString m_newRead;
    QLineEdit* m_write;
    QLineEdit* m_read;
};
