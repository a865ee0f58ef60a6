#pragma once

#include <QStringList>

// What start-up makes of its command line. All switch handling works on one text: the
// arguments joined in their order with nothing between them.
struct CommandLineDecision {
    QStringList messages; // the message boxes to show, in order
    bool connect = true;  // whether the store is opened
    bool readRecipient = false;
    QString recipientFile; // read with RDATEiniGSP when readRecipient
    bool readPayer = false;
    QString payerFile; // read with RDATEiniPLT when readPayer
};

QString joinArguments(const QStringList &arguments);
// Pure: never fails, whatever the text.
CommandLineDecision decideCommandLine(QString commandText);
// The program's own arguments. A file manager opening a details file passes its path alone:
// one argument that does not start with "-", names an existing file and ends in ".gsp" or
// ".req" (any letter case) is read as "-f:" or "-s:" would read it. Everything else goes to
// decideCommandLine as before.
CommandLineDecision decideArguments(const QStringList &arguments);
