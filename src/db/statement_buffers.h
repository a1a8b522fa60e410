// The memory a statement shares with the client library: SQL descriptors
// (XSQLDA), the buffers their entries point at, and BLOBs. Parameter values
// are bound into the input descriptor; fetched rows are decoded from the
// output one. Only the db layer's sources include this header, the one that
// brings in the client library's.
#pragma once

#include "db/client_handle.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdlib>
#include <ibase.h>
#include <map>
#include <memory>
#include <vector>

struct FreeDescriptor {
    void operator()(XSQLDA* descriptor) const noexcept { std::free(descriptor); }
};
using Descriptor = std::unique_ptr<XSQLDA, FreeDescriptor>;

// Room for count entries, at least one; the library fills in how many it needs.
Descriptor makeDescriptor(short count);

// The result's columns as the server described them, each with a buffer and
// an indicator of its own that every fetch fills in.
class ColumnBuffers {
public:
    ColumnBuffers() = default;
    explicit ColumnBuffers(Descriptor described);

    XSQLDA* descriptor() { return descriptor_.get(); }
    short count() const { return descriptor_ ? descriptor_->sqld : 0; }
    // The columns' names as the server gives them, aliases included.
    const QStringList& names() const { return names_; }
    // The values the last fetch left in the buffers; BLOBs are read from the
    // server here.
    std::vector<QVariant> decodeRow(FbHandle* db, FbHandle* transaction) const;

private:
    Descriptor descriptor_;
    std::vector<std::vector<char>> data_;
    std::vector<short> indicators_;
    QStringList names_;
};

// The statement's parameters: the types the server described and, once
// values are bound, the buffers the input descriptor points at until the
// next binding.
class ParameterBuffers {
public:
    ParameterBuffers() = default;
    explicit ParameterBuffers(Descriptor described);

    short count() const { return descriptor_ ? descriptor_->sqld : 0; }
    // Binds the value of each name in turn, the i-th name to the i-th
    // parameter; a name without a value throws. BLOB values are written to
    // the server as they are bound.
    void bind(const QStringList& names, const std::map<QString, QVariant>& values, FbHandle* db,
              FbHandle* transaction);
    // The descriptor to execute with: none when there are no parameters.
    XSQLDA* descriptor() { return count() > 0 ? descriptor_.get() : nullptr; }

private:
    void bindOne(short i, const QString& name, const QVariant& value, FbHandle* db, FbHandle* transaction);

    Descriptor descriptor_;
    // Each binding sets the descriptor's types from the values it sends;
    // these are the server's own, to start each binding from.
    std::vector<XSQLVAR> described_;
    std::vector<std::vector<char>> data_;
    std::vector<short> indicators_;
};
