/*
 * Prepares the order screen's local tables at start: both files are replaced with an empty table
 * image, the two views on Kassa.dbf get their calculated SUMMA column and modes, and the writable
 * views are opened. The three views are closed first so none keeps rows of a file being replaced.
 */
#include "localtable/prepare_local_tables.h"

#include "localtable/dbf_file.h"
#include "localtable/dbf_format.h"
#include "localtable/local_table.h"

namespace {

void writeEmptyTable(const QString& path)
{
    DbfFile file(path, DbfFile::Mode::Replace);
    file.writeAt(0, emptyTableBytes());
    file.close();
}

double orderRowSum(const LocalRow& row)
{
    // Blank columns read as 0, so a row with CENA 2.5 and KOLVO 4 gives 10, and one without KOLVO
    // gives 0.
    return row.asDouble(QStringLiteral("CENA")) * row.asDouble(QStringLiteral("KOLVO"));
}

} // namespace

void PrepareLocalTables(const QString& programDir, LocalTable& TKassa, LocalTable& TCount, LocalTable& TMenu)
{
    // The views must not keep rows of the files about to be emptied.
    TKassa.close();
    TCount.close();
    TMenu.close();
    TKassa.setCalculatedColumn(QStringLiteral("SUMMA"), TKassaCalcFields);
    TCount.setCalculatedColumn(QStringLiteral("SUMMA"), TCountCalcFields);
    TKassa.setReadOnly(false);
    TCount.setReadOnly(true);
    TMenu.setReadOnly(false);

    const QString kassa = programDir + QStringLiteral("Kassa.dbf");
    writeEmptyTable(kassa);
    TKassa.setPath(kassa);
    // TCount shares the file with TKassa but is not opened here.
    TCount.setPath(kassa);
    TKassa.open();

    const QString menu = programDir + QStringLiteral("Menu.dbf");
    writeEmptyTable(menu);
    TMenu.setPath(menu);
    TMenu.open();
}

double TKassaCalcFields(const LocalRow& row)
{
    return orderRowSum(row);
}

double TCountCalcFields(const LocalRow& row)
{
    return orderRowSum(row);
}
