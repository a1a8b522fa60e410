// Damaged files of the program folder: settings, password file and local
// tables broken before the start or while the program runs, and a program
// folder that cannot be written; and a server that never answers the
// attach. The program must show a message and either reach the login or
// end, never crash and never hang.
#include "windows/order/order_fixture.h"
#include "ui/application.h"
#include "common/codepages.h"
#include "common/file_io.h"
#include "common/keystream.h"
#include "common/password_file.h"
#include "support/fault_proxy.h"
#include "support/terminal_test.h"
#include "support/test_database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <arpa/inet.h>
#include <cstdio>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// The message a start is expected to show when the database cannot be opened; refused() pairs it
// with the Form_Net modal and an end of the program.
const QString Refused =
    QStringLiteral("Невозможно открыть базу данных ! Проверте настройки подключения к серверу и перезапустите программу !!!");

// The same bytes on every run, so a failure can be repeated.
QByteArray randomBytes(int size)
{
    // A fresh generator with a fixed seed on each call, so every call yields the same sequence and
    // a shorter result is the start of a longer one: randomBytes(20) equals the first 20 bytes of
    // randomBytes(4096).
    QRandomGenerator generator(1251);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

// How a start ended: the messages and the modal dialogs shown, and whether
// the program asked to end.
struct Ending {
    // Texts passed to ui.messages() during the start, in the order recorded.
    QStringList messages;
    // Texts of the shown items of kind Modal, in the order shown; items of other kinds are left
    // out.
    QStringList modals;
    bool ends;
};

class StartUpFaults : public TerminalTest {
protected:
    // Drops the forms built by the last start before the base class destructor runs.
    ~StartUpFaults() override { forms.reset(); }

    // Net.txt as the good case writes it: a mode line "Local", then the test database's connection
    // string, each ended by CR LF.
    QByteArray netTxt() const { return "Local\r\n" + database.connectionString().toLocal8Bit() + "\r\n"; }
    // Builds psw.txt bytes from a password that is already encoded, with a fresh Keystream for
    // each call.
    QByteArray pswTxt(const QByteArray& password) const
    {
        Keystream keystream;
        return formPasswordFile(keystream, password);
    }
    // The server account's password in code page 1251, formed into psw.txt.
    QByteArray goodPsw() const { return pswTxt(encodeText(CodePage::Cp1251, serverAccount().password)); }

    // Replaces the file by these bytes, or by a folder when folder is set.
    void put(const QString& name, const QByteArray& bytes, bool folder = false)
    {
        // Removes both a file and a folder of that name, since a previous case may have left
        // either.
        const QString path = programFile(name);
        QFile::remove(path);
        QDir(path).removeRecursively();
        if (folder)
            ASSERT_TRUE(QDir().mkdir(path));
        else
            writeWholeFile(path, bytes);
    }

    // Each start clears the forms, the recorded UI traffic and the program-end flag first, so an
    // Ending holds only what this start did.
    Ending start()
    {
        forms.reset();
        ui.clear();
        resetProgramEnd();
        startProgram();
        Ending ending {ui.messages(), {}, programEndRequested()};
        for (const Shown& s : ui.shown())
            if (s.kind == Shown::Kind::Modal)
                ending.modals << s.text;
        return ending;
    }

    // A start that reaches the login: no message, the Form_Vhod modal, and the program goes on.
    Ending login() const { return {{}, {QStringLiteral("Form_Vhod")}, false}; }
    Ending refused() const { return {{Refused}, {QStringLiteral("Form_Net")}, true}; }
    // A file error ends the program with those messages and no modal dialog.
    Ending fileErrors(const QStringList& errors) const { return {errors, {}, true}; }

    TestDatabase database;
};

// A port on 127.0.0.1 that drops connection requests without a word, as a
// firewall's drop rule does: a listener that accepts nothing, its queue
// filled, so that the kernel ignores every further request.
class SilentPort {
public:
    // Port 0 in the zeroed address lets the kernel choose a free loopback port; getsockname reads
    // the chosen one back into address, which the fillers then connect to.
    SilentPort()
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Any failing step throws, so a test never runs against a port that does not exist.
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 0) != 0
            || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no silent port");
        port_ = ntohs(address.sin_port);
        // Two non-blocking connects that are never accepted take the places in the backlog-0
        // queue; their results are not checked, since a non-blocking connect may still be in
        // progress when it returns.
        for (int i = 0; i < 2; ++i) {
            const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
            fillers_.push_back(filler);
        }
    }
    ~SilentPort()
    {
        for (const int fd : fillers_)
            ::close(fd);
        ::close(listener_);
    }
    // Copying is deleted so each descriptor has one owner and is closed once.
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;

    int port() const { return port_; }

private:
    int listener_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;
};

// Compares the three parts one by one so a failure names the part that differs, tagged with the
// case.
void expectEnding(const Ending& actual, const Ending& expected, const char* what)
{
    EXPECT_EQ(actual.messages, expected.messages) << what;
    EXPECT_EQ(actual.modals, expected.modals) << what;
    EXPECT_EQ(actual.ends, expected.ends) << what;
}

} // namespace

TEST_F(StartUpFaults, DamagedNetTxt)
{
    // The good Net.txt from which the cut cases are taken.
    const QByteArray good = netTxt();
    const QByteArray target = database.connectionString().toLocal8Bit();
    struct Case {
        const char* what;
        QByteArray bytes;
        bool folder;
        Ending ending;
    };
    // Cut or empty files, random bytes and a blank or damaged connection string end in the
    // refusal; other line ends and a stray byte in the mode line still reach the login; a folder
    // in place of Net.txt gives its I/O error twice and no modal.
    const Case cases[] = {
        {"truncated inside the connection string", good.left(good.size() - 8), false, refused()},
        {"mode line only", "Local\r\n", false, refused()},
        {"empty", "", false, refused()},
        {"random bytes", randomBytes(512), false, refused()},
        {"a folder", "", true,
         fileErrors({QStringLiteral("I/O error 21: ") + programFile(QStringLiteral("Net.txt")),
                     QStringLiteral("I/O error 21: ") + programFile(QStringLiteral("Net.txt"))})},
        {"lone LF line ends", "Local\n" + target + "\n", false, login()},
        {"lone CR line ends", "Local\r" + target + "\r", false, login()},
        {"no line end after the last line", "Local\r\n" + target, false, login()},
        {"LF CR line ends leave an empty second line", "Local\n\r" + target + "\n\r", false, refused()},
        {"byte 0x98, unused in code page 1251, in the mode line", "Lo\x98" "cal\r\n" + target + "\r\n", false, login()},
        {"byte 0x98 in the connection string", "Local\r\n" + target + "\x98\r\n", false, refused()},
    };
    for (const Case& c : cases) {
        put(QStringLiteral("psw.txt"), goodPsw());
        put(QStringLiteral("Net.txt"), c.bytes, c.folder);
        expectEnding(start(), c.ending, c.what);
    }
}

TEST_F(StartUpFaults, DamagedPasswordFile)
{
    // The good psw.txt from which the cut cases are taken.
    const QByteArray good = goodPsw();
    // Without a readable psw.txt the program's built-in password is used.
    const Ending builtIn = serverAccount().password == QLatin1String("diradivev") ? login() : refused();
    struct Case {
        const char* what;
        QByteArray bytes;
        bool folder;
        Ending ending;
    };
    // Every damaged but readable psw.txt ends in the refusal; only the folder, which cannot be
    // read, ends as builtIn.
    const Case cases[] = {
        {"truncated inside the header", good.left(10), false, refused()},
        {"last byte missing", good.left(good.size() - 1), false, refused()},
        {"empty", "", false, refused()},
        {"random bytes", randomBytes(64), false, refused()},
        {"a folder", "", true, builtIn},
        {"CR LF appended", good + "\r\n", false, refused()},
        {"password with byte 0x98, unused in code page 1251", pswTxt("pass\x98word"), false, refused()},
    };
    for (const Case& c : cases) {
        // Net.txt is good in every round, so only psw.txt differs between cases.
        put(QStringLiteral("Net.txt"), netTxt());
        put(QStringLiteral("psw.txt"), c.bytes, c.folder);
        expectEnding(start(), c.ending, c.what);
    }
}

TEST_F(StartUpFaults, DamagedLocalTablesAreReplacedAtStart)
{
    put(QStringLiteral("Net.txt"), netTxt());
    put(QStringLiteral("psw.txt"), goodPsw());
    // An empty file, two lengths of seeded random bytes and an 8-byte start of a header.
    const QByteArray damages[] = {QByteArray(), randomBytes(4096), randomBytes(20),
                                  QByteArray("\x03\x7a\x01\x01\xff\xff\xff\x7f", 8)};
    // Each table is damaged in turn while the other keeps what the previous start left.
    for (const char* name : {"Kassa.dbf", "Menu.dbf"}) {
        for (const QByteArray& bytes : damages) {
            put(QLatin1String(name), bytes);
            expectEnding(start(), login(), name);
            // A replaced table is the empty image: 194 bytes, the 193-byte header and the end
            // byte.
            EXPECT_EQ(readWholeFile(programFile(QLatin1String(name))).size(), 194) << name;
            EXPECT_TRUE(forms->session.TKassa.isOpen() && forms->session.TMenu.isOpen()) << name;
        }
    }
}

TEST_F(StartUpFaults, LocalTableThatCannotBeReplacedIsShown)
{
    put(QStringLiteral("Net.txt"), netTxt());
    put(QStringLiteral("psw.txt"), goodPsw());
    for (const char* name : {"Kassa.dbf", "Menu.dbf"}) {
        // Both tables are reset to empty files each round, so only the one made a folder can fail.
        put(QStringLiteral("Kassa.dbf"), {});
        put(QStringLiteral("Menu.dbf"), {});
        put(QLatin1String(name), {}, true);
        const Ending ending = start();
        // Exactly one message, the I/O error for the folder table; the empty file of the other
        // table adds none.
        EXPECT_EQ(ending.messages, QStringList {QStringLiteral("I/O error 21: ") + programFile(QLatin1String(name))}) << name;
        EXPECT_TRUE(ending.ends) << name;
        EXPECT_TRUE(ending.modals.isEmpty()) << name;
    }
}

TEST_F(StartUpFaults, ProgramFolderThatCannotBeWrittenEndsTheProgram)
{
    // A plain file where the program folder should be: even root cannot
    // create files under it.
    ASSERT_TRUE(folder.remove());
    writeWholeFile(folder.path(), "not a folder");
    // Expected: not-found for Kassa.dbf, then for Net.txt, no modal, and the program ends.
    const Ending ending = start();
    expectEnding(ending,
                 fileErrors({QStringLiteral("Файл не найден: ") + programFile(QStringLiteral("Kassa.dbf")),
                             QStringLiteral("Файл не найден: ") + programFile(QStringLiteral("Net.txt"))}),
                 "program folder is a file");
    // Removes the plain file this test put in the folder's place.
    QFile::remove(folder.path());
}

namespace {

class LocalTableFaultsWhileRunning : public OrderFixture {};

} // namespace

TEST_F(LocalTableFaultsWhileRunning, TilePressShowsTheErrorAndTheProgramGoesOn)
{
    // Dish 101 at 150.5 on tile 30 of the Panel30 row, so a press on that tile writes to the order
    // table in Kassa.dbf.
    addDish(101, QStringLiteral("Борщ"), 150.5);
    addTileRow(QStringLiteral("Panel30"), 30, 101);
    const QString kassa = programFile(QStringLiteral("Kassa.dbf"));
    struct Case {
        const char* what;
        std::function<void()> damage;
        QString error; // its start; none when the press goes through
    };
    // In place, so the open order table keeps writing to the damaged file.
    auto overwrite = [&](const QByteArray& bytes) {
        QFile file(kassa);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    // Removing the file or turning it into a folder gives the file error, random bytes fail on
    // reading CENA, and an emptied file lets the press go through.
    const Case cases[] = {
        // The order table writes its whole header back with the row.
        {"emptied", [&] { overwrite({}); }, QString()},
        {"random bytes", [&] { overwrite(randomBytes(4096)); },
         QStringLiteral("В столбце CENA таблицы ") + kassa + QStringLiteral(" не число: ")},
        {"removed", [&] { QFile::remove(kassa); }, QStringLiteral("Файл не найден: ") + kassa},
        {"a folder", [&] {
             QFile::remove(kassa);
             QDir().mkdir(kassa);
         },
         QStringLiteral("I/O error 21: ") + kassa},
    };
    for (const Case& c : cases) {
        // Removes a folder the previous case left, so the start finds Kassa.dbf as a file or not
        // at all.
        QDir(kassa).removeRecursively();
        forms.reset();
        ui.clear();
        resetProgramEnd();
        start();
        // A start that showed messages would mix its errors with the press's; the failure output
        // lists them.
        ASSERT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();
        // Clears the start's recorded UI so errors() holds only what the press caused.
        ui.clear();
        c.damage();
        // Press and release on the tile's memo make one full click.
        QTest::mousePress(tileOf(30).memo, Qt::LeftButton);
        QTest::mouseRelease(tileOf(30).memo, Qt::LeftButton);
        const QStringList errors = ui.errors();
        if (c.error.isEmpty()) {
            EXPECT_TRUE(errors.isEmpty()) << c.what << ": " << errors.join(u'\n').toStdString();
            // One press shows the count 1 on the tile's button.
            EXPECT_EQ(tileOf(30).button->text(), QStringLiteral("1")) << c.what;
        } else {
            // ASSERT ends the case before errors[0] is read from an empty list; only the start of
            // the message is compared, as c.error holds just that.
            ASSERT_EQ(errors.size(), 1) << c.what;
            EXPECT_TRUE(errors[0].startsWith(c.error)) << c.what << ": " << errors[0].toStdString();
        }
        // None of these faults ends the program.
        EXPECT_FALSE(programEndRequested()) << c.what;
    }
}

TEST_F(StartUpFaults, AServerThatNeverAnswersTheAttachEndsTheStartWithinFifteenSeconds)
{
    // Two servers that never answer: one where connection requests are dropped, one that accepts
    // the connection and then stalls.
    SilentPort silent;
    FaultProxy proxy;
    proxy.stall(true);
    struct Case {
        const char* what;
        QString connection;
    };
    const Case cases[] = {
        {"a port that drops the connection requests", QStringLiteral("127.0.0.1/%1:%2").arg(silent.port()).arg(database.path())},
        {"a connection made, and then nothing comes back", proxy.connectionString(database.path())},
    };
    for (const Case& c : cases) {
        put(QStringLiteral("psw.txt"), goodPsw());
        put(QStringLiteral("Net.txt"), "Local\r\n" + c.connection.toLocal8Bit() + "\r\n");
        QElapsedTimer clock;
        clock.start();
        // -1 means nothing shown yet; onShown stores the elapsed milliseconds at the first
        // Information item, which is when the failure message appears.
        qint64 refusedAfter = -1;
        ui.onShown = [&](const Shown& shown) {
            if (shown.kind == Shown::Kind::Information && refusedAfter < 0)
                refusedAfter = clock.elapsed();
        };
        expectEnding(start(), refused(), c.what);
        // Cleared before the next iteration because the handler captures this iteration's clock
        // and refusedAfter.
        ui.onShown = nullptr;
        std::printf("Start against %s: the failure message after %.1f s\n", c.what, refusedAfter / 1000.0);
        // At least 0 means an Information item was shown at all; at most 15000 ms is the limit in
        // the test's name.
        EXPECT_GE(refusedAfter, 0) << c.what;
        EXPECT_LE(refusedAfter, 15000) << c.what;
    }
}
