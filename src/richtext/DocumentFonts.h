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

// The face to ask for a font a document names. Word processors on Windows write the script
// variants of a face under names of their own ("Times New Roman Cyr", "Arial CYR", "Arial CE",
// "... Greek", "... Tur", "... Baltic"): those are the face itself. A face this system cannot
// show gives way to the document's alternative (\falt), then to the office face of its
// family (`family` as in rtf::Font: 1 serif, 2 sans, 3 monospace), so that lines break as with
// a face of similar widths and not with whatever wide face the system falls back on. An
// office face the system shows through its stand-in is named by the stand-in ("Liberation
// Serif" for "Times New Roman" where install() substituted it), the face that is drawn.
// Each answer is kept until install() registers fonts.
QString familyFor(const QString &name, const QString &alternative, int family);

// The folder of the shipped fonts inside the program folder.
QString folder(const QString &programFolder);

// What install() did, for messages and tests.
struct Report {
    QStringList registeredFiles; // font files added to the application's fonts
    QStringList failedFiles;     // files present but unreadable as fonts
    QStringList substituted;     // office faces now served by a shipped face
};

// Registers the font files of folder(programFolder) with the application and substitutes a
// shipped face for each office face the system lacks. The files of a stand-in the system has
// itself in its four styles (LiberationSerif-*.ttf when Debian's fonts-liberation2 is
// installed) are left unread: the system's copy serves. Needs a QGuiApplication. Safe to call
// more than once: a file is registered once, a substitution made once.
Report install(const QString &programFolder);

// install(programFolder), but only when a document is first laid out (RichDocument calls
// installPending()): a run that lays nothing out, such as most commands of veldora-cli, reads
// no font file.
void installBeforeFirstLayout(const QString &programFolder);
void installPending();

} // namespace DocumentFonts
