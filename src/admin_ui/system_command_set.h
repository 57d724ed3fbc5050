#pragma once

#include <QObject>

#include <memory>

class CKvApp;
class CKvMainFrm;
class CSystemCommands;
class QMenu;

// The system, administration and basic-settings commands in the main
// window's command table, each with its menu text and enabling rule. The
// commands done here get their handlers; those whose dialogs come with
// other parts of the program stay disabled until those parts install a
// handler. The system menu "系统(&Y)" follows the file menu.
class CSystemCommandSet : public QObject
{
    Q_OBJECT
public:
    CSystemCommandSet(CKvApp& app, CKvMainFrm& frame);
    ~CSystemCommandSet() override;

    CSystemCommands& Commands() { return *m_commands; }
    QMenu* Menu() const { return m_menu; }

private:
    std::unique_ptr<CSystemCommands> m_commands;
    QMenu* m_menu = nullptr;
};

// Installs the set into a created main window (which owns it).
CSystemCommandSet* InstallSystemCommands(CKvApp& app, CKvMainFrm& frame);
