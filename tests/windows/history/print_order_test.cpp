// The print button on the order screen: when it prints, the calls it makes
// for the order and its note, the order after printing, and what the user
// sees when printing fails.
#include "windows/history/order_printout.h"
#include "windows/history/printout_desktop.h"
#include "windows/history/recording_spreadsheet.h"
#include "windows/order/tform_main.h"
#include "windows/send/tform_info.h"
#include "ui/application.h"
#include "support/terminal_test.h"

#include <QJsonArray>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Starts without a database and logs in as "anna", whose login is part of the heading. The
// spreadsheet from recordingFactory writes its calls into log; tests that set no factory go
// through desktop, which records the files it is asked to open.
class PrintOrder : public TerminalTest {
protected:
    PrintOrder()
    {
        startProgramWithoutDatabase();
        forms->session.CurrentLogin = QStringLiteral("anna");
    }

    LocalTable& order() { return forms->session.TKassa; }

    // Posts one row and marks the order open; printing needs both, as the first test shows.
    void addLine(qint64 kod, const QString& name, double price, double quantity)
    {
        order().append();
        order().setInteger(QStringLiteral("KOD"), kod);
        order().setText(QStringLiteral("NAME"), name);
        order().setDouble(QStringLiteral("CENA"), price);
        order().setDouble(QStringLiteral("KOLVO"), quantity);
        order().post();
        forms->session.OrderOpen = true;
    }

    void addThreeLines()
    {
        addLine(101, QStringLiteral("Борщ"), 150.5, 2);
        addLine(102, QStringLiteral("Чай"), 25, 0.5);
        addLine(103, QStringLiteral("Вода"), 1.25, 3);
    }

    QStringList orderRows()
    {
        QStringList rows;
        for (int i = 0; i < order().LiveRowCount(); ++i) {
            const LocalRow row = order().row(i);
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(row.asInteger(QStringLiteral("KOD")))
                        .arg(row.asText(QStringLiteral("NAME")))
                        .arg(row.asDouble(QStringLiteral("CENA")))
                        .arg(row.asDouble(QStringLiteral("KOLVO")));
        }
        return rows;
    }

    // Presses the print button as the user does; a failure reaches the
    // application-wide handling.
    void pressPrint()
    {
        // The time is taken before and after the click because the clock can move on during the
        // press; isHeadingOfThePress accepts the heading for either time.
        before_ = QDateTime::currentDateTime();
        runReportingErrors([this] { forms->Form_Main->Btn_Print->click(); });
        after_ = QDateTime::currentDateTime();
    }

    // The heading takes the time of the press.
    ::testing::AssertionResult isHeadingOfThePress(const QString& heading) const
    {
        if (heading == printoutHeading(forms->session.CurrentLogin, before_) || heading == printoutHeading(forms->session.CurrentLogin, after_))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << heading.toStdString();
    }

    // The recorded calls with the heading, checked on its own, in place of its text.
    QStringList callsWithoutHeading() const
    {
        QStringList calls = *log;
        for (QString& call : calls) {
            const QString prefix = QStringLiteral("Cells(1, 1) = string \"");
            if (call.startsWith(prefix)) {
                // Strips the prefix and the closing quote to get the heading text, then puts a
                // fixed marker in its place so the list can be compared literally.
                EXPECT_TRUE(isHeadingOfThePress(call.mid(prefix.size()).chopped(1)));
                call = QStringLiteral("Cells(1, 1) = heading");
            }
        }
        return calls;
    }

    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
    PrintoutDesktop desktop;

private:
    QDateTime before_, after_;
};

// Five column widths, then the first row merged across A–E in bold, holding the heading.
const QStringList TableStart {
    "Columns(1).ColumnWidth = int 4",
    "Columns(2).ColumnWidth = int 54",
    "Columns(3).ColumnWidth = int 11",
    "Columns(4).ColumnWidth = int 11",
    "Columns(5).ColumnWidth = int 11",
    "Range(A1:E1).Merge",
    "Rows(1).Font.Bold = true",
    "Cells(1, 1) = heading",
};

} // namespace

// Two cases must print nothing and show nothing: rows but no open order, and an open order with
// its only row deleted.
TEST_F(PrintOrder, NothingHappensWithoutAnOpenOrderWithRows)
{
    setSpreadsheetFactory(recordingFactory(log));
    addLine(101, QStringLiteral("Борщ"), 150.5, 1);
    forms->session.OrderOpen = false;
    pressPrint();
    EXPECT_TRUE(log->isEmpty()) << log->join(u'\n').toStdString();

    order().first();
    order().deleteRow();
    forms->session.OrderOpen = true;
    pressPrint();
    EXPECT_TRUE(log->isEmpty()) << log->join(u'\n').toStdString();
    EXPECT_TRUE(ui.shown().empty());
}

TEST_F(PrintOrder, OneLineAndNoNote)
{
    setSpreadsheetFactory(recordingFactory(log));
    addLine(101, QStringLiteral("Борщ"), 150.5, 1);
    pressPrint();
    // The line goes into row 3 with number, name, price, quantity and sum. The bold total in the
    // row after the last line sums E2 down to that line, and the borders cover A2 to the last
    // line.
    EXPECT_EQ(callsWithoutHeading(), (TableStart + QStringList {
        "Cells(3, 1) = int 1",
        "Cells(3, 2) = string \"Борщ\"",
        "Cells(3, 3) = double 150.5",
        "Cells(3, 4) = double 1",
        "Cells(3, 5) = double 150.5",
        "Rows(4).Font.Bold = true",
        "Cells(4, 5).Formula = =SUM(E2:E3)",
        "Range(A2:E3).Borders.LineStyle = int 1",
        "Range(A2:E3).Borders.Weight = int 2",
        "Range(A2:E3).Borders.ColorIndex = int 0",
        "Visible = true",
        "Release",
    }));
    EXPECT_TRUE(ui.shown().empty());
}

TEST_F(PrintOrder, ThreeLinesAndAThreeLineNoteLeaveTheLastRowCurrent)
{
    setSpreadsheetFactory(recordingFactory(log));
    addThreeLines();
    forms->Form_Info->Memo1->setPlainText(QStringLiteral("Без лука\nПоострее\nК 12:00"));
    order().first();
    const QStringList rowsBefore = orderRows();

    pressPrint();
    // Line sums: 2 × 150.5 = 301, 0.5 × 25 = 12.5 and 3 × 1.25 = 3.75. The total is in row 6, row
    // 7 stays empty, and each note line gets its own merged row from row 8.
    EXPECT_EQ(callsWithoutHeading(), (TableStart + QStringList {
        "Cells(3, 1) = int 1",
        "Cells(3, 2) = string \"Борщ\"",
        "Cells(3, 3) = double 150.5",
        "Cells(3, 4) = double 2",
        "Cells(3, 5) = double 301",
        "Cells(4, 1) = int 2",
        "Cells(4, 2) = string \"Чай\"",
        "Cells(4, 3) = double 25",
        "Cells(4, 4) = double 0.5",
        "Cells(4, 5) = double 12.5",
        "Cells(5, 1) = int 3",
        "Cells(5, 2) = string \"Вода\"",
        "Cells(5, 3) = double 1.25",
        "Cells(5, 4) = double 3",
        "Cells(5, 5) = double 3.75",
        "Rows(6).Font.Bold = true",
        "Cells(6, 5).Formula = =SUM(E2:E5)",
        "Range(A2:E5).Borders.LineStyle = int 1",
        "Range(A2:E5).Borders.Weight = int 2",
        "Range(A2:E5).Borders.ColorIndex = int 0",
        "Range(A8:E8).Merge",
        "Cells(8, 1) = string \"Без лука\"",
        "Range(A9:E9).Merge",
        "Cells(9, 1) = string \"Поострее\"",
        "Range(A10:E10).Merge",
        "Cells(10, 1) = string \"К 12:00\"",
        "Visible = true",
        "Release",
    }));
    // Printing leaves the last row (index 2) current even though the first was current before, and
    // changes neither the rows, the open flag nor the note.
    EXPECT_EQ(order().currentRow(), 2);
    EXPECT_EQ(orderRows(), rowsBefore);
    EXPECT_TRUE(forms->session.OrderOpen);
    EXPECT_EQ(forms->Form_Info->Memo1->toPlainText(), QStringLiteral("Без лука\nПоострее\nК 12:00"));
}

TEST_F(PrintOrder, ARefusedCallSkipsTheRestAndReleasesTheSpreadsheet)
{
    // Call 24 is the formula of the total.
    setSpreadsheetFactory(recordingFactory(log, 24));
    addThreeLines();
    order().first();
    pressPrint();
    EXPECT_EQ(ui.errors(), QStringList {QLatin1String(RecordingSpreadsheet::RefusalText)});
    ASSERT_EQ(log->size(), 25);
    EXPECT_EQ(log->at(23), QStringLiteral("Rows(6).Font.Bold = true"));
    EXPECT_EQ(log->last(), QStringLiteral("Release"));
    // After the refusal the first row is still current, unlike after a finished print, and all
    // three rows remain.
    EXPECT_EQ(order().currentRow(), 0);
    EXPECT_EQ(order().LiveRowCount(), 3);
}

TEST_F(PrintOrder, PrintButtonWritesTheOrderToAFileAndOpensIt)
{
    // With no recording factory the order is written to a real .xlsx, which desktop records as
    // opened and readXlsx reads back.
    addThreeLines();
    forms->Form_Info->Memo1->setPlainText(QStringLiteral("Без лука\n"));
    pressPrint();
    EXPECT_TRUE(ui.shown().empty()) << ui.messages().join(u'\n').toStdString();
    ASSERT_EQ(desktop.opened.paths.size(), 1);
    const QJsonObject sheet = readXlsx(desktop.opened.paths.first());
    const QJsonObject cells = sheet[QLatin1String("cells")].toObject();
    EXPECT_TRUE(isHeadingOfThePress(cells[QLatin1String("A1")].toObject()[QLatin1String("value")].toString()));
    EXPECT_EQ(cells[QLatin1String("B4")].toObject()[QLatin1String("value")].toString(), QStringLiteral("Чай"));
    EXPECT_EQ(cells[QLatin1String("D4")].toObject()[QLatin1String("value")].toDouble(), 0.5);
    EXPECT_EQ(cells[QLatin1String("A8")].toObject()[QLatin1String("value")].toString(), QStringLiteral("Без лука"));
    // Two merged ranges: the heading A1:E1 and the single note line in A8:E8.
    EXPECT_EQ(sheet[QLatin1String("merged")].toArray().size(), 2);
    // The stored result of the total formula in E6 is 301 + 12.5 + 3.75 = 317.25.
    EXPECT_DOUBLE_EQ(sheet[QLatin1String("formulas")].toObject()[QLatin1String("E6")].toObject()[QLatin1String("result")].toDouble(),
                     301 + 12.5 + 3.75);
}

TEST_F(PrintOrder, MissingSpreadsheetApplicationShowsWhyAndChangesNothing)
{
    using Application = PrintoutDesktop::Application;
    const struct {
        Application application;
        QString message;
    } cases[] = {
        {Application::None, QStringLiteral("Печать заказа невозможна: не установлена программа для электронных таблиц.")},
        {Application::DesktopFileMissing,
         QStringLiteral("Печать заказа невозможна: выбранная программа для электронных таблиц (removed-spreadsheet.desktop) "
                        "не установлена.")},
        {Application::ProgramMissing,
         QStringLiteral("Печать заказа невозможна: программа для электронных таблиц «no-such-spreadsheet» из %1 не найдена.")
             .arg(desktop.desktopFolder() + QStringLiteral("/applications/gone-program.desktop"))},
    };
    addThreeLines();
    forms->Form_Info->Memo1->setPlainText(QStringLiteral("Без лука"));
    order().setCurrentRow(1);
    const QStringList rowsBefore = orderRows();

    // Each way of lacking a spreadsheet program gives its own error. No file is written or opened,
    // and the rows, the current row 1, the open flag and the note all stay as they were.
    for (const auto& c : cases) {
        ui.clear();
        desktop.setApplication(c.application);
        pressPrint();
        EXPECT_EQ(ui.errors(), QStringList {c.message});
        EXPECT_TRUE(desktop.opened.paths.isEmpty());
        EXPECT_TRUE(desktop.files().isEmpty());
        EXPECT_EQ(orderRows(), rowsBefore);
        EXPECT_EQ(order().currentRow(), 1);
        EXPECT_TRUE(forms->session.OrderOpen);
        EXPECT_EQ(forms->Form_Info->Memo1->toPlainText(), QStringLiteral("Без лука"));
    }
}
