// Files that are no table of ours: each gives a clear error, never a crash
// or a read outside the file, and a refused file is left as it was.
#include "localtable/local_table.h"
#include "common/terminal_error.h"
#include "table_folder.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <random>

namespace {

// The empty table image every damaged case starts from.
QByteArray image() { return emptyTableBytes(); }

// Takes the bytes by value, so each call changes its own copy.
QByteArray withByte(QByteArray bytes, int at, char value)
{
    bytes[at] = value;
    return bytes;
}

// Opens the file and returns the TerminalError text, or an empty string when the open succeeds; a
// failed open must leave the table closed.
QString openError(const QString& path, bool readOnly)
{
    LocalTable table;
    try {
        openTable(table, path, readOnly);
    } catch (const TerminalError& e) {
        EXPECT_FALSE(table.isOpen());
        return e.message();
    }
    return QString();
}

// Reads every column of every row as text and as a number; numbers that are
// no numbers may only raise TerminalError.
void readEverything(LocalTable& table)
{
    // Each column is read inside its own try, so a bad value in one column does not skip the rest.
    for (int row = 0; row < table.LiveRowCount(); ++row) {
        for (const char* column : {"KOD", "NAME", "CENA", "KOLVO", "PERCENT"}) {
            try {
                const LocalRow values = table.row(row);
                values.asText(QLatin1String(column));
                values.value(QLatin1String(column));
                values.asDouble(QLatin1String(column));
                values.asInteger(QLatin1String(column));
            } catch (const TerminalError&) {
            }
        }
    }
}

} // namespace

TEST(DbfBadInput, DamagedHeadersAreRefusedWithAClearMessage)
{
    // Byte 16 of the descriptor at 64, the NAME column's, holds its length; 255 there makes the
    // columns 20+255+20+20+5 = 320 bytes, beyond the record length 216.
    const QByteArray nameLength255 = withByte(image(), 64 + 16, char(255));
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* message; // the whole message, or a part of it after "damaged: "
    };
    // Bytes 8 and 9 hold the header length, low byte first: 0x10 in byte 9 makes 16×256+193 =
    // 4289, and 192 in byte 8 cuts the header before the end byte at 192. Byte 10 is the record
    // length's low byte, and byte 32+11 the first column's type, which the message shows in hex:
    // 'D' as 44.
    const Case cases[] = {
        {"text file", QByteArray("Local\r\nlocalhost:c:\\db\\devazire.fdb\r\n"), "Invalid DBF file."},
        {"empty file", QByteArray(), "Invalid DBF file."},
        {"truncated prefix", image().left(20), "Invalid DBF file."},
        {"foreign version byte", withByte(image(), 0, 0x30), "Invalid DBF file."},
        {"truncated header", image().left(150), "длина заголовка 193 не соответствует файлу"},
        {"header length 0", withByte(withByte(image(), 8, 0), 9, 0), "длина заголовка 0 не соответствует файлу"},
        {"header length beyond the file", withByte(image(), 9, 0x10), "длина заголовка 4289 не соответствует файлу"},
        {"record length 0", withByte(withByte(image(), 10, 0), 11, 0), "длина записи 0 слишком мала"},
        {"no end byte", withByte(image(), 192, ' '), "у описаний столбцов нет метки конца"},
        {"header cut before the end byte", withByte(image(), 8, char(192)), "у описаний столбцов нет метки конца"},
        {"no columns", withByte(image(), 32, 0x0D), "в ней нет столбцов"},
        {"columns longer than the record", nameLength255, "столбцы не помещаются в длину записи 216"},
        {"record length too short", withByte(image(), 10, 100), "столбцы не помещаются в длину записи 100"},
        {"date column", withByte(image(), 32 + 11, 'D'), "у столбца KOD неподдерживаемый тип 44"},
        {"column of length 0", withByte(image(), 32 + 16, 0), "у столбца KOD нулевая длина"},
    };
    TableFolder folder;
    for (const Case& c : cases) {
        // After each open, read-only and writable, the refused file is read back and must equal
        // what was written.
        const QString path = folder.write(c.bytes);
        for (const bool readOnly : {true, false}) {
            const QString message = openError(path, readOnly);
            if (QByteArray(c.message) == "Invalid DBF file.")
                EXPECT_EQ(message, QStringLiteral("Invalid DBF file.")) << c.what;
            else
                EXPECT_EQ(message, QStringLiteral("Таблица %1 повреждена: %2.").arg(path, QString::fromUtf8(c.message)))
                    << c.what;
            EXPECT_EQ(folder.read(), c.bytes) << c.what;
        }
    }
}

TEST(DbfBadInput, FilesThatCannotBeOpenedGiveTheFileError)
{
    TableFolder folder;
    // The folder holding the table file; folder.dbf is made there as a directory.
    const QString dir = QFileInfo(folder.path()).absolutePath();
    ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral("folder.dbf")));
    struct Case {
        QString path;
        QString message;
    };
    // A missing file, a file in a missing folder, a directory and an empty path each raise
    // FileError whose message is the prefix followed by the path as given, even an empty one.
    const Case cases[] = {
        {folder.path(QStringLiteral("missing.dbf")), QStringLiteral("Файл не найден: ")},
        {folder.path(QStringLiteral("missing/Kassa.dbf")), QStringLiteral("Файл не найден: ")},
        {folder.path(QStringLiteral("folder.dbf")), QStringLiteral("I/O error 21: ")},
        {QString(), QStringLiteral("Файл не найден: ")},
    };
    for (const Case& c : cases) {
        for (const bool readOnly : {true, false}) {
            LocalTable table;
            try {
                openTable(table, c.path, readOnly);
                ADD_FAILURE() << "opened " << c.path.toStdString();
            } catch (const FileError& e) {
                // Only FileError is caught; any other TerminalError escapes and fails the test.
                EXPECT_EQ(e.message(), c.message + c.path);
            }
        }
    }
}

TEST(DbfBadInput, NumbersThatAreNoNumbersGiveAClearError)
{
    // Only digits with a point and a sign are numbers in a dBase column: a
    // comma, words, exponents and the names of infinities are not.
    for (const char* text : {"abcde", "12,5", "nan", "inf", "-inf", "1e3", "0x1A", "."}) {
        TableFolder folder;
        // The end byte is chopped so a record can follow the header, and it is put back at the
        // end.
        QByteArray bytes = image();
        bytes.chop(1);
        const QByteArray cena = QByteArray(text).rightJustified(20, ' ');
        // A record starting with the live flag: KOD holds "1x5" right-justified in 20 characters,
        // NAME is blank, and CENA holds the text under test.
        bytes += QByteArray(" ") + QByteArray(17, ' ') + "1x5" + QByteArray(150, ' ') + cena + QByteArray(45, ' ') + '\x1A';
        LocalTable table;
        openTable(table, folder.write(bytes), true);
        // "1x5" is no number either.
        EXPECT_THROW(table.asInteger(QStringLiteral("KOD")), TerminalError) << text;
        try {
            table.asDouble(QStringLiteral("CENA"));
            ADD_FAILURE() << "read a number from " << text;
        } catch (const TerminalError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("В столбце CENA таблицы %1 не число: «%2».").arg(table.path(), QLatin1String(text)));
        }
        // As text the stored characters come back without the filling spaces.
        EXPECT_EQ(table.asText(QStringLiteral("CENA")), QLatin1String(text));
    }
}

TEST(DbfBadInput, RandomAndMutatedBytesNeverCrash)
{
    TableFolder folder;
    LocalTable writer;
    openTable(writer, folder.writeEmpty());
    appendOrderRow(writer, 12345, QStringLiteral("Чай"), 150.5, 1);
    appendOrderRow(writer, 7, QStringLiteral("Суп"), 2, 0.5);
    writer.close();
    const QByteArray table = folder.read();

    // A fixed seed, so the 3000 rounds are the same on every run.
    std::mt19937 random(20240718);
    int opened = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes;
        // Every third round is pure random bytes, up to 699 of them; the others take a prefix of a
        // real two-row table, possibly all of it, and overwrite 1 to 8 random positions.
        if (round % 3 == 0) {
            bytes.resize(random() % 700);
            for (char& b : bytes)
                b = static_cast<char>(random());
        } else {
            bytes = table.left(random() % (table.size() + 1));
            const int mutations = 1 + random() % 8;
            // The isEmpty check skips mutating an empty prefix, where the modulo by its size would
            // divide by zero.
            for (int m = 0; m < mutations && !bytes.isEmpty(); ++m)
                bytes[random() % bytes.size()] = static_cast<char>(random());
        }
        const QString path = folder.write(bytes, QStringLiteral("random.dbf"));
        for (const bool readOnly : {true, false}) {
            LocalTable view;
            try {
                openTable(view, path, readOnly);
            } catch (const TerminalError&) {
                // A refused file is an accepted outcome; only a crash or an exception of another
                // type fails.
                continue;
            }
            ++opened;
            readEverything(view);
            // Walks the cursor over every row to its end.
            for (view.first(); !view.atEnd(); view.next()) {
            }
        }
    }
    // More than 100 opens must succeed, so the reading paths were exercised and not just the
    // checks on open.
    EXPECT_GT(opened, 100);
}
