#pragma once

#include "data/StoreConnection.h"

#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// A fresh store in a temporary folder for each test.
struct StoreFixture {
    QTemporaryDir dir;
    QString path;

    explicit StoreFixture(bool withSeed = true)
    {
        path = dir.filePath(QStringLiteral("gsp_ru.mdb"));
        StoreConnection::createStoreFile(path, withSeed);
    }

    QByteArray bytes() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

inline void setUpTestEnvironment()
{
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}
