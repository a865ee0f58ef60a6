#include "catalogue/CatalogueCommands.h"

#include "catalogue/ADDREC.h"
#include "catalogue/ADDRECGSP.h"
#include "catalogue/EdType.h"
#include "catalogue/uGSP_BD_frm.h"
#include "data/DMUNIT.h"
#include "platform/Prompts.h"
#include "platform/QtPrompts.h"
#include "platform/VeldoraError.h"

CatalogueCommands::CatalogueCommands(
    TDM &dm, TGSP_BD_frm &catalogue, TfrmADDRECGSP &recordEditor, TfrmEdType &typesEditor, TfrmADDrec &typeEditor)
    : m_dm(dm),
      m_catalogue(catalogue),
      m_recordEditor(recordEditor),
      m_typesEditor(typesEditor),
      m_typeEditor(typeEditor)
{
    m_catalogue.setDataModule(&dm);
    m_recordEditor.setDataSet(dm.adsMain);
    m_typesEditor.setDataSets(dm.ADODataSet1, dm.ADODataSet2);
    m_typesEditor.setRecordEditor(&typeEditor);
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
        const QStringList types = names(*m_dm.ADODataSet1, QStringLiteral("Type"));
        m_recordEditor.setTypeChoices(types);
        m_catalogue.setTypeList(types);
    } else if (v == 1) {
        const QStringList subtypes = names(*m_dm.ADODataSet2, QStringLiteral("SubType"));
        m_recordEditor.setSubtypeChoices(subtypes);
        m_catalogue.setSubtypeList(subtypes);
    }
}

void CatalogueCommands::bind(int tag)
{
    m_typesEditor.showView(tag);
    if (tag == TfrmEdType::TypesView)
        m_typeEditor.bind(m_dm.ADODataSet1, QStringLiteral("Type"));
    else
        m_typeEditor.bind(m_dm.ADODataSet2, QStringLiteral("subType"));
}

void CatalogueCommands::bindSubtypes()
{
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
        const QtPrompts::ScopedParent owner(&m_catalogue);
        prompts().error(error.message());
        return;
    }
    m_recordEditor.load();
    // The editor writes the row on its "ОК"; anything else drops the change.
    if (m_recordEditor.exec() != TfrmADDRECGSP::ResultOk)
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
    const QtPrompts::ScopedParent owner(&m_catalogue);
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
    m_typesEditor.exec();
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
