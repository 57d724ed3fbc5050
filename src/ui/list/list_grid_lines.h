#pragma once

class CKvListCtrl;

// Draws grid lines between the cells of a list's details view; a selected
// row keeps its text in the highlighted-text colour.
void KvShowGridLines(CKvListCtrl* list);
