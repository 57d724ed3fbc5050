#pragma once

class QWidget;

// The program's main window, for windows that centre or place themselves
// over it; null while there is none.
QWidget* KvMainWindow();
void SetKvMainWindow(QWidget* window);
