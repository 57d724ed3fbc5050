#pragma once

#include <QList>

// The form list of a form module's tab in the template box, as the module
// descriptor and the documents use it. The user interface implements it.
class IFormListWindow
{
public:
    virtual ~IFormListWindow() = default;
    // Selected list positions in ascending order.
    virtual QList<int> GetSelectedPositions() const = 0;
    // Refills the list from the module's form entries and stored user forms.
    virtual void Refill() = 0;
    // Scrolls the position into view, selects and focuses it.
    virtual void SelectPosition(int position) = 0;
    // The two low bits of the list's view style (icon, report, small icon, list).
    virtual int GetViewStyle() const = 0;
    virtual void SetViewStyle(int style) = 0;
};
