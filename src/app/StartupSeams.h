#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The calls start-up and the main window make into the store, the details files, the fill
// and the document view. Each does nothing until the part behind it is wired in.
struct StartupSeams {
    std::function<void(bool connect)> adoconnecting = [](bool) {};
    std::function<bool(const QString &path)> RDATEiniGSP = [](const QString &) { return false; };
    std::function<bool(const QString &path)> RDATEiniPLT = [](const QString &) { return false; };
    std::function<void(const QString &path)> setCurFileGSP = [](const QString &) {};
    std::function<void(const QString &path)> setCurFilePLT = [](const QString &) {};
    std::function<void()> refreshDocument = [] {};
    // Shows the details window modally for DetailsMode `mode` (0 recipient, 1 payer).
    std::function<void(int mode)> showDetailsWindow = [](int) {};
    // The problems of the details the document carries, asked about before printing.
    std::function<QStringList()> documentProblems = [] { return QStringList(); };
};
