#include "ui/dialog/dlg_placement.h"

namespace {
IKvDlgPlacement* g_placement = nullptr;
}

IKvDlgPlacement* KvDlgPlacement()
{
    return g_placement;
}

IKvDlgPlacement* SetKvDlgPlacement(IKvDlgPlacement* placement)
{
    IKvDlgPlacement* previous = g_placement;
    g_placement = placement;
    return previous;
}
