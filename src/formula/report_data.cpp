/*
 * Keeps the one installed reader factory and makes readers from it on request.
 */
#include "formula/report_data.h"

namespace {
ReportDataFactory& Factory()
{
    // A local static is built on first use, so installing a factory during static initialisation
    // works too.
    static ReportDataFactory factory;
    return factory;
}
} // namespace

void SetReportDataFactory(ReportDataFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<IReportData> CreateReportData()
{
    // Calling an empty std::function would throw, hence the test.
    return Factory() ? Factory()() : nullptr;
}
