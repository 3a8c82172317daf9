#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace platform {

class Database;
class Query;

// A fixed statement that runs many times on one connection (per line, per
// exit) kept parsed and planned by the server for the life of the
// connection. The first run on a connection sends PREPARE with the types of
// the parameters; `q` is then set to EXECUTE it with the same named
// parameters, whose values the driver writes into the EXECUTE as it writes
// any statement's: one round trip a run, as before, without the parse and
// the plan. `types` gives every parameter of `sql` (without the colon) its
// SQL type, in any order ("unknown": the server infers it from where the
// parameter stands, as for a literal); names `sql` does not use are ignored.
//
// The caller sets the parameters and opens or executes `q` as usual, after
// this call and on the same connection. The SQL text is the key: a text
// built with values inside it makes a prepared statement per value.
void setServerPrepared(Database &db, Query &q, const QString &sql,
                       const QList<QPair<QString, QString>> &types);

namespace detail {
// The connection was opened or closed: the server forgot its prepared statements.
void forgetServerPrepared(const Database &db);
} // namespace detail

} // namespace platform
