/*
 * Picks what newSpreadsheet builds: the factory kept in one static, or an XlsxSpreadsheet while
 * that factory is empty.
 */
#include "windows/history/spreadsheet.h"

#include "windows/history/xlsx_spreadsheet.h"

namespace {
SpreadsheetFactory& factoryInUse()
{
    static SpreadsheetFactory factory;
    return factory;
}
} // namespace

std::unique_ptr<Spreadsheet> newSpreadsheet()
{
    if (const SpreadsheetFactory& factory = factoryInUse())
        return factory();
    return std::make_unique<XlsxSpreadsheet>();
}

void setSpreadsheetFactory(SpreadsheetFactory factory)
{
    factoryInUse() = std::move(factory);
}
