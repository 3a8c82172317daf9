#pragma once

namespace platform {

class DbError;

// True when the server gave the transaction up because of another one (a
// deadlock or a serialization failure): running the whole transaction again
// may succeed. The driver passes the server's text, which names the cause.
bool isTransactionConflict(const DbError &error);

} // namespace platform
