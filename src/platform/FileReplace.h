#pragma once

#include <QString>

// Renames the file `from` to `to`, replacing a file of that name in one step: a reader sees
// the old file or the new one, never none. On failure `*reason` says why (the system's words)
// and both files are as they were. On Windows the C runtime's rename() replaces nothing, so
// this is MoveFileEx there.
[[nodiscard]] bool replaceFile(const QString &from, const QString &to, QString *reason);
