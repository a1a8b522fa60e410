// The bytes the terminal writes: the empty image, the header rules on open
// and append, the record layout and the column encodings.
#include "localtable/dbf_format.h"
#include "localtable/local_table.h"
#include "common/terminal_error.h"
#include "table_folder.h"

#include <QLocale>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

QByteArray zeros(int count) { return QByteArray(count, '\0'); }

// A 32-byte column descriptor: the name bytes, zeros up to 11, the 7 bytes given as rest, then 14
// zeros; 11 + 7 + 14 = 32.
QByteArray descriptor(const char* nameHex, int nameLength, const char* rest)
{
    return QByteArray::fromHex(nameHex) + zeros(11 - nameLength) + QByteArray::fromHex(rest) + zeros(14);
}

// Restores the default locale, which some tests switch to Russian.
class RussianLocale {
public:
    // Sets the default locale for the object's lifetime; the destructor sets the C locale.
    RussianLocale() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    ~RussianLocale() { QLocale::setDefault(QLocale::c()); }
};

} // namespace

TEST(DbfLayout, EmptyTableImageIsTheDocumentedBytes)
{
    // 12 header bytes, 16 zeros and 4 more bytes make the 32-byte prefix; five 32-byte descriptors
    // and the two closing bytes bring the image to 32 + 160 + 2 = 194.
    const QByteArray expected = QByteArray::fromHex("036c071200000000c100d800") + zeros(16) + QByteArray::fromHex("00260000")
        + descriptor("4b4f44", 3, "4e000000001400")         // KOD N 20.0
        + descriptor("4e414d45", 4, "43000000009600")       // NAME C 150
        + descriptor("43454e41", 4, "46000000001404")       // CENA F 20.4
        + descriptor("4b4f4c564f", 5, "46000000001404")     // KOLVO F 20.4
        + descriptor("50455243454e54", 7, "4e000000000500") // PERCENT N 5.0
        + QByteArray::fromHex("0d1a");
    ASSERT_EQ(expected.size(), 194);
    EXPECT_EQ(emptyTableBytes().toHex(), expected.toHex());
}

TEST(DbfLayout, OpeningForWritingStampsTodayAndKeepsTheRest)
{
    TableFolder folder;
    // A set memo bit is dropped; the low seven bits stay.
    QByteArray image = emptyTableBytes();
    // 0x83 is 0x03 with the top bit set; the expected file below starts with 0x03 again.
    image[0] = char(0x83);
    const QString path = folder.write(image);

    LocalTable table;
    // The default open is for writing, so the header is written back on open.
    openTable(table, path);
    EXPECT_EQ(table.LiveRowCount(), 0);
    // An empty table has no current row: -1, at start and at end at once, and current() throws.
    EXPECT_EQ(table.currentRow(), -1);
    EXPECT_TRUE(table.atStart());
    EXPECT_TRUE(table.atEnd());
    EXPECT_THROW(table.current(), TerminalError);

    QByteArray expected = emptyTableBytes();
    // Only bytes 1 to 3, the date, differ from the empty image.
    expected.replace(1, 3, todayBytes());
    EXPECT_EQ(folder.read().toHex(), expected.toHex());
}

TEST(DbfLayout, AppendWritesTheRecordAndDeleteOnlyFlagsIt)
{
    TableFolder folder;
    const QString path = folder.writeEmpty();
    LocalTable table;
    openTable(table, path);
    appendOrderRow(table, 12345, QStringLiteral("Чай"), 150.5, 1);

    QByteArray file = folder.read();
    // 410 = 193 header + 216 record + 1 end byte, so the end byte sits at 409.
    ASSERT_EQ(file.size(), 410);
    EXPECT_EQ(file.at(409), '\x1A');
    EXPECT_EQ(storedRecordCount(file), 1u);
    EXPECT_EQ(file.mid(1, 3), todayBytes());
    // Offsets in the record: flag 0, KOD 1–20, NAME 21–170, CENA 171–190, KOLVO 191–210, PERCENT
    // 211–215; numbers are right-justified and text left-justified, filled with spaces.
    const QByteArray record = QByteArray(" ")
        + QByteArray(15, ' ') + "12345"                                    // KOD
        + QByteArray::fromHex("97a0a9") + QByteArray(147, ' ')             // NAME, code page 866
        + QByteArray(12, ' ') + "150.5000"                                 // CENA
        + QByteArray(14, ' ') + "1.0000"                                   // KOLVO
        + QByteArray(5, ' ');                                              // PERCENT, never assigned
    EXPECT_EQ(file.mid(193, 216), record);
    EXPECT_EQ(table.asText(QStringLiteral("NAME")), QStringLiteral("Чай"));

    // Deleting marks byte 193 with '*' and writes nothing else: the size, the stored count and the
    // rest of the record stay.
    table.deleteRow();
    file = folder.read();
    EXPECT_EQ(file.size(), 410);
    EXPECT_EQ(storedRecordCount(file), 1u);
    EXPECT_EQ(file.at(193), '*');
    EXPECT_EQ(file.mid(194, 215), record.mid(1));
    // The deleted row is not live, and the cursor goes back to no row.
    EXPECT_EQ(table.LiveRowCount(), 0);
    EXPECT_EQ(table.currentRow(), -1);
    EXPECT_TRUE(table.atStart());
    EXPECT_TRUE(table.atEnd());
}

TEST(DbfLayout, AnAppendBatchWritesTheBytesOfRowByRowAndADroppedOneNothing)
{
    TableFolder folder;
    const QString oneByOne = folder.writeEmpty(QStringLiteral("one.dbf"));
    const QString batched = folder.writeEmpty(QStringLiteral("batch.dbf"));
    LocalTable a, b;
    openTable(a, oneByOne);
    openTable(b, batched);
    appendOrderRow(a, 1, QStringLiteral("Борщ"), 150.5, 1);
    appendOrderRow(b, 1, QStringLiteral("Борщ"), 150.5, 1);
    {
        // Rows appended inside the batch stay in memory: the file keeps one stored record while
        // the table counts 50 live rows, and deleteRow is refused until write().
        AppendBatch batch(b);
        for (int i = 2; i <= 50; ++i) {
            appendOrderRow(a, i, QStringLiteral("Блюдо %1").arg(i), i, 1);
            appendOrderRow(b, i, QStringLiteral("Блюдо %1").arg(i), i, 1);
        }
        // Held back until written.
        EXPECT_EQ(storedRecordCount(folder.read(QStringLiteral("batch.dbf"))), 1u);
        EXPECT_EQ(b.LiveRowCount(), 50);
        EXPECT_THROW(b.deleteRow(), TerminalError);
        batch.write();
    }
    // After write() the two files are equal byte for byte.
    EXPECT_EQ(folder.read(QStringLiteral("batch.dbf")).toHex(), folder.read(QStringLiteral("one.dbf")).toHex());

    const QByteArray before = folder.read(QStringLiteral("batch.dbf"));
    {
        // A batch destroyed without write() drops its rows: the file and the live count go back,
        // and the current row is the last written one, KOD 50.
        AppendBatch dropped(b);
        appendOrderRow(b, 99, QStringLiteral("Лишнее"), 1, 1);
        EXPECT_EQ(b.LiveRowCount(), 51);
    }
    EXPECT_EQ(folder.read(QStringLiteral("batch.dbf")), before);
    EXPECT_EQ(b.LiveRowCount(), 50);
    EXPECT_EQ(b.asInteger(QStringLiteral("KOD")), 50);
    // The table goes on as if the batch had never been.
    appendOrderRow(b, 51, QStringLiteral("Чай"), 25, 1);
    appendOrderRow(a, 51, QStringLiteral("Чай"), 25, 1);
    // The later append lands where it would have landed without the dropped batch.
    EXPECT_EQ(folder.read(QStringLiteral("batch.dbf")).toHex(), folder.read(QStringLiteral("one.dbf")).toHex());
}

TEST(DbfLayout, ColumnEncodingsAndReadBack)
{
    // Numbers keep the full stop whatever the system's separator is.
    RussianLocale russian;
    TableFolder folder;
    const QString path = folder.writeEmpty();
    LocalTable table;
    openTable(table, path);

    struct Case {
        const char* column;
        int offset; // in the record
        std::function<void(LocalTable&)> assign;
        QByteArray stored;
        double readBack;
    };
    const auto setDouble = [](const char* column, double value) {
        return [=](LocalTable& t) { t.setDouble(QLatin1String(column), value); };
    };
    const auto setInteger = [](const char* column, qint64 value) {
        return [=](LocalTable& t) { t.setInteger(QLatin1String(column), value); };
    };
    // Offsets 1, 171, 191 and 211 are KOD, CENA, KOLVO and PERCENT. F columns keep four decimals,
    // rounded: 0.33333 becomes 0.3333 and 1.23456 becomes 1.2346; KOD, with no decimals, stores
    // 77.0 as 77. The qint64 minimum is exactly 20 characters, while 1234567890123456.0 with four
    // decimals is 21 and is cut to 20; 1e19 fills 20 digits, so the point and decimals go.
    const Case cases[] = {
        {"CENA", 171, setDouble("CENA", 150.5), QByteArray(12, ' ') + "150.5000", 150.5},
        {"KOLVO", 191, setDouble("KOLVO", 1), QByteArray(14, ' ') + "1.0000", 1},
        {"KOD", 1, setInteger("KOD", 12345), QByteArray(15, ' ') + "12345", 12345},
        {"KOLVO", 191, setDouble("KOLVO", 0.33333), QByteArray(14, ' ') + "0.3333", 0.3333},
        {"KOLVO", 191, setDouble("KOLVO", 1.23456), QByteArray(14, ' ') + "1.2346", 1.2346},
        {"CENA", 171, setDouble("CENA", -2.5), QByteArray(13, ' ') + "-2.5000", -2.5},
        {"CENA", 171, setInteger("CENA", 7), QByteArray(14, ' ') + "7.0000", 7},
        {"KOD", 1, setInteger("KOD", -42), QByteArray(17, ' ') + "-42", -42},
        {"KOD", 1, setInteger("KOD", std::numeric_limits<qint64>::min()), "-9223372036854775808", -9223372036854775808.0},
        {"KOD", 1, setDouble("KOD", 77.0), QByteArray(18, ' ') + "77", 77},
        {"PERCENT", 211, setInteger("PERCENT", 99999), "99999", 99999},
        // Longer than the column: the first 20 characters, losing decimals only.
        {"CENA", 171, setDouble("CENA", 1234567890123456.0), "1234567890123456.000", 1234567890123456.0},
        {"CENA", 171, setDouble("CENA", 1e19), "10000000000000000000", 1e19},
    };
    for (const Case& c : cases) {
        table.append();
        c.assign(table);
        table.post();
        // The current row's record read back from the file at 193 + 216 × row.
        const QByteArray record = folder.read().mid(193 + 216 * table.currentRow(), 216);
        EXPECT_EQ(record.mid(c.offset, c.stored.size()), c.stored) << c.column << " " << c.stored.constData();
        // asDouble returns the stored, rounded value and not the assigned one.
        EXPECT_EQ(table.asDouble(QLatin1String(c.column)), c.readBack) << c.stored.constData();
    }
}

TEST(DbfLayout, NameIsStoredInCodePage866)
{
    TableFolder folder;
    const QString path = folder.writeEmpty();
    LocalTable table;
    openTable(table, path);
    // 152 characters, 149 'ж', then 'я' and two Latin Z's; only the first 150 fit.
    const QString longName = QString(149, u'ж') + QStringLiteral("яZZ");
    struct Case {
        QString name;
        QByteArray stored; // without the filling spaces
        QString readBack;
    };
    // '€' has no code in page 866 and is stored as '?'; an empty name leaves the column all
    // spaces.
    const Case cases[] = {
        {QStringLiteral("Чай"), QByteArray::fromHex("97a0a9"), QStringLiteral("Чай")},
        {QStringLiteral("Ёлка №1"), QByteArray::fromHex("f0abaaa020fc31"), QStringLiteral("Ёлка №1")},
        {QStringLiteral("Tea €"), "Tea ?", QStringLiteral("Tea ?")},
        {longName, QByteArray(149, char(0xA6)) + char(0xEF), longName.left(150)},
        {QString(), QByteArray(), QString()},
    };
    for (const Case& c : cases) {
        table.append();
        table.setText(QStringLiteral("NAME"), c.name);
        table.post();
        // NAME begins 21 bytes into the record and is 150 bytes long.
        const QByteArray stored = folder.read().mid(193 + 216 * table.currentRow() + 21, 150);
        EXPECT_EQ(stored, c.stored + QByteArray(150 - c.stored.size(), ' ')) << c.name.toStdString();
        EXPECT_EQ(table.asText(QStringLiteral("NAME")), c.readBack);
    }
}

TEST(DbfLayout, BlankColumnsReadAsZeroAndEmpty)
{
    TableFolder folder;
    LocalTable table;
    openTable(table, folder.writeEmpty());
    table.append();
    table.post();
    // A row posted with nothing assigned is 216 spaces, the live flag included.
    EXPECT_EQ(folder.read().mid(193, 216), QByteArray(216, ' '));
    EXPECT_EQ(table.asInteger(QStringLiteral("KOD")), 0);
    // Column names match regardless of case: "kolvo" finds KOLVO.
    EXPECT_EQ(table.asDouble(QStringLiteral("kolvo")), 0.0);
    EXPECT_EQ(table.asText(QStringLiteral("NAME")), QString());
    // Through current() a blank CENA is an invalid value, while asDouble reads blanks as 0.
    EXPECT_FALSE(table.current().value(QStringLiteral("CENA")).isValid());
    // An unknown column throws.
    EXPECT_THROW(table.asText(QStringLiteral("NOSUCH")), TerminalError);
}

TEST(DbfLayout, ValuesThatDoNotFitAreRefusedAndTheRowKept)
{
    TableFolder folder;
    LocalTable table;
    openTable(table, folder.writeEmpty());
    appendOrderRow(table, 1, QStringLiteral("Суп"), 10, 2);
    const QByteArray before = folder.read();

    // Each refused assignment leaves the row as it was, so post() writes the same bytes.
    table.edit();
    // The first 20 characters of these would be a different number.
    EXPECT_THROW(table.setDouble(QStringLiteral("KOLVO"), 1e20), TerminalError);
    EXPECT_THROW(table.setDouble(QStringLiteral("KOLVO"), -1e19), TerminalError);
    EXPECT_THROW(table.setDouble(QStringLiteral("CENA"), std::nan("")), TerminalError);
    EXPECT_THROW(table.setDouble(QStringLiteral("CENA"), HUGE_VAL), TerminalError);
    // 100000 has six digits, one more than PERCENT's five.
    EXPECT_THROW(table.setInteger(QStringLiteral("PERCENT"), 100000), TerminalError);
    // Text into a number column and a number into NAME are refused by type.
    EXPECT_THROW(table.setText(QStringLiteral("KOD"), QStringLiteral("1")), TerminalError);
    EXPECT_THROW(table.setDouble(QStringLiteral("NAME"), 1), TerminalError);
    table.post();
    EXPECT_EQ(folder.read(), before);
    EXPECT_EQ(table.asDouble(QStringLiteral("KOLVO")), 2.0);
}

TEST(DbfLayout, ReadOnlyViewWritesNothing)
{
    TableFolder folder;
    // An old date and a stored count that disagrees with the file.
    QByteArray image = emptyTableBytes();
    // Chops the end byte, appends a record whose KOD is "7" and puts the end byte back; byte 4
    // then sets the stored count to 7 while the file holds one record.
    image.chop(1);
    image += QByteArray(" ") + QByteArray(19, ' ') + "7" + QByteArray(195, ' ') + '\x1A';
    image[4] = 7;
    const QString path = folder.write(image);

    LocalTable view;
    openTable(view, path, true);
    // The live row count follows the records in the file, not the stored count of 7.
    EXPECT_EQ(view.LiveRowCount(), 1);
    EXPECT_EQ(view.asInteger(QStringLiteral("KOD")), 7);
    // Moving the cursor is allowed on a read-only view.
    view.next();
    view.first();
    EXPECT_THROW(view.append(), TerminalError);
    EXPECT_THROW(view.edit(), TerminalError);
    EXPECT_THROW(view.deleteRow(), TerminalError);
    view.close();
    // Opening, reading and closing read-only leave the file as written, the old date and the wrong
    // count included.
    EXPECT_EQ(folder.read(), image);
}
