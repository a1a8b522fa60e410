#include "db/query.h"

#include "db/database.h"
#include "db/database_error.h"
#include "db/sql_text.h"
#include "db/statement_buffers.h"
#include "db/transaction.h"
#include "common/codepages.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace {

// What isc_dsql_fetch returns past the last row.
constexpr ISC_STATUS noMoreRows = 100;

// Rows fetched in one go on the line when next() runs out of fetched ones:
// each trip to the line's thread costs a hand-over, and a loop over a large
// result (the menu) would pay it per row.
constexpr int ReadAhead = 64;

// Statements kept prepared for texts a query had before. The shared queries
// take turns between a few texts (the shift check and the key, the order and
// its lines), and preparing costs round trips and the server's work.
constexpr std::size_t KeptStatements = 4;

DatabaseError layerError(const QString& text)
{
    return DatabaseError(text, 0);
}

} // namespace

struct Query::Private {
    Transaction* transaction = nullptr;
    QStringList lines;
    bool paramCheck = true;
    std::optional<PositionalSql> parsed;
    // Values by upper-case name; an invalid QVariant is NULL.
    std::map<QString, QVariant> values;

    StatementHandle statement;
    bool prepared = false;
    int type = 0;
    ParameterBuffers parameters;
    ColumnBuffers columns;

    // A statement prepared for an earlier text, with what it was described as.
    struct Kept {
        QStringList lines;
        bool paramCheck = true;
        PositionalSql parsed;
        StatementHandle statement;
        int type = 0;
        ParameterBuffers parameters;
        ColumnBuffers columns;
    };
    // Oldest first.
    std::vector<Kept> kept;

    std::vector<std::vector<QVariant>> rows;
    qsizetype current = -1;
    bool open = false;
    bool cursorOpen = false;
    bool eof = true;

    Transaction& liveTransaction()
    {
        if (!transaction)
            throw layerError(QStringLiteral("Транзакции запроса больше нет"));
        return *transaction;
    }

    // Runs work where the database's calls run.
    void onLine(const std::function<void()>& work) { liveTransaction().database().line().run(work); }
    // The same for releasing handles, which never fails; in place when the
    // query has no database any more.
    void releasing(const std::function<void()>& release) noexcept
    {
        if (transaction && transaction->database_)
            transaction->database_->releaseOnLine(release);
        else
            release();
    }

    const PositionalSql& positional()
    {
        if (!parsed) {
            const QString text = lines.join(u'\n');
            parsed = paramCheck ? toPositionalParameters(text) : PositionalSql {text, {}};
        }
        return *parsed;
    }

    bool isSelect() const { return type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd; }
    // A procedure's output, or INSERT … RETURNING, comes back as one row
    // without a cursor.
    bool returnsOneRow() const { return type == isc_info_sql_stmt_exec_procedure && columns.count() > 0; }

    void requireKind(bool select) const;
    // The prepared statement of the current text goes onto the kept ones;
    // the cursor must be closed.
    void keepPrepared();
    // The statement kept for the current text becomes the prepared one.
    void reusePrepared();

    // The steps of preparing and running, each a call or two to the library.
    void allocate(FbHandle* db);
    Descriptor prepareText(FbHandle* transactionHandle, const QByteArray& text);
    Descriptor describeParameters();
    int statementType();
    void executeForRow(FbHandle* db, FbHandle* transactionHandle);
    void execute(FbHandle* transactionHandle);
};

void Query::Private::keepPrepared()
{
    if (!prepared)
        return;
    if (kept.size() == KeptStatements) {
        releasing([this] { kept.front().statement.reset(); });
        kept.erase(kept.begin());
    }
    kept.push_back({lines, paramCheck, std::move(*parsed), std::move(statement), type, std::move(parameters),
                    std::move(columns)});
    parsed.reset();
    prepared = false;
}

void Query::Private::reusePrepared()
{
    const auto found = std::find_if(kept.begin(), kept.end(),
                                    [&](const Kept& k) { return k.lines == lines && k.paramCheck == paramCheck; });
    if (found == kept.end())
        return;
    parsed = std::move(found->parsed);
    statement = std::move(found->statement);
    type = found->type;
    parameters = std::move(found->parameters);
    columns = std::move(found->columns);
    prepared = true;
    kept.erase(found);
}

void Query::Private::allocate(FbHandle* db)
{
    if (statement.isValid())
        return;
    StatusVector status;
    isc_dsql_allocate_statement(status.data(), db, statement.get());
    check(status);
}

// Describes the columns too; when they outnumber the first descriptor's
// room, a second call describes them into one large enough.
Descriptor Query::Private::prepareText(FbHandle* transactionHandle, const QByteArray& text)
{
    StatusVector status;
    Descriptor output = makeDescriptor(1);
    isc_dsql_prepare(status.data(), transactionHandle, statement.get(), 0, text.constData(), SQL_DIALECT_V6,
                     output.get());
    check(status);
    if (output->sqld > output->sqln) {
        output = makeDescriptor(output->sqld);
        isc_dsql_describe(status.data(), statement.get(), SQLDA_VERSION1, output.get());
        check(status);
    }
    return output;
}

Descriptor Query::Private::describeParameters()
{
    StatusVector status;
    Descriptor input = makeDescriptor(1);
    isc_dsql_describe_bind(status.data(), statement.get(), SQLDA_VERSION1, input.get());
    check(status);
    if (input->sqld > input->sqln) {
        input = makeDescriptor(input->sqld);
        isc_dsql_describe_bind(status.data(), statement.get(), SQLDA_VERSION1, input.get());
        check(status);
    }
    return input;
}

int Query::Private::statementType()
{
    const char item = isc_info_sql_stmt_type;
    char buffer[16] {};
    StatusVector status;
    isc_dsql_sql_info(status.data(), statement.get(), 1, &item, sizeof buffer, buffer);
    check(status);
    if (buffer[0] != isc_info_sql_stmt_type)
        throw layerError(QStringLiteral("Сервер не сообщил тип запроса"));
    const short length = static_cast<short>(isc_vax_integer(buffer + 1, 2));
    return isc_vax_integer(buffer + 3, length);
}

void Query::Private::requireKind(bool select) const
{
    if (select && !isSelect())
        throw layerError(QStringLiteral("Открыть можно только выборку; этот запрос выполняют"));
    if (!select && isSelect())
        throw layerError(QStringLiteral("Выборку открывают, а не выполняют"));
}

void Query::Private::executeForRow(FbHandle* db, FbHandle* transactionHandle)
{
    StatusVector status;
    isc_dsql_execute2(status.data(), transactionHandle, statement.get(), SQLDA_VERSION1, parameters.descriptor(),
                      columns.descriptor());
    check(status);
    rows.push_back(columns.decodeRow(db, transactionHandle));
    open = true;
}

// A select's cursor is open once this returns.
void Query::Private::execute(FbHandle* transactionHandle)
{
    StatusVector status;
    isc_dsql_execute(status.data(), transactionHandle, statement.get(), SQLDA_VERSION1, parameters.descriptor());
    check(status);
}

Query::Query(Transaction& transaction) : d(std::make_unique<Private>())
{
    d->transaction = &transaction;
    transaction.queries_.push_back(this);
}

Query::~Query()
{
    d->releasing([this] { releaseStatement(); });
    if (d->transaction)
        std::erase(d->transaction->queries_, this);
}

void Query::clear()
{
    close();
    d->keepPrepared();
    d->lines.clear();
    d->parsed.reset();
    d->values.clear();
}

void Query::addLine(const QString& line)
{
    close();
    d->keepPrepared();
    d->lines << line;
    d->parsed.reset();
    d->reusePrepared();
}

void Query::setSql(const QStringList& lines)
{
    // The same statement again keeps its preparation: shared queries are
    // given the same text over and over, once per order line when sending.
    if (d->prepared && lines == d->lines) {
        close();
        d->values.clear();
        return;
    }
    clear();
    d->lines = lines;
    d->reusePrepared();
}

QString Query::sql() const
{
    return d->lines.join(u'\n');
}

void Query::setParamCheck(bool on)
{
    close();
    d->keepPrepared();
    d->paramCheck = on;
    d->parsed.reset();
    d->reusePrepared();
}

void Query::setParameter(const QString& name, const QVariant& value)
{
    const QString key = name.toUpper();
    if (!d->positional().names.contains(key))
        throw layerError(QStringLiteral("Параметр %1 не найден").arg(name));
    d->values[key] = value;
}

void Query::prepare()
{
    if (d->prepared)
        return;
    d->onLine([this] { prepareHere(); });
}

void Query::prepareHere()
{
    if (d->prepared)
        return;
    Transaction& transaction = d->liveTransaction();
    FbHandle* db = transaction.database().handle();
    const PositionalSql& positional = d->positional();
    const QByteArray text = encodeTextExactly(CodePage::Cp1251, positional.text);
    FbHandle* transactionHandle = transaction.activeHandle();
    d->allocate(db);
    Descriptor output = d->prepareText(transactionHandle, text);
    Descriptor input = d->describeParameters();
    if (input->sqld != positional.names.size())
        throw layerError(QStringLiteral("У каждого параметра запроса должно быть имя"));
    d->type = d->statementType();
    d->parameters = ParameterBuffers(std::move(input));
    d->columns = ColumnBuffers(std::move(output));
    d->prepared = true;
}

bool Query::isPrepared() const
{
    return d->prepared;
}

void Query::open()
{
    execute(true);
}

void Query::exec()
{
    execute(false);
}

void Query::execute(bool select)
{
    d->onLine([this, select] { executeHere(select); });
}

void Query::executeHere(bool select)
{
    close();
    prepareHere();
    d->requireKind(select);
    Transaction& transaction = d->liveTransaction();
    FbHandle* db = transaction.database().handle();
    FbHandle* transactionHandle = transaction.activeHandle();
    d->parameters.bind(d->positional().names, d->values, db, transactionHandle);
    if (d->returnsOneRow()) {
        d->executeForRow(db, transactionHandle);
        first();
        return;
    }
    d->execute(transactionHandle);
    if (select)
        openCursor();
}

void Query::openCursor()
{
    d->cursorOpen = true;
    // Open only once the first fetch came through: a query that failed
    // there must be run again, not read as empty.
    try {
        fetchRow();
    } catch (...) {
        closeCursor();
        throw;
    }
    d->open = true;
    first();
}

bool Query::fetchRow()
{
    if (!d->cursorOpen)
        return false;
    Transaction& transaction = d->liveTransaction();
    StatusVector status;
    const ISC_STATUS result =
        isc_dsql_fetch(status.data(), d->statement.get(), SQLDA_VERSION1, d->columns.descriptor());
    if (result == noMoreRows) {
        closeCursor();
        return false;
    }
    check(status);
    FbHandle* db = transaction.database().handle();
    FbHandle* transactionHandle = transaction.activeHandle();
    d->rows.push_back(d->columns.decodeRow(db, transactionHandle));
    return true;
}

void Query::close()
{
    if (d->cursorOpen)
        d->releasing([this] { closeCursor(); });
    d->rows.clear();
    d->current = -1;
    d->open = false;
    d->eof = true;
}

bool Query::isOpen() const
{
    return d->open;
}

void Query::first()
{
    d->current = d->rows.empty() ? -1 : 0;
    d->eof = d->rows.empty();
}

void Query::next()
{
    if (d->current + 1 >= static_cast<qsizetype>(d->rows.size()) && d->cursorOpen)
        d->onLine([this] {
            for (int i = 0; i < ReadAhead && fetchRow(); ++i) {
            }
        });
    if (d->current + 1 < static_cast<qsizetype>(d->rows.size()))
        ++d->current;
    else
        d->eof = true;
}

bool Query::eof() const
{
    return d->eof;
}

void Query::fetchAll()
{
    if (d->cursorOpen)
        d->onLine([this] {
            while (fetchRow()) {
            }
        });
    first();
}

int Query::recordCount() const
{
    return static_cast<int>(d->rows.size());
}

QStringList Query::fieldNames() const
{
    return d->columns.names();
}

const QVariant& Query::field(const QString& name) const
{
    static const QVariant null;
    const QStringList& columns = d->columns.names();
    const auto found = std::find_if(columns.cbegin(), columns.cend(), [&](const QString& column) {
        return column.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (found == columns.cend())
        throw layerError(QStringLiteral("Поле %1 не найдено").arg(name));
    if (d->current < 0 || d->current >= static_cast<qsizetype>(d->rows.size()))
        return null;
    return d->rows[d->current][found - columns.cbegin()];
}

void Query::closeCursor() noexcept
{
    if (!d->cursorOpen)
        return;
    d->cursorOpen = false;
    StatusVector status;
    isc_dsql_free_statement(status.data(), d->statement.get(), DSQL_close);
}

void Query::releaseStatement() noexcept
{
    close();
    d->statement.reset();
    d->prepared = false;
    d->kept.clear();
}

void Query::forgetTransaction() noexcept
{
    releaseStatement();
    d->transaction = nullptr;
}
