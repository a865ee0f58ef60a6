#pragma once

#include <QString>
#include <QStringList>

// The fonts the templates are laid out with. The templates name the usual office faces
// ("Times New Roman", "Arial", "Courier New"); a machine without them would substitute a face
// of other widths, and a one-page receipt would take two. The program therefore ships
// metric-compatible free faces (Liberation Serif, Sans and Mono) in the folder "fonts" beside
// it, and uses them for each office face the system does not have. A system that has the
// office faces keeps them.
namespace DocumentFonts {

// The office face and the shipped face of the same widths that stands in for it.
struct Substitute {
    QString family;
    QString standIn;
};
const QList<Substitute> &substitutes();

// The folder of the shipped fonts inside the program folder.
QString folder(const QString &programFolder);

// What install() did, for messages and tests.
struct Report {
    QStringList registeredFiles; // font files added to the application's fonts
    QStringList failedFiles;     // files present but unreadable as fonts
    QStringList substituted;     // office faces now served by a shipped face
};

// Registers every font file of folder(programFolder) with the application and substitutes a
// shipped face for each office face the system lacks. Needs a QGuiApplication. Safe to call
// more than once: a file is registered once, a substitution made once.
Report install(const QString &programFolder);

} // namespace DocumentFonts
