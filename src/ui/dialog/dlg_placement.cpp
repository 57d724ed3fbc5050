/*
 * Serves the installed placement, else one default object built on first need; an installed object
 * must stay alive until it is replaced.
 */
#include "ui/dialog/dlg_placement.h"

#include "ui/dialog/app_dlg_placement.h"

namespace {
IKvDlgPlacement* g_placement = nullptr;
}

IKvDlgPlacement* KvDlgPlacement()
{
    if (g_placement)
        return g_placement;
    static CAppDlgPlacement appPlacement;
    return &appPlacement;
}

IKvDlgPlacement* SetKvDlgPlacement(IKvDlgPlacement* placement)
{
    IKvDlgPlacement* previous = g_placement;
    g_placement = placement;
    return previous;
}
