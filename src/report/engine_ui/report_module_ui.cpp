/*
 * Connects the report module to the user interface by installing its screen services and
 * registering a maker that builds the report tree on a given page.
 */
#include "report/engine_ui/report_module_ui.h"

#include "report/engine/bb_data_type.h"
#include "report/engine_ui/kvar_tree.h"
#include "report/engine_ui/report_ui_services.h"
#include "ui/frame/module_window_factory.h"

namespace ReportModuleUi {

void Install()
{
    CReportUiServices::Install();
    KvModuleWindowFactory().SetMaker(CBbDataType::kModuleId, [](CKvDataType& type, QWidget*,
                                                                 KvModuleWindow& out) {
        auto* reports = dynamic_cast<CBbDataType*>(&type);
        // A type of another class leaves out.make untouched, yet the maker still returns true.
        if (!reports)
            return true;
        out.make = [reports](QWidget* page) { return new CKvarTree(reports, page); };
        return true;
    });
}

} // namespace ReportModuleUi
