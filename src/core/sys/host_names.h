#pragma once

#include <QString>

// Name of this computer (at most 15 bytes); empty when it cannot be read.
QString GetComputerNameText();

// Login name of the user running the program; empty when it cannot be read.
QString GetUserNameText();
