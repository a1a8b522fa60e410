// The printout on paper, as the spreadsheet program prints it: the whole
// table on one A4 page and every word of a long note line on it.
#include "windows/history/order_printout.h"
#include "windows/history/paper_render.h"
#include "windows/history/printout_desktop.h"
#include "windows/history/xlsx_spreadsheet.h"

#include <gtest/gtest.h>

// Renders the opened .xlsx as the spreadsheet program prints it, then checks there is one A4 page
// and that the note and dish names appear.
TEST(PrintoutPaper, TwoLinesAndALongNoteFitOnePage)
{
    const QString longLine = QStringLiteral("Подать к двенадцати часам, горячее сразу после салатов, хлеб и соус отдельно, "
                                            "приборы на девять персон, счёт разделить на две части, огромное спасибо.");
    // Pins the note line at 150 characters, so the page must wrap a line this long.
    ASSERT_EQ(longLine.size(), 150);
    const OrderPrintout printout {
        QStringLiteral("<< anna >>   05.03.2024 / 09:07"),
        {
            {QStringLiteral("Борщ украинский с пампушками"), 150.5, 2, 301},
            {QStringLiteral("Чай"), 25, 0.5, 12.5},
        },
        {QStringLiteral("Без лука"), QStringLiteral("Поострее"), longLine},
    };
    PrintoutDesktop desktop;
    XlsxSpreadsheet sheet;
    // With the default Installed application, printing records exactly one opened file.
    printOrder(sheet, printout);
    ASSERT_EQ(desktop.opened.paths.size(), 1);

    const PaperPrintout paper(desktop.opened.paths.first());
    ASSERT_FALSE(paper.failed()) << paper.error().toStdString();
    EXPECT_EQ(paper.pages(), 1);
    EXPECT_TRUE(paper.pageSize().endsWith(QLatin1String("(A4)"))) << paper.pageSize().toStdString();
    const QStringList printed = paper.words();
    QStringList missing;
    // Words are split on spaces only, so punctuation stays attached to its word and must be
    // printed that way. Every note line and both dish names are checked.
    for (const QString& line : printout.note + QStringList {printout.lines[0].name, printout.lines[1].name})
        for (const QString& word : line.split(u' '))
            if (!printed.contains(word))
                missing << word;
    EXPECT_TRUE(missing.isEmpty()) << "not on paper: " << missing.join(u' ').toStdString()
                                   << "\nprinted: " << printed.join(u' ').toStdString();
}
