#pragma once

#include "data/StoreConnection.h"
#include "tests/support/PgTestServer.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// A fresh store for each test: a file in a temporary folder, or, when the test program runs
// on the server (VELDORA_TEST_ENGINE=postgresql), a new database there. `path` is its
// location either way.
struct StoreFixture {
    QTemporaryDir dir;
    QString path;
    bool server = false;

    explicit StoreFixture(bool withSeed = true)
    {
        server = PgTestServer::wanted();
        path = server ? PgTestServer::freshDatabase() : dir.filePath(QStringLiteral("gsp_ru.mdb"));
        StoreConnection::createStore(path, withSeed);
    }

    QByteArray bytes() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// What schema step 6 adds to a server store, taken away again (for a test that makes a
// store as an older version left it).
inline QStringList undoFoldedSearch()
{
    return {QStringLiteral("DROP TRIGGER IF EXISTS main_folded_insert ON main"),
        QStringLiteral("DROP TRIGGER IF EXISTS main_folded_update ON main"),
        QStringLiteral("DROP TRIGGER IF EXISTS main_folded_delete ON main"),
        QStringLiteral("DROP TRIGGER IF EXISTS main_folded_truncate ON main"),
        QStringLiteral("DROP FUNCTION IF EXISTS main_folded_keep()"), QStringLiteral("DROP TABLE IF EXISTS main_folded"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS main_name_search ON main USING gin (casefold(name) gin_trgm_ops)")};
}

inline void setUpTestEnvironment()
{
    TestEnvironment::enterTestMode();
}
