#pragma once

#include <QString>

class CDaoDatabase;
class IListPrintData;
class QWidget;

// The print commands of a list and the special print settings command.
// Database failures reach the caller as CDaoException.
namespace ListPrintCommands {

// Prints a list (command 57607 with the print dialog, 57608 without) with
// the settings kept under printKey in the database at databasePath; title
// is the list's name, used when no title is stored.
bool Print(const IListPrintData& data, int printKey, const QString& title, const QString& databasePath,
           int command);
// The list's page set-up dialog on the database at databasePath; true when
// the settings were stored.
bool PageSetup(int printKey, const QString& title, const QString& databasePath, QWidget* parent);
// The special print settings dialog on the open year file.
void SpecialPrintSettings(CDaoDatabase* yearDb, QWidget* parent);

// Makes every list control print (57607), set up its page (57605) and set
// up the printer (57606) through the functions above.
void InstallListPrinting();

} // namespace ListPrintCommands
