/*
 * Keeps a whole dBase table file in memory as one byte array of every record, deleted ones
 * included, plus a list of the record numbers still live, and exposes a cursor over that list.
 * Changes go through a one-record buffer: append() or edit() fills it, the setters encode values
 * into it, and post() writes it both to the file and to the in-memory copy before the signals tell
 * listeners. An append batch holds posted records back from the file, while still adding them to
 * memory, until writeAppendBatch() writes them in one go. Moving the cursor or starting another
 * change posts a pending one first.
 */
#include "localtable/local_table.h"

#include "localtable/dbf_format.h"
#include "common/codepages.h"
#include "common/terminal_error.h"

#include <QDate>
#include <cmath>
#include <cstring>

LocalTable::LocalTable(QObject* parent)
    : QObject(parent)
{
}

LocalTable::~LocalTable() = default;

void LocalTable::setCalculatedColumn(const QString& name, CalcHandler handler)
{
    // Names match without regard to case, so registering "summa" after "SUMMA" replaces the
    // handler instead of adding a second entry.
    for (auto& [existing, calc] : calculated_) {
        if (existing.compare(name, Qt::CaseInsensitive) == 0) {
            calc = std::move(handler);
            return;
        }
    }
    calculated_.emplace_back(name, std::move(handler));
}

void LocalTable::open()
{
    if (isOpen())
        return;
    DbfFile file(path_, readOnly_ ? DbfFile::Mode::ReadOnly : DbfFile::Mode::ReadWrite);
    const QByteArray bytes = file.readAll();
    DbfHeader header = parseDbfHeader(bytes, path_);
    // The file size decides how many records there are; the stored count
    // follows it, so a wrong count can never lead past the end of the file.
    header.setRecordCount(header.recordCount);
    // Only the records go into memory; the header bytes stay in header, so record numbers index
    // records directly.
    QByteArray records = bytes.mid(header.headerLength, header.recordCount * header.recordLength);
    std::vector<qint64> live;
    for (qint64 i = 0; i < header.recordCount; ++i) {
        // The first byte of each record is its deletion flag; only records not flagged get a live
        // row number.
        if (records.at(i * header.recordLength) != dbf::DeletedFlag)
            live.push_back(i);
    }
    if (!readOnly_) {
        // Clears the high bit of the header's first byte before the header is written back.
        header.bytes[0] = static_cast<char>(header.bytes.at(0) & 0x7F);
        const QDate today = QDate::currentDate();
        header.setUpdateDate(today.year(), today.month(), today.day());
        file.writeAt(0, header.bytes);
        // Puts a single marker byte right after the last record, at the offset where post() later
        // writes the next record.
        file.writeAt(header.headerLength + header.recordCount * header.recordLength, QByteArrayView("\x1A", 1));
    }

    Q_EMIT rowsAboutToChange();
    file_ = std::move(file);
    writable_ = !readOnly_;
    header_ = std::move(header);
    records_ = std::move(records);
    live_ = std::move(live);
    state_ = State::Browse;
    buffer_.clear();
    // The first live row becomes current, or -1 when every record is deleted or there are none.
    current_ = live_.empty() ? -1 : 0;
    atStart_ = true;
    atEnd_ = live_.empty();
    Q_EMIT rowsChanged();
    Q_EMIT currentRowChanged(current_);
}

void LocalTable::close()
{
    if (!isOpen())
        return;
    Q_EMIT rowsAboutToChange();
    file_ = DbfFile();
    header_ = DbfHeader();
    records_.clear();
    live_.clear();
    state_ = State::Browse;
    buffer_.clear();
    batchStart_ = -1;
    batched_.clear();
    current_ = -1;
    atStart_ = true;
    atEnd_ = true;
    Q_EMIT rowsChanged();
    Q_EMIT currentRowChanged(current_);
}

void LocalTable::first()
{
    requireOpen();
    finishPendingChange();
    moveTo(live_.empty() ? -1 : 0, true, live_.empty());
}

void LocalTable::next()
{
    requireOpen();
    finishPendingChange();
    // With three live rows and current 2, 3 < 3 fails, so the row stays 2 and only the end marker
    // is set; a second call changes nothing. On an empty table current is -1 and the marker is
    // already set.
    if (current_ + 1 < LiveRowCount())
        moveTo(current_ + 1, false, false);
    else if (!atEnd_)
        moveTo(current_, live_.empty(), true);
}

void LocalTable::prior()
{
    requireOpen();
    finishPendingChange();
    if (current_ > 0)
        moveTo(current_ - 1, false, false);
    else if (!atStart_)
        moveTo(current_, true, live_.empty());
}

void LocalTable::setCurrentRow(int row)
{
    requireOpen();
    // Checked before the pending change is posted, so a bad row number throws with the change
    // still pending.
    if (row < 0 || row >= LiveRowCount())
        throw TerminalError(QStringLiteral("В таблице %1 нет строки %2.").arg(path_).arg(row + 1));
    finishPendingChange();
    moveTo(row, false, false);
}

LocalRow LocalTable::current() const
{
    requireOpen();
    // While a change is pending the row reads the buffer, so it shows values set but not yet
    // posted, and is valid only until the buffer changes.
    if (state_ != State::Browse)
        return LocalRow(*this, buffer_.constData());
    if (current_ < 0)
        throw TerminalError(QStringLiteral("В таблице %1 нет текущей строки.").arg(path_));
    return row(current_);
}

LocalRow LocalTable::row(int liveRow) const
{
    requireOpen();
    if (liveRow < 0 || liveRow >= LiveRowCount())
        throw TerminalError(QStringLiteral("В таблице %1 нет строки %2.").arg(path_).arg(liveRow + 1));
    return LocalRow(*this, record(live_[liveRow]));
}

void LocalTable::append()
{
    requireWritable();
    finishPendingChange();
    // A record of spaces is blank in every column, the deletion flag included; post() sets the
    // flag before writing.
    buffer_ = QByteArray(header_.recordLength, ' ');
    state_ = State::Append;
}

void LocalTable::edit()
{
    requireWritable();
    requireNoBatch();
    // A second edit() keeps the values already set instead of rereading the record.
    if (state_ == State::Edit)
        return;
    finishPendingChange();
    if (current_ < 0)
        throw TerminalError(QStringLiteral("В таблице %1 нет текущей строки.").arg(path_));
    // The buffer is a copy, so the stored record stays as it was until post().
    buffer_ = QByteArray(record(live_[current_]), header_.recordLength);
    state_ = State::Edit;
}

void LocalTable::setInteger(const QString& column, qint64 value)
{
    const DbfColumn& field = assignable(column);
    if (field.type == 'C')
        throw TerminalError(QStringLiteral("В столбце %1 текст, а не числа.").arg(field.name));
    // Columns with decimals get the integer through the fixed-point encoding; an encoder that
    // returns nothing means the value does not fit, and doesNotFit() throws, leaving the buffer
    // untouched.
    const std::optional<QByteArray> text = field.decimals == 0
        ? dbf::encodeInteger(value, field.length)
        : dbf::encodeFixed(static_cast<double>(value), field.length, field.decimals);
    if (!text)
        doesNotFit(field, QString::number(value));
    putField(field, *text);
}

void LocalTable::setDouble(const QString& column, double value)
{
    const DbfColumn& field = assignable(column);
    if (field.type == 'C')
        throw TerminalError(QStringLiteral("В столбце %1 текст, а не числа.").arg(field.name));
    const std::optional<QByteArray> text = dbf::encodeFixed(value, field.length, field.decimals);
    if (!text)
        doesNotFit(field, QString::number(value, 'g', 17));
    putField(field, *text);
}

void LocalTable::setText(const QString& column, const QString& value)
{
    const DbfColumn& field = assignable(column);
    if (field.type != 'C')
        throw TerminalError(QStringLiteral("В столбце %1 числа, а не текст.").arg(field.name));
    putField(field, dbf::encodeCharacter(encodeText(header_.codePage, value), field.length));
}

void LocalTable::post()
{
    requireChanging();
    const qint64 length = header_.recordLength;
    if (state_ == State::Edit) {
        // edit() refused to start without a current row, so current_ indexes a live row here.
        const qint64 number = live_[current_];
        // The record's place in the file is the header length plus its number times the record
        // length: record 4 of 50-byte records behind a 130-byte header starts at 330.
        file_.writeAt(header_.headerLength + number * length, buffer_);
        std::memcpy(records_.data() + number * length, buffer_.constData(), length);
        state_ = State::Browse;
        buffer_.clear();
        Q_EMIT rowChanged(current_);
        return;
    }

    // A new record always takes the next number after the last, after deleted records too.
    const qint64 number = header_.recordCount;
    buffer_[0] = dbf::LiveFlag;
    if (batchStart_ >= 0)
        batched_.append(buffer_);
    else
        file_.writeAt(header_.headerLength + number * length, buffer_ + dbf::FileEnd);
    Q_EMIT rowsAboutToChange();
    records_.append(buffer_);
    live_.push_back(number);
    header_.recordCount = number + 1;
    state_ = State::Browse;
    buffer_.clear();
    // The new record is the last live row, so it becomes current.
    current_ = LiveRowCount() - 1;
    atStart_ = false;
    atEnd_ = false;
    Q_EMIT rowsChanged();
    Q_EMIT currentRowChanged(current_);
    // Inside a batch the header is left alone until writeAppendBatch(), so the file's count stays
    // at the batch start.
    if (batchStart_ < 0)
        writeHeaderStamp();
}

void LocalTable::cancel()
{
    state_ = State::Browse;
    buffer_.clear();
}

void LocalTable::deleteRow()
{
    requireWritable();
    requireNoBatch();
    // A row not yet posted is not in the file: deleting it drops it.
    if (state_ == State::Append) {
        cancel();
        return;
    }
    // Drops a pending edit of the current row; the row is deleted as it stands in memory.
    cancel();
    if (current_ < 0)
        throw TerminalError(QStringLiteral("В таблице %1 нет текущей строки.").arg(path_));
    const qint64 number = live_[current_];
    // The whole record is written back with only its flag changed, in one write.
    QByteArray deleted(record(number), header_.recordLength);
    deleted[0] = dbf::DeletedFlag;
    file_.writeAt(header_.headerLength + number * header_.recordLength, deleted);

    Q_EMIT rowsAboutToChange();
    // The record stays in memory so that later record numbers keep their offsets; only its live
    // row number goes.
    records_[number * header_.recordLength] = dbf::DeletedFlag;
    live_.erase(live_.begin() + current_);
    // After the erase the same index names the next live row; deleting the last of three (index 2)
    // leaves current 1, and deleting the only row leaves -1.
    if (current_ >= LiveRowCount())
        current_ = LiveRowCount() - 1;
    atStart_ = live_.empty();
    atEnd_ = live_.empty();
    Q_EMIT rowsChanged();
    Q_EMIT currentRowChanged(current_);
}

const DbfColumn* LocalTable::storedColumn(const QString& name) const
{
    // First stored column whose name matches without regard to case, or null.
    for (const DbfColumn& column : header_.columns) {
        if (column.name.compare(name, Qt::CaseInsensitive) == 0)
            return &column;
    }
    return nullptr;
}

const LocalTable::CalcHandler* LocalTable::calculatedColumn(const QString& name) const
{
    for (const auto& [existing, handler] : calculated_) {
        if (existing.compare(name, Qt::CaseInsensitive) == 0)
            return &handler;
    }
    return nullptr;
}

void LocalTable::requireOpen() const
{
    if (!isOpen())
        throw TerminalError(QStringLiteral("Таблица %1 не открыта.").arg(path_));
}

void LocalTable::requireWritable() const
{
    requireOpen();
    if (!writable_)
        throw TerminalError(QStringLiteral("Таблица %1 открыта только для чтения.").arg(path_));
}

void LocalTable::requireChanging() const
{
    requireOpen();
    if (state_ == State::Browse)
        throw TerminalError(QStringLiteral("Таблица %1 не редактируется.").arg(path_));
}

const DbfColumn& LocalTable::assignable(const QString& name) const
{
    // Setters therefore work only while an append or edit is pending.
    requireChanging();
    if (const DbfColumn* column = storedColumn(name))
        return *column;
    throw TerminalError(QStringLiteral("В таблице %1 нет хранимого столбца %2.").arg(path_, name));
}

void LocalTable::putField(const DbfColumn& column, const QByteArray& field)
{
    // Copies exactly column.length bytes, so the encoded field must be that long; the encoders
    // here are all given field.length.
    std::memcpy(buffer_.data() + column.offset, field.constData(), column.length);
}

void LocalTable::doesNotFit(const DbfColumn& column, const QString& value) const
{
    throw TerminalError(QStringLiteral("Значение %1 не помещается в столбец %2 таблицы %3.")
                            .arg(value, column.name, path_));
}

const char* LocalTable::record(qint64 number) const
{
    // Takes a record number in the file, not a live row index; callers map through live_ first.
    return records_.constData() + number * header_.recordLength;
}

void LocalTable::beginAppendBatch()
{
    requireWritable();
    finishPendingChange();
    requireNoBatch();
    // The next record number is the first one held back; dropAppendBatch() truncates to it.
    batchStart_ = header_.recordCount;
    batched_.clear();
}

void LocalTable::writeAppendBatch()
{
    // A pending append is posted into the batch before the batch is written.
    finishPendingChange();
    if (batchStart_ < 0)
        return;
    // All held records and one end marker go out in a single write at the batch's first record.
    file_.writeAt(header_.headerLength + batchStart_ * header_.recordLength, batched_ + dbf::FileEnd);
    batchStart_ = -1;
    batched_.clear();
    writeHeaderStamp();
}

void LocalTable::dropAppendBatch() noexcept
{
    if (batchStart_ < 0)
        return;
    Q_EMIT rowsAboutToChange();
    cancel();
    records_.truncate(batchStart_ * header_.recordLength);
    // Removes the live row numbers of every held record, whatever rows were current.
    std::erase_if(live_, [this](qint64 number) { return number >= batchStart_; });
    header_.recordCount = batchStart_;
    // The last remaining live row becomes current, or -1 when none is left.
    current_ = LiveRowCount() - 1;
    atStart_ = live_.empty();
    atEnd_ = live_.empty();
    batchStart_ = -1;
    batched_.clear();
    Q_EMIT rowsChanged();
    Q_EMIT currentRowChanged(current_);
}

void LocalTable::requireNoBatch() const
{
    if (batchStart_ >= 0)
        throw TerminalError(QStringLiteral("В таблицу %1 сейчас только добавляют строки.").arg(path_));
}

void LocalTable::writeHeaderStamp()
{
    const QDate today = QDate::currentDate();
    // Refreshes the header bytes from the in-memory count and today's date before writing the
    // whole header at offset 0.
    header_.setRecordCount(header_.recordCount);
    header_.setUpdateDate(today.year(), today.month(), today.day());
    file_.writeAt(0, header_.bytes);
}

void LocalTable::finishPendingChange()
{
    if (state_ != State::Browse)
        post();
}

void LocalTable::moveTo(int row, bool atStart, bool atEnd)
{
    atStart_ = atStart;
    atEnd_ = atEnd;
    // The markers are always updated, but currentRowChanged is emitted only when the row index
    // itself changes.
    if (row != current_) {
        current_ = row;
        Q_EMIT currentRowChanged(row);
    }
}
