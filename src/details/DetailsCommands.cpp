#include "details/DetailsCommands.h"

#include "details/DetailsFiles.h"
#include "details/DetailsSession.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"

namespace {
const QString GspExtension = QStringLiteral(".gsp");
const QString ReqExtension = QStringLiteral(".req");

// The extension of a path's file name: from its last "." on, empty without one.
QString extensionOf(const QString &path)
{
    const qsizetype slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > slash ? path.mid(dot) : QString();
}

QString proposal(const QString &curFile, const DetailsValue &name, const QString &extension)
{
    if (!curFile.isEmpty())
        return curFile;
    if (name.isNoValue())
        return {};
    return name.toText() + extension;
}
} // namespace

DetailsCommands::DetailsCommands(DetailsSession &session, DetailsFiles &files, Callbacks callbacks)
    : m_session(session), m_files(files), m_callbacks(std::move(callbacks))
{
}

QStringList DetailsCommands::openFilters()
{
    return {
        QStringLiteral("Реквизит для оплаты (*.gsp)"),
        QStringLiteral("Реквизит платильщика (*.req)"),
        QStringLiteral("Все реквизиты (*.req;*.gsp)"),
    };
}

QString DetailsCommands::withExtension(const QString &path, const QString &extension)
{
    return extensionOf(path) == extension ? path : path + extension;
}

QString DetailsCommands::recipientProposal() const
{
    return proposal(m_session.CurFileGSP, m_session.recipient.name_court, GspExtension);
}

QString DetailsCommands::payerProposal() const
{
    return proposal(m_session.CurFilePLT, m_session.payer.name_court, ReqExtension);
}

void DetailsCommands::takeRecipient(const RecipientDetails &recipient)
{
    m_session.recipient = recipient;
    refill();
}

void DetailsCommands::refill()
{
    if (m_callbacks.refill)
        m_callbacks.refill();
}

bool DetailsCommands::dxBarButton1Click(OpenFrom from)
{
    Prompts::FileRequest request;
    request.filters = openFilters();
    switch (from) {
    case OpenFrom::Recipient:
        request.filterIndex = 0;
        break;
    case OpenFrom::Payer:
        request.filterIndex = 1;
        break;
    case OpenFrom::Open:
        request.filterIndex = 2;
        break;
    }
    const Prompts::FileAnswer answer = prompts().openFile(request);
    bool read = false;
    if (answer.accepted && !answer.path.isEmpty()) {
        if (m_callbacks.SETCURFILE)
            m_callbacks.SETCURFILE(answer.path);
        bool recipient = false;
        switch (answer.filterIndex) {
        case 0:
            recipient = true;
            break;
        case 1:
            recipient = false;
            break;
        default:
            recipient = extensionOf(answer.path).compare(GspExtension, Qt::CaseInsensitive) == 0;
            break;
        }
        read = recipient ? m_files.RDATEiniGSP(answer.path) : m_files.RDATEiniPLT(answer.path);
    }
    refill();
    return read;
}

bool DetailsCommands::save(const QString &extension, const QString &proposedName, QString &curFile,
    bool (DetailsFiles::*writer)(const QString &))
{
    Prompts::FileRequest request;
    request.title = QStringLiteral("Сохранение файла реквизитов");
    request.filters = {QStringLiteral("Файл с данными реквизитов (*%1)").arg(extension)};
    request.filterIndex = 0;
    request.proposedName = proposedName;
    const Prompts::FileAnswer answer = prompts().saveFile(request);
    if (!answer.accepted || answer.path.isEmpty())
        return false;
    const QString path = withExtension(answer.path, extension);
    (m_files.*writer)(path);
    curFile = path;
    refill();
    return true;
}

bool DetailsCommands::dxBarButton28Click()
{
    return save(GspExtension, recipientProposal(), m_session.CurFileGSP, &DetailsFiles::WDATEiniGSP);
}

bool DetailsCommands::dxBarButton29Click()
{
    return save(ReqExtension, payerProposal(), m_session.CurFilePLT, &DetailsFiles::WDATEiniPLT);
}

void DetailsCommands::dxBarButton24Click()
{
    m_session.recipient = RecipientDetails::cleared(Clock::instance().today());
    refill();
}

void DetailsCommands::dxBarButton25Click()
{
    m_session.payer = PayerDetails::cleared(Clock::instance().today());
    refill();
}
