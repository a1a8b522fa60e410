// Writing an order into the restaurant database: the order row and one
// line row per local row in one write transaction, each line handed to
// ADD_ZAKAZ_STR right after its insert. No window: the send button gives
// it the order table and the header, and tests use it on a database of
// their own.
#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <chrono>
#include <optional>
#include <vector>

class DataModule;
class LocalTable;
class Query;
class StoredProc;

struct OrderHeader {
    QString login;
    // Line breaks as "\r\n".
    QString note;
    qint32 menu = 0;
    qint32 person = 0;
    QDate date;
    QTime time;
    double amount = 0;
};

// One row of the order table as it is written: the dish and its quantity.
struct OrderLine {
    qint32 dish = 0;
    double quantity = 0;
};

// The rows of the order table from its first, in table order.
std::vector<OrderLine> orderLines(LocalTable& rows);

// keys draws the keys from MY_GEN on the read transaction, so that they
// are never given back; insert and addLine run on the write transaction.
struct OrderStatements {
    Query& keys;
    Query& insert;
    StoredProc& addLine;
};

// The order row with its key, then each line with a key of its own.
// Nothing is committed.
void writeOrder(const OrderStatements& statements, qint32 orderKey, const OrderHeader& header,
                const std::vector<OrderLine>& lines);

// A send that never writes an order twice. What a failure leaves behind
// depends on how far the send got:
// - before anything was written (the shift check, the order key), a lost
//   attachment is attached again and the send carries on;
// - while writing, the writes are rolled back (or went with the lost
//   attachment) and the order can be sent again whole;
// - once the commit was asked for, a lost attachment leaves it unknown
//   whether the order was written. Its key is kept, and before the order is
//   sent again, the key is looked for once the server has let go of the old
//   attachment.
// Failures the user must hear of throw TerminalError with the message.
class OrderSender {
public:
    explicit OrderSender(std::chrono::milliseconds oldAttachmentWait = std::chrono::seconds(10));

    enum class Outcome { Sent, ShiftClosed };
    // Writes and commits the order; the header's menu is the open shift's.
    // ShiftClosed when no shift is open: nothing is written.
    Outcome send(DataModule& data, LocalTable& rows, OrderHeader header);

    // Whether an earlier send of the order on screen is unconfirmed.
    bool hasUnconfirmed() const { return unconfirmed_.has_value(); }
    // For an unconfirmed send: whether it wrote the order. Either way it is
    // settled and forgotten; it stays unconfirmed when that cannot be told
    // yet, which throws.
    bool earlierSendWritten(DataModule& data);
    // The order on screen was dropped.
    void forget() { unconfirmed_.reset(); }

private:
    struct UnconfirmedSend {
        qint32 orderKey = 0;
        qint64 attachment = 0;
    };
    std::optional<UnconfirmedSend> unconfirmed_;
    // How long to wait for the server to let go of the attachment an
    // unconfirmed order was sent over. A broken connection is noticed at
    // once; a silent one only when the server's keepalive gives up on it.
    std::chrono::milliseconds oldAttachmentWait_;
};
