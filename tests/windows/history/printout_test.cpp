// The printout apart from the order screen: the .xlsx file the backend
// writes as an independent reader sees it, and the failures of writing and
// opening that file.
#include "windows/history/desktop_opener.h"
#include "windows/history/order_printout.h"
#include "windows/history/printout_desktop.h"
#include "windows/history/xlsx_spreadsheet.h"
#include "common/terminal_error.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each line is name, price, quantity and sum, which the sheet puts in columns B to E after a
// running number in A. The empty middle note line tests a note row with no cell.
const OrderPrintout ThreeLinesAndANote {
    QStringLiteral("<< anna >>   05.03.2024 / 09:07"),
    {
        {QStringLiteral("Борщ"), 150.5, 2, 301},
        {QStringLiteral("Чай"), 25, 0.5, 12.5},
        {QStringLiteral("Вода"), 1.2346, 3, 3.7038},
    },
    {QStringLiteral("Без лука"), QString(), QStringLiteral("К 12:00")},
};

// Turns UTF-8 C strings into a JSON array, to compare with the reader's arrays.
QJsonArray names(std::initializer_list<const char*> list)
{
    QJsonArray array;
    for (const char* name : list)
        array.append(QString::fromUtf8(name));
    return array;
}

// Column widths as the file stores them include the cell padding of 5
// pixels on 7-pixel digits; the spreadsheet shows the width without it.
double shownWidth(const QJsonValue& stored)
{
    // Example: a shown width of 54 is stored as (54·7+5)/7 ≈ 54.714, and (54.714·7−5)/7 gives 54
    // back.
    return (stored.toDouble() * 7 - 5) / 7;
}

} // namespace

// xdgDefaultApplication runs xdg-mime found on PATH. PATH holds only the temporary bin, so each
// case depends only on the script written there.
TEST(Printout, DesktopQueryTreatsAMissingOrSilentXdgMimeAsNoApplication)
{
    QTemporaryDir bin;
    const QByteArray savedPath = qgetenv("PATH");
    // Each call truncates and rewrites the script, so each answer below replaces the previous one.
    const auto fakeXdgMime = [&](const QByteArray& body) {
        QFile script(bin.filePath(QStringLiteral("xdg-mime")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write("#!/bin/sh\n" + body + "\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    qputenv("PATH", QFile::encodeName(bin.path()));
    const QString mime = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");

    // No script has been written yet, so no xdg-mime exists at all.
    EXPECT_EQ(xdgDefaultApplication(mime), QString()) << "no xdg-mime at all";
    fakeXdgMime("exit 0");
    EXPECT_EQ(xdgDefaultApplication(mime), QString()) << "an empty answer";
    // The output is discarded because the exit status is 1.
    fakeXdgMime("echo calc.desktop; exit 1");
    EXPECT_EQ(xdgDefaultApplication(mime), QString()) << "a failed query";
    // The script answers only when called exactly as "query default <mime>", so this also checks
    // the arguments passed.
    fakeXdgMime("[ \"$1 $2 $3\" = \"query default " + mime.toLatin1() + "\" ] && echo calc.desktop");
    EXPECT_EQ(xdgDefaultApplication(mime), QStringLiteral("calc.desktop"));
    qputenv("PATH", savedPath);
}

TEST(PrintoutFile, XlsxHoldsTheTableOfThePrintout)
{
    PrintoutDesktop desktop;
    XlsxSpreadsheet sheet;
    printOrder(sheet, ThreeLinesAndANote);
    ASSERT_EQ(desktop.opened.paths.size(), 1);
    const QString path = desktop.opened.paths.first();
    // The printout lands in the folder that TMPDIR points at.
    EXPECT_EQ(QFileInfo(path).dir(), QDir(desktop.folder()));
    EXPECT_TRUE(path.endsWith(QLatin1String(".xlsx")));
    // Readable by its owner only.
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    const QJsonObject sheetRead = readXlsx(path);
    const QJsonObject cells = sheetRead[QLatin1String("cells")].toObject();
    const auto cell = [&](const char* name) { return cells[QLatin1String(name)].toObject(); };
    const auto expectCell = [&](const char* name, const char* type, const QJsonValue& value) {
        EXPECT_EQ(cell(name)[QLatin1String("type")].toString(), QLatin1String(type)) << name;
        EXPECT_EQ(cell(name)[QLatin1String("value")], value) << name;
    };
    // Row 1 is the heading and row 2 carries only borders. Lines fill rows 3 to 5, the total is in
    // row 6, and note line i goes to row 8+i.
    expectCell("A1", "s", QStringLiteral("<< anna >>   05.03.2024 / 09:07"));
    expectCell("A3", "n", 1);
    expectCell("B3", "s", QStringLiteral("Борщ"));
    expectCell("C3", "n", 150.5);
    expectCell("D3", "n", 2);
    expectCell("E3", "n", 301);
    expectCell("A4", "n", 2);
    expectCell("B4", "s", QStringLiteral("Чай"));
    expectCell("C4", "n", 25);
    expectCell("D4", "n", 0.5);
    expectCell("E4", "n", 12.5);
    expectCell("A5", "n", 3);
    expectCell("C5", "n", 1.2346);
    expectCell("E5", "n", 3.7038);
    expectCell("A8", "s", QStringLiteral("Без лука"));
    expectCell("A10", "s", QStringLiteral("К 12:00"));
    // 3 lines x 5 cells, the heading and the two note lines that have text.
    EXPECT_EQ(cells.size(), 18) << QJsonDocument(cells).toJson().toStdString();

    const QJsonObject total = sheetRead[QLatin1String("formulas")].toObject()[QLatin1String("E6")].toObject();
    // The sum starts at the bordered row 2 above the lines: 301 + 12.5 + 3.7038 = 317.2038.
    EXPECT_EQ(total[QLatin1String("formula")].toString(), QStringLiteral("=SUM(E2:E5)"));
    EXPECT_DOUBLE_EQ(total[QLatin1String("result")].toDouble(), 301 + 12.5 + 3.7038);
    EXPECT_EQ(sheetRead[QLatin1String("formulas")].toObject().size(), 1);

    // Expected in plain string order, in which "A10:E10" sorts before "A1:E1". A9:E9 is merged
    // even though the empty note line wrote no cell.
    EXPECT_EQ(sheetRead[QLatin1String("merged")].toArray(), names({"A10:E10", "A1:E1", "A8:E8", "A9:E9"}));
    // Bold covers the heading row 1 and the total row 6.
    EXPECT_EQ(sheetRead[QLatin1String("boldRows")].toArray(), QJsonArray({1, 6}));
    EXPECT_EQ(sheetRead[QLatin1String("boldCells")].toArray(), names({"A1", "E6"}));

    const QJsonObject widths = sheetRead[QLatin1String("widths")].toObject();
    const std::pair<const char*, int> expectedWidths[] = {{"A", 4}, {"B", 54}, {"C", 11}, {"D", 11}, {"E", 11}};
    EXPECT_EQ(widths.size(), 5);
    for (const auto& [column, width] : expectedWidths)
        EXPECT_NEAR(shownWidth(widths[QLatin1String(column)]), width, 0.01) << column;

    const QJsonObject borders = sheetRead[QLatin1String("borders")].toObject();
    // 20 cells = rows 2 to 5 × columns A to E. Each has all four sides thin, and no other cell has
    // a border.
    EXPECT_EQ(borders.size(), 20) << QJsonDocument(borders).toJson().toStdString();
    for (int row = 2; row <= 5; ++row)
        for (const char column : {'A', 'B', 'C', 'D', 'E'}) {
            const QString name = QStringLiteral("%1%2").arg(QLatin1Char(column)).arg(row);
            EXPECT_EQ(borders[name].toString(), QStringLiteral("thin thin thin thin")) << name.toStdString();
        }
}

TEST(PrintoutFile, EachPrintoutIsANewFile)
{
    PrintoutDesktop desktop;
    XlsxSpreadsheet first;
    printOrder(first, ThreeLinesAndANote);
    // value(0) gives an empty path if nothing was opened, which makes the following open assertion
    // fail.
    const QString firstPath = desktop.opened.paths.value(0);
    QFile firstFile(firstPath);
    ASSERT_TRUE(firstFile.open(QIODevice::ReadOnly));
    const QByteArray firstBytes = firstFile.readAll();
    firstFile.close();

    XlsxSpreadsheet second;
    // A second order of one line and no note, printed through a fresh spreadsheet.
    printOrder(second, {QStringLiteral("<< boris >>   06.03.2024 / 10:00"), {{QStringLiteral("Чай"), 25, 1, 25}}, {}});
    ASSERT_EQ(desktop.opened.paths.size(), 2);
    EXPECT_NE(desktop.opened.paths[1], firstPath);
    ASSERT_TRUE(firstFile.open(QIODevice::ReadOnly));
    // The first printout must be left byte for byte as it was.
    EXPECT_EQ(firstFile.readAll(), firstBytes);
    EXPECT_EQ(desktop.files().size(), 2);
}

TEST(PrintoutFile, FailuresOpenNothingAndLeaveNoFile)
{
    using Application = PrintoutDesktop::Application;
    const struct {
        const char* what;
        Application application;
        bool noFolder;
        const char* message;
    } cases[] = {
        {"no spreadsheet application", Application::None, false,
         "Печать заказа невозможна: не установлена программа для электронных таблиц."},
        {"no temporary folder", Application::Installed, true, "Заказ для печати не записан: папки временных файлов "},
    };
    for (const auto& c : cases) {
        PrintoutDesktop desktop;
        desktop.setApplication(c.application);
        if (c.noFolder)
            desktop.removeFolder();
        XlsxSpreadsheet sheet;
        try {
            printOrder(sheet, ThreeLinesAndANote);
            // Reached only when printOrder returns instead of throwing.
            ADD_FAILURE() << c.what << ": no failure";
        } catch (const TerminalError& e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.message))) << c.what << ": " << e.message().toStdString();
        }
        EXPECT_TRUE(desktop.opened.paths.isEmpty()) << c.what;
        // A failure must leave no partial file in the printout folder.
        EXPECT_TRUE(desktop.files().isEmpty()) << c.what;
    }
}
