#pragma once

class CKvListCtrl;

// Draws grid lines between the cells of a list's details view.
void KvShowGridLines(CKvListCtrl* list);
