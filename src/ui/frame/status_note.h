#pragma once

class QString;
class QWidget;

// Shows a short note in the status bar nearest to a widget: the first
// status bar not hidden of the windows around it (a document window's own, or
// the main window's for a dialog over it), else the main window's. The
// note stays a few seconds or until the next one.
void KvShowStatusNote(QWidget* from, const QString& text);
