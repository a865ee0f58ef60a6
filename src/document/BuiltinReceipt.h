#pragma once

#include <QByteArray>

class RichDocument;

// The sample receipt the document view shows until the first fill: a PD-4 form with the
// placeholders in place, compiled into the program.
QByteArray builtinReceiptRtf();
void loadBuiltinReceipt(RichDocument &document);
