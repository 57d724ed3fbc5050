#pragma once

#include "core/app/kv_app.h"
#include "forms/form_frame.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

class CChDataType;
class CKvonDocBen;
class CKvonDocDj;

// The program's application object with the inventory and current-accounts
// modules, logged in as "101" on a year file, with the goods-bill form kind
// opening documents without windows. User settings go to a folder of its
// own, and the cost computation sheet as well. One session at a time.
class CBenchSession
{
public:
    // An application with the modules and no open file (to make year files).
    CBenchSession();
    ~CBenchSession();
    CBenchSession(const CBenchSession&) = delete;
    CBenchSession& operator=(const CBenchSession&) = delete;

    // Opens the year file as "101"; false when it cannot be opened.
    bool Open(const QString& file);
    CKvApp& App() { return *m_app; }
    CDaoDatabase* Database() { return m_app->GetEnv().GetDatabase(); }

    // A new goods bill of the kind as the program creates one; null when
    // refused. The form kind's template owns it until it is closed.
    CKvonDocDj* NewBill(int kind);
    // A new cost computation sheet (the first uncosted month with issues);
    // null when refused.
    CKvonDocBen* NewCostSheet();

private:
    QTemporaryDir m_settings;
    std::unique_ptr<CKvApp> m_app;
    std::unique_ptr<IFormFrameFactory> m_frames;
    CChDataType* m_pInventory = nullptr;
};
