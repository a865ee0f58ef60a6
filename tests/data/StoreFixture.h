#pragma once

#include "data/StoreConnection.h"
#include "tests/support/PgTestServer.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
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

inline void setUpTestEnvironment()
{
    TestEnvironment::enterTestMode();
}
