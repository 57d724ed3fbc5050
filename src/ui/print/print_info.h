#pragma once

class QPrinter;

// What a print job knows while it runs: the page range it offers, the pages
// chosen, the page being printed and whether to go on.
struct CPrintInfo
{
    int m_nMinPage = 1;
    int m_nMaxPage = 1;
    int m_nFromPage = 1;
    int m_nToPage = 1;
    int m_nCurPage = 1;
    bool m_bContinuePrinting = true;
    // Direct printing: no print dialog, the application's printer as it is.
    bool m_bDirect = false;
    QPrinter* m_pPrinter = nullptr;
};
