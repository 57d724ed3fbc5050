#include "accounts_ui/party_picker.h"

namespace PartyPicker {

namespace {
Run& Installed()
{
    static Run run;
    return run;
}
} // namespace

void Set(Run run)
{
    Installed() = std::move(run);
}

bool IsSet()
{
    return bool(Installed());
}

bool Show(QWidget* parent, CDaoDatabase* db, int type, QString& code, Mode mode)
{
    return Installed() && Installed()(parent, db, type, code, mode);
}

} // namespace PartyPicker
