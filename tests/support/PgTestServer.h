#pragma once

#include <QString>

// The private PostgreSQL server that the test run starts (tests/support/pgserver, a ctest
// fixture). A test asks it for a database of its own; nothing is dropped, the whole server
// goes at the end of the run.
namespace PgTestServer {

// Whether this test program runs its stores on the server (VELDORA_TEST_ENGINE=postgresql).
bool wanted();
// The administrator's location of the server. Throws std::runtime_error, saying why, when
// the run started none: a test that needs the server fails rather than passes unseen.
QString adminLocation();
// A new empty database on the server, as a store location; `tag` goes into its name.
QString freshDatabase(const QString &tag = QString());
// Runs one statement as the administrator (to end another session, for instance).
void adminExec(const QString &sql);

} // namespace PgTestServer
