#pragma once

#include <QStringList>

class DataSet;
class TDM;
class TGSP_BD_frm;
class TfrmADDRECGSP;
class TfrmADDrec;
class TfrmEdType;

// The catalogue commands of the main window (its hidden menu "Правка") and the openers of the
// types and subtypes editor, over the data module and the catalogue windows (not owned).
class CatalogueCommands
{
public:
    CatalogueCommands(
        TDM &dm, TGSP_BD_frm &catalogue, TfrmADDRECGSP &recordEditor, TfrmEdType &typesEditor, TfrmADDrec &typeEditor);
    CatalogueCommands(const CatalogueCommands &) = delete;
    CatalogueCommands &operator=(const CatalogueCommands &) = delete;

    // v = 0: the type lists of the catalogue window and of the record editor from the types;
    // v = 1: the subtype lists from the subtypes; anything else does nothing.
    void preloadlist(int v);
    // Puts the types editor on the subtypes and binds its record editor to a subtype's name.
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
    TGSP_BD_frm &m_catalogue;
    TfrmADDRECGSP &m_recordEditor;
    TfrmEdType &m_typesEditor;
    TfrmADDrec &m_typeEditor;
};
