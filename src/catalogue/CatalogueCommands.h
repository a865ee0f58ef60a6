#pragma once

#include "catalogue/SearchHistory.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class DataSet;
class QWidget;
class TDM;
class TGSP_BD_frm;
class TfrmADDRECGSP;
class TfrmADDrec;
class TfrmEdType;

// The catalogue commands of the main window (its hidden menu "Правка") and the openers of the
// types and subtypes editor, over the data module and the catalogue windows. The windows are
// made when first needed, each then given what the store told the ones already made (the type
// and subtype lists), and go with the commands. Most runs never open them, and a start that
// built them would lay out four windows nobody sees.
class CatalogueCommands
{
public:
    // `windowParent` parents the windows (none in tests); `catalogueMade`, when given, is
    // called once with the catalogue window just made, to connect it to the main window.
    CatalogueCommands(TDM &dm, QWidget *windowParent = nullptr, std::function<void(TGSP_BD_frm &)> catalogueMade = {});
    // Saves the search history; a failure is told to the user.
    ~CatalogueCommands();
    CatalogueCommands(const CatalogueCommands &) = delete;
    CatalogueCommands &operator=(const CatalogueCommands &) = delete;

    TGSP_BD_frm &catalogue();
    TfrmADDRECGSP &recordEditor();
    TfrmEdType &typesEditor();
    TfrmADDrec &typeEditor();

    // Reads the search history from the data folder's "settings/lastsearch" (throws
    // VeldoraError when it cannot be read); it is saved whenever a search changes it and at
    // the end of the run.
    void loadSearchHistory(const QString &dataFolder);
    const SearchHistory &searchHistory() const { return m_history; }

    // v = 0: the type lists of the catalogue window and of the record editor from the types;
    // v = 1: the subtype lists from the subtypes; anything else does nothing. A window made
    // later takes the lists read here.
    void preloadlist(int v);
    // Puts the types editor on the subtypes and binds its record editor to a subtype's name
    // (an editor not made yet is bound so when it is opened).
    void bindSubtypes();

    void dxBarButton19Click();               // Добавить запись о госпошлине
    void dxBarButton21Click();               // Изменить запись о госпошлине
    void dxBarButton22Click();               // Удалить запись о госпошлине
    void cxComboBox2PropertiesButtonClick(); // the types
    void cxComboBox3PropertiesButtonClick(); // the subtypes

    // The names of a list in the order the list holds its rows.
    static QStringList names(const DataSet &list, const QString &field);

private:
    void editRate(bool adding);
    void openTypesEditor(int tag);
    void bind(int tag);

    TDM &m_dm;
    QWidget *m_windowParent;
    std::function<void(TGSP_BD_frm &)> m_catalogueMade;
    SearchHistory m_history;
    // The lists the store gave, for windows made after it did.
    std::optional<QStringList> m_types;
    std::optional<QStringList> m_subtypes;
    // The type editor goes after the types editor, which holds it.
    std::unique_ptr<TfrmADDrec> m_typeEditor;
    std::unique_ptr<TfrmEdType> m_typesEditor;
    std::unique_ptr<TfrmADDRECGSP> m_recordEditor;
    std::unique_ptr<TGSP_BD_frm> m_catalogue;
};
