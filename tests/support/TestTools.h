#pragma once

#include <QStandardPaths>
#include <QTest>

// A test that checks what the program wrote with a tool of the build machine (poppler-utils,
// zbar-tools) fails on Linux when the tool is missing: scripts/deps installs it. A Windows
// build has the tool only where someone installed it for Windows, so there the test is
// skipped without it, naming the tool.
#ifdef Q_OS_WIN
#define VELDORA_REQUIRE_TOOL(name)                                                                                     \
    do {                                                                                                               \
        if (QStandardPaths::findExecutable(QStringLiteral(name)).isEmpty())                                            \
            QSKIP(name " is not installed for Windows: the output is checked with it");                                \
    } while (false)
#else
#define VELDORA_REQUIRE_TOOL(name)                                                                                     \
    do {                                                                                                               \
    } while (false)
#endif
