#pragma once

#include <QString>
#include <QStringList>

// Qt's own texts in Russian: the buttons of message boxes ("Да", "Нет", "Отмена"), the file,
// print and page set-up dialogs, the print preview. The program speaks Russian whatever the
// desktop's language, so the catalogues are Russian always.
class QtTranslations
{
public:
    // The catalogues the program needs, by their base names ("qtbase").
    static QStringList catalogues();
    // Where a catalogue is looked for, in order: the folder "translations" of the program
    // folder (what a build ships), then Qt's own translations folder.
    static QStringList folders(const QString &programFolder);
    // Loads every catalogue and installs it into the application; the translators live as
    // long as the application object. Returns how many were installed.
    static int install(const QString &programFolder);

    // The system's reason for a failed file operation, in Russian. Qt passes the commonest
    // ones ("No such file or directory") through untranslated, and the C library speaks the
    // desktop's language; a reason not known here is returned as it is.
    static QString systemMessage(const QString &reason);
};
