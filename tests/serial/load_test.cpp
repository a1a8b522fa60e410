// Many terminals sending at once into one database: each a process of its
// own (load-terminal) with its own program folder and runtime folder, all
// started together; afterwards every order each reports sent must be in the
// database once, whole, and nothing else may be. Prints the throughput and
// the send latencies. LOAD_TERMINALS and LOAD_ORDERS raise the default of
// 10 terminals x 100 orders for a heavier run.
//
// A second run sends through a proxy that resets connections at random,
// stalls some for 30 s as a dead cable does, and delays the server's
// replies; the terminals press "Заказать" again after each fault, and still
// every order must be written exactly once and whole, and no press may
// leave its waiter without a word for more than 20 s.
#include "db/query.h"
#include "db/transaction.h"
#include "common/codepages.h"
#include "common/file_io.h"
#include "common/keystream.h"
#include "common/password_file.h"
#include "support/fault_proxy.h"
#include "support/qt_printers.h"
#include "support/test_database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

// These defaults give 10 terminals x 100 orders; setting() replaces them with LOAD_TERMINALS and
// LOAD_ORDERS when those are positive.
constexpr int DefaultTerminals = 10;
constexpr int DefaultOrders = 100;
// Terminal t logs in as staff t % Staff, so with more than ten terminals several share one login,
// and checkOrder then expects all their orders under that shared person.
constexpr int Staff = 10;
// There are 9 sections x 5 dishes = 45 dishes. Each section owns 24 tile numbers and fills only
// its first five, so section s, dish d sits on tile s*24 + d + 1; for example s = 1, d = 0 gives
// tile 25.
constexpr int Sections = 9;
constexpr int TilesPerSection = 24;
constexpr int DishesPerSection = 5;
// Dish codes run from 2001 to 2045 (FirstDish + s*5 + d), and dishPrice counts from here.
constexpr qint64 FirstDish = 2001;
// Person keys run from 501 to 510; checkOrder expects both the person and the client of an order
// to be this key plus the staff index.
constexpr qint64 FirstPerson = 501;

int setting(const char* name, int fallback)
{
    // qEnvironmentVariableIntValue returns 0 when the variable is unset or not a number, so an
    // unset, malformed, zero or negative value all fall back.
    const int value = qEnvironmentVariableIntValue(name);
    return value > 0 ? value : fallback;
}

double dishPrice(qint64 dish)
{
    // Dish 2001 costs 10.25 and each later dish costs 1.5 more; for example 2004 costs 10.25 + 4.5
    // = 14.75. seed writes this price and checkOrder recomputes it from the dish code alone, so
    // both must keep using this one formula.
    return 10.25 + 1.5 * static_cast<double>(dish - FirstDish);
}

// Index 0 gives staff1 with password 1001, and index 9 gives staff10 with 1010. seed, the terminal
// launch and checkOrder all derive logins from these two functions.
QString login(int person) { return QStringLiteral("staff%1").arg(person + 1); }
QString password(int person) { return QString::number(1001 + person); }

// An open shift on menu 1 with 45 dishes on the 24-tile layout, five at
// the head of each section's page; ten staff logins. ZAKAZ_STR counts in
// PRICINGS how often each line was updated, which only ADD_ZAKAZ_STR does.
void seed(TestDatabase& database)
{
    // SET TERM switches the statement terminator to ^ so that the semicolon inside the trigger
    // body does not end the CREATE TRIGGER statement. checkOrder demands PRICINGS = 1 on every
    // line.
    QString script = QStringLiteral(
        "INSERT INTO SPISOK_MENU (KOD, NAME) VALUES (1, 'Menu');"
        "INSERT INTO SMENA (KOD, KOD_MENU, STATUS) VALUES (10, 1, 0);"
        "INSERT INTO MY_PARAM (KOD, NAME_PARAM) VALUES (3000, 'ff2');"
        "ALTER TABLE ZAKAZ_STR ADD PRICINGS INTEGER DEFAULT 0 NOT NULL;"
        "SET TERM ^ ;"
        "CREATE TRIGGER ZAKAZ_STR_PRICINGS FOR ZAKAZ_STR BEFORE UPDATE AS "
        "BEGIN NEW.PRICINGS = OLD.PRICINGS + 1; END^"
        "SET TERM ; ^");
    // MY_PARAM keys start at 3001, with one for each section and one for each dish tile: 9 x (1 +
    // 5) = 54 keys, up to 3054.
    qint64 param = 3001;
    for (int s = 0; s < Sections; ++s) {
        script += QStringLiteral("INSERT INTO MY_PARAM (KOD, NAME_PARAM, STRING_PARAM) VALUES (%1, '2akladka%2', 'Section %2');")
                      .arg(param++)
                      .arg(s + 1);
        for (int d = 0; d < DishesPerSection; ++d) {
            const qint64 dish = FirstDish + s * DishesPerSection + d;
            script += QStringLiteral("INSERT INTO MENU_STR (KOD_MENU, KOD_BLUDO_CALC_PROGRAM, NAME, CENA) VALUES (1, %1, 'Dish %1', %2);")
                          .arg(dish)
                          .arg(dishPrice(dish), 0, 'f', 2);
            // INTEGER_PARAM holds the tile number and STRING_PARAM the dish code; the terminal
            // reads that mapping back through TileKod.
            const int tile = s * TilesPerSection + d + 1;
            script += QStringLiteral("INSERT INTO MY_PARAM (KOD, NAME_PARAM, INTEGER_PARAM, STRING_PARAM) VALUES (%1, '2anel%2', %2, '%3');")
                          .arg(param++)
                          .arg(tile)
                          .arg(dish);
        }
    }
    // Each staff row's KOD is FirstPerson + p, the key that checkOrder compares against KOD_PERSON
    // and KOD_KLIENT.
    for (int p = 0; p < Staff; ++p)
        script += QStringLiteral("INSERT INTO PERSON (KOD, FIO, LOGIN, PASSW, STATUS_PERSON) VALUES (%1, 'Staff %2', '%3', '%4', 0);")
                      .arg(FirstPerson + p)
                      .arg(p + 1)
                      .arg(login(p), password(p));
    // The whole script, inserts and trigger together, runs in one call.
    database.run(script);
}

// What a terminal reported sending.
struct ReportedOrder {
    QString note;
    double latencyMs = 0;
    // This is a multiset so that it compares directly with the stored lines. A dish written as two
    // rows yields two entries there, and the comparison then fails.
    std::multiset<std::pair<qint64, double>> lines; // dish, quantity
};

// Each non-empty line is split on tabs into a note, a latency and dish x quantity pairs. A missing
// file adds a problem and returns no orders, which later also shows up as a short count.
std::vector<ReportedOrder> readReport(const QString& path, QStringList& problems)
{
    std::vector<ReportedOrder> orders;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problems << QStringLiteral("no result file %1").arg(path);
        return orders;
    }
    for (const QByteArray& raw : file.readAll().split('\n')) {
        if (raw.isEmpty())
            continue;
        const QStringList fields = QString::fromUtf8(raw).split(u'\t');
        ReportedOrder order;
        order.note = fields.value(0);
        order.latencyMs = fields.value(1).toDouble();
        for (const QString& line : fields.value(2).split(u' ', Qt::SkipEmptyParts))
            order.lines.emplace(line.section(u'x', 0, 0).toLongLong(), line.section(u'x', 1, 1).toDouble());
        // A malformed line is reported but still kept, so it still counts toward the totals and is
        // still looked up in the database.
        if (fields.size() != 3 || order.lines.empty())
            problems << QStringLiteral("malformed result line in %1: %2").arg(path, QString::fromUtf8(raw));
        orders.push_back(order);
    }
    return orders;
}

// price is -1 when CENA is null, so near() against any real dish price fails for that line.
struct StoredLine {
    qint64 key = 0;
    qint64 dish = 0;
    double quantity = 0;
    double price = 0;
    int pricings = 0;
};

struct StoredOrder {
    qint64 key = 0;
    QString login;
    qint64 person = 0;
    qint64 client = 0;
    qint64 menu = 0;
    int status = 0;
    double sum = 0;
    double kassa = 0;
    std::vector<StoredLine> lines;
};

// Every order and line in the database, by note.
std::multimap<QString, StoredOrder> storedOrders(const TestDatabase& database, int& lineCount)
{
    Database connection;
    database.connect(connection);
    // A fresh connection with one transaction reads orders and lines in the same pass.
    Transaction transaction(connection, {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});
    std::map<qint64, StoredOrder> byKey;
    std::map<qint64, QString> notes;
    Query orders(transaction);
    orders.setSql({QStringLiteral("SELECT KOD, MY_INFO, INFO_ZAKAZ, KOD_PERSON, KOD_KLIENT, KOD_MENU, STATUS, SUMMA, KASSA FROM ZAKAZ")});
    for (orders.open(); !orders.eof(); orders.next()) {
        StoredOrder& order = byKey[orders.asInt64(QStringLiteral("KOD"))];
        order.key = orders.asInt64(QStringLiteral("KOD"));
        order.login = orders.asString(QStringLiteral("INFO_ZAKAZ"));
        order.person = orders.asInt64(QStringLiteral("KOD_PERSON"));
        order.client = orders.asInt64(QStringLiteral("KOD_KLIENT"));
        order.menu = orders.asInt64(QStringLiteral("KOD_MENU"));
        order.status = orders.asInt32(QStringLiteral("STATUS"));
        order.sum = orders.asDouble(QStringLiteral("SUMMA"));
        order.kassa = orders.asDouble(QStringLiteral("KASSA"));
        notes[order.key] = orders.asString(QStringLiteral("MY_INFO"));
    }
    // Every ZAKAZ_STR row is counted, including rows that belong to no order.
    lineCount = 0;
    Query lines(transaction);
    lines.setSql({QStringLiteral("SELECT KOD, KOD_ZAKAZ, KOD_BLUDO_CALC, KOLVO, CENA, PRICINGS FROM ZAKAZ_STR")});
    for (lines.open(); !lines.eof(); lines.next()) {
        ++lineCount;
        byKey[lines.asInt64(QStringLiteral("KOD_ZAKAZ"))].lines.push_back(
            {lines.asInt64(QStringLiteral("KOD")), lines.asInt64(QStringLiteral("KOD_BLUDO_CALC")), lines.asDouble(QStringLiteral("KOLVO")),
             lines.isNull(QStringLiteral("CENA")) ? -1 : lines.asDouble(QStringLiteral("CENA")), lines.asInt32(QStringLiteral("PRICINGS"))});
    }
    // A multimap keeps orders that share a note as separate entries, so checkOrder can count the
    // copies with equal_range.
    std::multimap<QString, StoredOrder> byNote;
    for (auto& [key, order] : byKey)
        byNote.emplace(notes[key], std::move(order));
    return byNote;
}

// The multiset is ordered by dish and then quantity, so two descriptions are equal exactly when
// the line sets are equal.
QString describe(const std::multiset<std::pair<qint64, double>>& lines)
{
    QStringList parts;
    for (const auto& [dish, quantity] : lines)
        parts << QStringLiteral("%1x%2").arg(dish).arg(quantity);
    return parts.join(u' ');
}

bool near(double a, double b)
{
    // The tolerance is half a cent, which absorbs floating-point sums of the two-decimal prices;
    // for example 36.75 and 36.7500001 are near.
    return std::fabs(a - b) < 0.005;
}

// What became of the orders the terminals reported sent.
struct Tally {
    int found = 0;
    int doubled = 0;
    int halfWritten = 0;
    int lost = 0;
};

// The problems of one reported order against what the database holds.
void checkOrder(const ReportedOrder& reported, int person, const std::multimap<QString, StoredOrder>& stored, QStringList& problems,
                Tally& tally)
{
    // Zero copies counts as lost and two or more as doubled; neither case goes further, as there
    // is no single stored order to compare.
    const auto [first, last] = stored.equal_range(reported.note);
    const auto copies = std::distance(first, last);
    if (copies > 0)
        ++tally.found;
    if (copies != 1) {
        ++(copies == 0 ? tally.lost : tally.doubled);
        problems << QStringLiteral("%1 is in the database %2 times").arg(reported.note).arg(copies);
        return;
    }
    const StoredOrder& order = first->second;
    // The login comes from INFO_ZAKAZ, and both the person and the client must be the staff
    // member's own key.
    if (order.login != login(person) || order.person != FirstPerson + person || order.client != FirstPerson + person)
        problems << QStringLiteral("%1 is written for %2 (person %3, client %4), not %5")
                        .arg(reported.note, order.login)
                        .arg(order.person)
                        .arg(order.client)
                        .arg(login(person));
    if (order.menu != 1 || order.status != 1)
        problems << QStringLiteral("%1 has menu %2 and status %3").arg(reported.note).arg(order.menu).arg(order.status);

    std::multiset<std::pair<qint64, double>> lines;
    double expectedSum = 0;
    // The expected sum is built from the stored lines, not the reported ones, so a sum problem
    // points at the order's totals independently of any line mismatch. For example, 2 x 2003
    // (13.25) + 1 x 2001 (10.25) = 36.75.
    for (const StoredLine& line : order.lines) {
        lines.emplace(line.dish, line.quantity);
        expectedSum += line.quantity * dishPrice(line.dish);
        // Exactly one pricing is required: 0 means ADD_ZAKAZ_STR never updated the line, and 2 or
        // more means it was updated again.
        if (line.pricings != 1 || !near(line.price, dishPrice(line.dish)))
            problems << QStringLiteral("%1: line %2 priced %3 times, at %4")
                            .arg(reported.note)
                            .arg(line.key)
                            .arg(line.pricings)
                            .arg(line.price);
    }
    if (lines != reported.lines) {
        ++tally.halfWritten;
        problems << QStringLiteral("%1 holds %2 in the database, not %3").arg(reported.note, describe(lines), describe(reported.lines));
    }
    // SUMMA and KASSA must both equal the sum of the lines.
    if (!near(order.sum, expectedSum) || !near(order.kassa, expectedSum))
        problems << QStringLiteral("%1 sums to %2 (lines %3), not %4").arg(reported.note).arg(order.sum).arg(order.kassa).arg(expectedSum);
}

// The percentile is the nearest rank over a sorted copy. With 1000 values, 0.99 gives rank 990 and
// index 989, and 0.5 gives index 499. With one value, ceil(0.5) = 1, so index 0. The caller must
// pass a non-empty vector.
double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    return values[std::max<size_t>(rank, 1) - 1];
}

QString tail(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Only the last 4000 bytes of the log go into a problem; an unreadable log gives an empty
    // text.
    return QString::fromLocal8Bit(file.readAll().right(4000));
}

// Random faults of the proxy for the run through it.
struct FaultyNetwork {
    double resetProbability = 0;
    std::chrono::milliseconds replyDelay {0};
    double stallProbability = 0;
    std::chrono::milliseconds stallDuration {0};
};

// Starts the terminals, each logged in before it sends; through the proxy
// when there is one, whose faults begin once every terminal is logged in.
// Checks every order in the database afterwards.
void runLoad(FaultProxy* proxy, FaultyNetwork faults)
{
    const int terminals = setting("LOAD_TERMINALS", DefaultTerminals);
    const int ordersEach = setting("LOAD_ORDERS", DefaultOrders);
    // A connection stalled while it writes holds the order tables for the
    // stall's 30 s, and every other terminal's send gives up on them meanwhile.
    const int timeoutSeconds = std::max(proxy ? 900 : 600, terminals * ordersEach / 2);

    TestDatabase database;
    seed(database);
    // Through the proxy, the terminals' connection string leads to the proxy instead of straight
    // to the database.
    const QString connectionString = proxy ? proxy->connectionString(database.path()) : database.connectionString();

    // Each terminal stands for a machine: a program folder with its settings
    // and local tables, and a runtime folder for its single-instance lock.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // The terminals get this path only when there is a proxy. Each then writes result.txt.ready
    // and waits for this file to exist before it sends.
    const QString go = root.filePath(QStringLiteral("go"));
    Keystream keystream;
    // The server password is encoded in CP1251 before it is written into each folder's password
    // file.
    const QByteArray serverPassword = encodeText(CodePage::Cp1251, serverAccount().password);
    std::vector<std::unique_ptr<QProcess>> processes;
    // This holds the nanoseconds on the wall clock at which each terminal finished, or -1 until it
    // does.
    std::vector<qint64> finishedAt(terminals, -1);
    int finished = 0;
    QEventLoop loop;
    QElapsedTimer wall;
    for (int t = 0; t < terminals; ++t) {
        const QString dir = root.filePath(QStringLiteral("t%1").arg(t + 1));
        const QString program = dir + QStringLiteral("/program/");
        const QString runtime = dir + QStringLiteral("/runtime");
        ASSERT_TRUE(QDir().mkpath(program) && QDir().mkpath(runtime));
        // Qt expects XDG_RUNTIME_DIR to be accessible to its owner only.
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        writeWholeFile(program + QStringLiteral("Net.txt"), "Local\r\n" + connectionString.toLocal8Bit() + "\r\n");
        writePasswordFile(keystream, program + QLatin1String(PasswordFileName), serverPassword);

        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Each terminal gets its own runtime folder, so the single-instance guard each one takes
        // at its default lock path does not find another terminal's lock and refuse to start.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->setStandardOutputFile(dir + QStringLiteral("/log.txt"));
        process->setProgram(QStringLiteral(LOAD_TERMINAL_BINARY));
        // The seed 1000 + t gives each terminal its own repeatable choice of dishes. The name t1,
        // t2, … prefixes every note (for example t3-o17), which keeps notes unique across
        // terminals, so checkOrder can find each order by its note.
        QStringList arguments {program, login(t % Staff), password(t % Staff), QString::number(ordersEach), QString::number(1000 + t),
                               QStringLiteral("t%1").arg(t + 1), dir + QStringLiteral("/result.txt")};
        if (proxy)
            arguments << go;
        process->setArguments(arguments);
        QObject::connect(process.get(), &QProcess::finished, &loop, [&, t] {
            finishedAt[t] = wall.nsecsElapsed();
            if (++finished == terminals)
                loop.quit();
        });
        // A process that fails to start emits no finished signal, so it is counted here, or the
        // loop would wait for it until the timeout.
        QObject::connect(process.get(), &QProcess::errorOccurred, &loop, [&, t](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart && ++finished == terminals)
                loop.quit();
        });
        processes.push_back(std::move(process));
    }

    // The wall clock starts before the launches, so the throughput includes start-up and login.
    wall.start();
    for (const auto& process : processes)
        process->start();
    // First the loop runs until every terminal still running has written its ready file, or 5
    // minutes pass. A terminal that already exited does not hold up the rest; then the faults are
    // switched on and the go file is written.
    if (proxy) {
        // The faults begin once every terminal that still runs is logged in.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            for (int t = 0; t < terminals; ++t)
                if (processes[t]->state() != QProcess::NotRunning
                    && !QFile::exists(root.filePath(QStringLiteral("t%1/result.txt.ready").arg(t + 1))))
                    return;
            loop.quit();
        });
        poll.start(50);
        QTimer loginTimeout;
        loginTimeout.setSingleShot(true);
        QObject::connect(&loginTimeout, &QTimer::timeout, &loop, &QEventLoop::quit);
        loginTimeout.start(std::chrono::minutes(5));
        loop.exec();
        poll.stop();
        loginTimeout.stop();
        proxy->setRandomFaults(faults.resetProbability, faults.replyDelay, 20261212);
        proxy->setRandomStalls(faults.stallProbability, faults.stallDuration);
        writeWholeFile(go, QByteArray());
    }
    // The overall timeout counts from here, after the login wait.
    QTimer::singleShot(std::chrono::seconds(timeoutSeconds), &loop, &QEventLoop::quit);
    // Every terminal may already have finished during the login wait, and then no quit would come
    // but the timeout, so the loop is skipped.
    if (finished < terminals)
        loop.exec();
    if (proxy) {
        proxy->setRandomFaults(0, std::chrono::milliseconds(0), 0);
        proxy->setRandomStalls(0, std::chrono::milliseconds(0));
    }

    QStringList problems;
    std::vector<std::vector<ReportedOrder>> reports;
    int faultMessages = 0;
    int foundWritten = 0;
    int longestSilenceMs = 0;
    for (int t = 0; t < terminals; ++t) {
        QProcess& process = *processes[t];
        const QString dir = root.filePath(QStringLiteral("t%1").arg(t + 1));
        // A terminal still running at the timeout is killed and its log tail is reported; whatever
        // result file it left is still read.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
            problems << QStringLiteral("t%1 did not finish within %2 s:\n%3").arg(t + 1).arg(timeoutSeconds).arg(tail(dir + QStringLiteral("/log.txt")));
        } else if (process.error() == QProcess::FailedToStart || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            problems << QStringLiteral("t%1 ended with status %2 (%3):\n%4")
                            .arg(t + 1)
                            .arg(process.exitCode())
                            .arg(process.errorString(), tail(dir + QStringLiteral("/log.txt")));
        }
        reports.push_back(readReport(dir + QStringLiteral("/result.txt"), problems));
        // A terminal that stopped early reports fewer orders than it was given, and the shortfall
        // becomes a problem.
        if (int(reports.back().size()) != ordersEach)
            problems << QStringLiteral("t%1 reports %2 orders sent of %3").arg(t + 1).arg(reports.back().size()).arg(ordersEach);
        if (proxy) {
            // The faults file holds three numbers separated by spaces. The first two are summed
            // over the terminals, the longest silence is the largest of all, and a missing file
            // adds nothing.
            QFile count(dir + QStringLiteral("/result.txt.faults"));
            if (count.open(QIODevice::ReadOnly)) {
                const QList<QByteArray> counts = count.readAll().split(' ');
                faultMessages += counts.value(0).toInt();
                foundWritten += counts.value(1).toInt();
                longestSilenceMs = std::max(longestSilenceMs, counts.value(2).toInt());
            }
        }
    }

    int storedLines = 0;
    const std::multimap<QString, StoredOrder> stored = storedOrders(database, storedLines);
    int reportedOrders = 0, reportedLines = 0;
    std::vector<double> latencies;
    Tally tally;
    for (int t = 0; t < terminals; ++t) {
        for (const ReportedOrder& order : reports[t]) {
            // t % Staff matches the login this terminal was started with.
            checkOrder(order, t % Staff, stored, problems, tally);
            ++reportedOrders;
            reportedLines += int(order.lines.size());
            latencies.push_back(order.latencyMs);
        }
    }
    // checkOrder starts from the reports, so only this total catches stored orders or lines that
    // no terminal reported.
    if (int(stored.size()) != reportedOrders || storedLines != reportedLines)
        problems << QStringLiteral("the database holds %1 orders and %2 lines; the terminals sent %3 and %4")
                        .arg(stored.size())
                        .arg(storedLines)
                        .arg(reportedOrders)
                        .arg(reportedLines);
    // Orders and lines draw their keys from one generator.
    std::set<qint64> keys;
    // Order keys and line keys go into one set, so a line key equal to an order key also counts as
    // used twice.
    for (const auto& [note, order] : stored) {
        if (!keys.insert(order.key).second)
            problems << QStringLiteral("key %1 is used twice").arg(order.key);
        for (const StoredLine& line : order.lines)
            if (!keys.insert(line.key).second)
                problems << QStringLiteral("key %1 is used twice").arg(line.key);
    }

    EXPECT_EQ(tally.doubled, 0);
    EXPECT_EQ(tally.halfWritten, 0);
    EXPECT_EQ(tally.lost, 0);
    if (proxy) {
        // 20 s is the limit for a waiter left without any message by a single press.
        EXPECT_LE(longestSilenceMs, 20000);
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.size() << " problems, the first:\n"
                                    << problems.mid(0, 20).join(u'\n').toStdString();

    // This takes the latest exit. If no terminal finished, every entry is -1, and the time elapsed
    // so far is used instead.
    const qint64 lastExit = *std::max_element(finishedAt.begin(), finishedAt.end());
    const double wallSeconds = static_cast<double>(lastExit >= 0 ? lastExit : wall.nsecsElapsed()) / 1e9;
    // Throughput counts orders that the terminals reported, not orders found in the database.
    std::printf("Load%s: %d terminals x %d orders, %d orders with %d lines sent in %.2f s: %.1f orders/s\n",
                proxy ? " through random resets and stalls" : "", terminals, ordersEach, reportedOrders, reportedLines, wallSeconds,
                reportedOrders / wallSeconds);
    std::printf("Orders reported sent %d, found %d, doubled %d, half-written %d, lost %d", reportedOrders, tally.found,
                tally.doubled, tally.halfWritten, tally.lost);
    if (proxy)
        std::printf("; the longest wait without a message %.1f s", longestSilenceMs / 1000.0);
    std::printf("\n");
    if (proxy)
        std::printf("Resets injected %lld (reply delay %lld ms), stalls of %lld s injected %lld; fault messages the "
                    "terminals rode out %d; orders found already written at the next press %d\n",
                    static_cast<long long>(proxy->resetsInjected()), static_cast<long long>(faults.replyDelay.count()),
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(faults.stallDuration).count()),
                    static_cast<long long>(proxy->stallsInjected()), faultMessages, foundWritten);
    if (!latencies.empty())
        std::printf("Send latency, confirmation answered to screen cleared: median %.2f ms, 99th percentile %.2f ms\n",
                    percentile(latencies, 0.5), percentile(latencies, 0.99));
}

} // namespace

TEST(Load, TerminalsSendingAtOnceWriteEveryOrderOnceAndWhole)
{
    // This run uses no proxy and injects no faults, so every fault count stays zero and no silence
    // limit is checked.
    runLoad(nullptr, {});
}

TEST(Load, TerminalsSendingThroughRandomResetsAndStallsWriteEveryOrderExactlyOnce)
{
    FaultProxy proxy;
    // A 0.006 reset probability, a 2 ms reply delay and a 0.00012 stall probability with 30 s
    // stalls are handed to the proxy once every terminal has logged in.
    runLoad(&proxy, {0.006, std::chrono::milliseconds(2), 0.00012, std::chrono::seconds(30)});
}

