// Reading every row of a query through a cursor, telling the end of the rows from a failure.
//
// forEachRow opens `sql`, calls onRow(cursor) once per fetched row and closes the cursor on
// every path, an exception from onRow included. It returns 0 when the rows ran out (the last
// fetch ended with OCI_NO_DATA) and 1 when the query could not be opened or a fetch failed
// for any other reason; after a failure the session keeps the status, error number and text
// of that failure, which the close does not replace. Rows handed to onRow before a failure
// have been read; a caller that must show all or nothing keeps them aside until it returns 0.
#pragma once

#include <string_view>
#include <utility>

#include "db/oci_session.h"

namespace ruko::db {

// The same loop over a cursor the caller owns; the cursor is empty again when it returns.
template <typename OnRow>
int forEachRow(COciSession& session, std::string_view sql, COciCursor& cursor, OnRow&& onRow) {
    if (session.OpenCursor(sql, cursor) != 0) return 1;
    // Closes on every way out; keepStatus is set once a failed fetch must stay reported.
    struct Closer {
        COciSession& session;
        COciCursor& cursor;
        bool keepStatus = false;
        ~Closer() {
            if (keepStatus)
                session.CloseCursorKeepingStatus(cursor);
            else
                session.CloseCursor(cursor);
        }
    } closer{session, cursor};
    while (session.Fetch(cursor) == 0) onRow(cursor);
    if (session.GetStatus() == oci::OCI_NO_DATA) return 0;
    closer.keepStatus = true;
    return 1;
}

template <typename OnRow>
int forEachRow(COciSession& session, std::string_view sql, OnRow&& onRow) {
    COciCursor cursor;
    return forEachRow(session, sql, cursor, std::forward<OnRow>(onRow));
}

}  // namespace ruko::db
