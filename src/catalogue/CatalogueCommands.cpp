#include "catalogue/CatalogueCommands.h"

#include "catalogue/ADDREC.h"
#include "catalogue/ADDRECGSP.h"
#include "catalogue/EdType.h"
#include "catalogue/uGSP_BD_frm.h"
#include "data/DMUNIT.h"
#include "platform/Prompts.h"
#include "platform/QtPrompts.h"
#include "platform/VeldoraError.h"

CatalogueCommands::CatalogueCommands(TDM &dm, QWidget *windowParent, std::function<void(TGSP_BD_frm &)> catalogueMade)
    : m_dm(dm), m_windowParent(windowParent), m_catalogueMade(std::move(catalogueMade))
{
}

CatalogueCommands::~CatalogueCommands()
{
    try {
        m_history.save();
    } catch (const VeldoraError &error) {
        // At the end of the run there is no handler above us; tell the user and go on.
        prompts().error(error.message());
    }
}

TGSP_BD_frm &CatalogueCommands::catalogue()
{
    if (!m_catalogue) {
        m_catalogue = std::make_unique<TGSP_BD_frm>(m_windowParent);
        m_catalogue->setDataModule(&m_dm);
        m_catalogue->setSearchHistory(&m_history);
        if (m_types)
            m_catalogue->setTypeList(*m_types);
        if (m_subtypes)
            m_catalogue->setSubtypeList(*m_subtypes);
        if (m_catalogueMade)
            m_catalogueMade(*m_catalogue);
    }
    return *m_catalogue;
}

TfrmADDRECGSP &CatalogueCommands::recordEditor()
{
    if (!m_recordEditor) {
        m_recordEditor = std::make_unique<TfrmADDRECGSP>(m_windowParent);
        m_recordEditor->setDataSet(m_dm.adsMain);
        if (m_types)
            m_recordEditor->setTypeChoices(*m_types);
        if (m_subtypes)
            m_recordEditor->setSubtypeChoices(*m_subtypes);
    }
    return *m_recordEditor;
}

TfrmEdType &CatalogueCommands::typesEditor()
{
    if (!m_typesEditor) {
        m_typesEditor = std::make_unique<TfrmEdType>(m_windowParent);
        m_typesEditor->setDataSets(m_dm.ADODataSet1, m_dm.ADODataSet2);
        m_typesEditor->setRecordEditor(&typeEditor());
    }
    return *m_typesEditor;
}

TfrmADDrec &CatalogueCommands::typeEditor()
{
    if (!m_typeEditor)
        m_typeEditor = std::make_unique<TfrmADDrec>(m_windowParent);
    return *m_typeEditor;
}

void CatalogueCommands::loadSearchHistory(const QString &dataFolder)
{
    m_history.load(dataFolder + QStringLiteral("settings/lastsearch"));
    if (m_catalogue)
        m_catalogue->setSearchHistory(&m_history);
}

QStringList CatalogueCommands::names(const DataSet &list, const QString &field)
{
    QStringList result;
    const int column = list.isActive() ? list.fieldIndex(field) : -1;
    if (column < 0)
        return result;
    for (int row = 0; row < list.recordCount(); ++row)
        result << list.rowText(row, column);
    return result;
}

void CatalogueCommands::preloadlist(int v)
{
    if (v == 0) {
        m_types = names(*m_dm.ADODataSet1, QStringLiteral("Type"));
        if (m_recordEditor)
            m_recordEditor->setTypeChoices(*m_types);
        if (m_catalogue)
            m_catalogue->setTypeList(*m_types);
    } else if (v == 1) {
        m_subtypes = names(*m_dm.ADODataSet2, QStringLiteral("SubType"));
        if (m_recordEditor)
            m_recordEditor->setSubtypeChoices(*m_subtypes);
        if (m_catalogue)
            m_catalogue->setSubtypeList(*m_subtypes);
    }
}

void CatalogueCommands::bind(int tag)
{
    typesEditor().showView(tag);
    if (tag == TfrmEdType::TypesView)
        typeEditor().bind(m_dm.ADODataSet1, QStringLiteral("Type"));
    else
        typeEditor().bind(m_dm.ADODataSet2, QStringLiteral("subType"));
}

void CatalogueCommands::bindSubtypes()
{
    // The editor opens only through openTypesEditor, which binds it to its list first.
    if (m_typesEditor)
        bind(TfrmEdType::SubtypesView);
}

void CatalogueCommands::editRate(bool adding)
{
    DataSet &rates = *m_dm.adsMain;
    if (!adding && (!rates.isActive() || rates.isEmpty()))
        return; // nothing to change: the command is disabled then
    try {
        if (adding)
            rates.insert();
        else
            rates.edit();
    } catch (const VeldoraError &error) {
        const QtPrompts::ScopedParent owner(&catalogue());
        prompts().error(error.message());
        return;
    }
    TfrmADDRECGSP &editor = recordEditor();
    editor.load();
    // The editor writes the row on its "ОК"; anything else drops the change.
    if (editor.exec() != TfrmADDRECGSP::ResultOk)
        rates.cancel();
}

void CatalogueCommands::dxBarButton19Click()
{
    editRate(true);
}

void CatalogueCommands::dxBarButton21Click()
{
    editRate(false);
}

void CatalogueCommands::dxBarButton22Click()
{
    DataSet &rates = *m_dm.adsMain;
    if (!rates.isActive() || rates.isEmpty())
        return;
    const QtPrompts::ScopedParent owner(&catalogue());
    const Prompts::Button answer =
        prompts().message({QStringLiteral("Удаление записи"), QStringLiteral("Вы желаете удалить запись?"),
            Prompts::Ok | Prompts::Cancel, Prompts::Icon::Question, Prompts::Ok});
    if (answer != Prompts::Ok)
        return;
    try {
        rates.deleteRow();
    } catch (const VeldoraError &error) {
        prompts().error(error.message());
    }
}

void CatalogueCommands::openTypesEditor(int tag)
{
    bind(tag);
    typesEditor().exec();
    preloadlist(tag == TfrmEdType::TypesView ? 0 : 1);
}

void CatalogueCommands::cxComboBox2PropertiesButtonClick()
{
    openTypesEditor(TfrmEdType::TypesView);
}

void CatalogueCommands::cxComboBox3PropertiesButtonClick()
{
    openTypesEditor(TfrmEdType::SubtypesView);
}
