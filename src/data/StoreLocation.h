#pragma once

#include <QString>

// Where the store lies: a file (SQLite) named by its path, or a database on a PostgreSQL
// server named by a URL postgresql://[user@]host[:port]/database. The host may be the
// folder of the server's Unix socket, percent-encoded as libpq writes it
// (postgresql://%2Fvar%2Frun%2Fpostgresql/veldora). A password is never part of a
// location: libpq's own means (~/.pgpass, PGPASSWORD, a service file) supply it.
struct StoreLocation {
    enum class Engine {
        SQLite,
        PostgreSQL
    };

    Engine engine = Engine::SQLite;
    QString filePath; // SQLite
    QString user;     // PostgreSQL: empty for libpq's default
    QString host;     // empty for libpq's default
    int port = -1;    // -1 for libpq's default
    QString database;

    bool isServer() const { return engine == Engine::PostgreSQL; }

    // Reads a location. Throws VeldoraError, saying what is wrong, for a URL that does not
    // fit the form above (a password in it included) or an empty text.
    static StoreLocation parse(const QString &text);
    // Whether the text is written as a server URL (whether or not it is a valid one).
    static bool looksLikeUrl(const QString &text);

    // The location as the user gives it: the file path, or the URL (without a password,
    // which it never holds).
    QString text() const;
};
