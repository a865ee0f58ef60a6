#pragma once

class QPrinter;
class RichDocument;

// Prints the pages that `printer` asks for (all, or its page range), with its copies and
// collation, exactly as the view shows them. The printer's paper follows the document's page
// set-up. Throws VeldoraError when the printer cannot start or the range holds no page.
void printDocument(const RichDocument &document, QPrinter &printer);
