#include "calc/uGSPEnginee.h"

#include "calc/GSPBoundary.h"
#include "calc/PluginGate.h"
#include "calc/PluginHost.h"
#include "calc/uFileFunctions.h"
#include "platform/Prompts.h"
#include "platform/VeldoraError.h"

#include "sdk/GSPCalcSDK.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <cstring>

namespace {

const char QueryProcName[] = "GSPQueryProc";

// The calculator object that GSPQueryProc of `library` yields, or null. The library stays
// loaded whatever happens: the program never unloads a plug-in.
TGSPQueryProc resolveQueryProc(QLibrary &library)
{
    return reinterpret_cast<TGSPQueryProc>(library.resolve(QueryProcName));
}

iGSPCalc_Plugin *queryObject(TGSPQueryProc proc)
{
    iGSPCalc_Plugin *object = nullptr;
    proc(&object);
    // An object without its table of operations is no object at all.
    if (object != nullptr && object->lpVtbl == nullptr)
        return nullptr;
    return object;
}

void release(iGSPCalc_Plugin *object)
{
    if (object != nullptr && object->lpVtbl->Release != nullptr)
        object->lpVtbl->Release(object);
}

GSPPlugInfo plugInfoOf(iGSPCalc_Plugin *object)
{
    TGSPPlugInfo record;
    std::memset(&record, 0, sizeof record);
    if (object->lpVtbl->GetPlugInfo != nullptr)
        object->lpVtbl->GetPlugInfo(object, &record);
    return GSPBoundary::takePlugInfo(record);
}

void showMessage(const QString &text)
{
    prompts().message({QString(), text, Prompts::Ok, Prompts::Icon::None, Prompts::Ok});
}

// The program's translation callback as the plug-ins see it; `data` is the manager.
void GSP_CALL translateThunk(void *data, TGSPString *trans, const TGSPString *value, GSPBoolean inUpCase) noexcept
{
    if (data == nullptr || trans == nullptr)
        return;
    QString text;
    try {
        if (value != nullptr)
            text = GSPBoundary::toQString(*value);
    } catch (...) {
        // A text that breaks the rules is not read at all; the plug-in gets nothing back.
        GSPStringFree(trans);
        return;
    }
    QString translated = text;
    try {
        const auto &handler = static_cast<TGSPManager *>(data)->OnGetTranslate();
        if (handler)
            handler(translated, text, inUpCase != 0);
        GSPStringFree(trans);
        *trans = GSPBoundary::makeString(translated);
    } catch (...) {
        // Nothing may unwind into the plug-in: it gets its own text back, or nothing.
        GSPStringFree(trans);
        *trans = GSPStringMake(reinterpret_cast<const GSPChar *>(text.utf16()), static_cast<GSPInteger>(text.size()));
    }
}

} // namespace

TGSPManager::TGSPManager() = default;

TGSPManager::~TGSPManager()
{
    release(FCurrentIntf);
    FCurrentIntf = nullptr;
    FCurrentHost = nullptr;
    FHosts.clear();
    // FCurrentDLL goes without being unloaded: QLibrary's destructor leaves the library be.
}

void TGSPManager::setOnGSPPropertiesChange(TGSPNotifyPropertiesChange handler)
{
    FOnGSPPropertiesChange = std::move(handler);
}

void TGSPManager::setOnGetTranslate(TGSPNotifyGetTranslate handler)
{
    FOnGetTranslate = std::move(handler);
}

int TGSPManager::FindModules()
{
    FModuleList.clear();
    FListOfInfo.clear();
    FCurrentHost = nullptr;
    FHosts.clear();
    const bool hosted = FGate && !FGate->hostProgram().isEmpty();
    // Absolute paths: a plug-in that changes the working folder must not hide those after it.
    FindFilesByMask(QDir(FModulesFindPath).absolutePath(), QStringLiteral("*.dll"), FModuleList, true, true);

    FRejected.clear();
    QStringList accepted;
    const QList<PluginProbeResult> verdicts = FGate ? FGate->checkAll(FModuleList) : QList<PluginProbeResult>();
    // The hosts of the plug-ins that passed start all at once; each is waited for in turn.
    std::vector<std::unique_ptr<PluginHost>> launched(size_t(FModuleList.size()));
    for (qsizetype i = 0; hosted && i < FModuleList.size(); ++i) {
        if (verdicts.at(i).outcome == PluginProbeResult::Outcome::Usable) {
            launched[size_t(i)] = makeHost(FModuleList.at(i));
            launched[size_t(i)]->launch();
        }
    }
    for (qsizetype i = 0; i < FModuleList.size(); ++i) {
        const QString &path = FModuleList.at(i);
        if (FGate) {
            const PluginProbeResult &verdict = verdicts.at(i);
            if (verdict.outcome == PluginProbeResult::Outcome::NotPlugin)
                continue;
            if (verdict.outcome == PluginProbeResult::Outcome::Rejected) {
                FRejected.append({path, verdict.reason, !FGate->firstTelling(path)});
                continue;
            }
        }
        if (hosted) {
            TModuleItem item;
            if (hostModule(path, std::move(launched[size_t(i)]), item)) {
                FListOfInfo.append(item);
                accepted.append(path);
            }
            continue;
        }
        QLibrary library(path);
        if (!library.load())
            continue;
        const TGSPQueryProc proc = resolveQueryProc(library);
        if (proc == nullptr)
            continue;
        iGSPCalc_Plugin *object = queryObject(proc);
        if (object == nullptr)
            continue;
        if (const QString missing = GSPBoundary::missingFunction(*object); !missing.isEmpty()) {
            FRejected.append({path, missing});
            continue;
        }
        TModuleItem item;
        item.ModuleName = path;
        try {
            item.Info = plugInfoOf(object);
        } catch (const VeldoraError &error) {
            FRejected.append({path, error.message()});
            release(object);
            continue;
        }
        FListOfInfo.append(item);
        accepted.append(path);
        release(object);
    }
    FModuleList = accepted;
    FillCountryList();
    return ModulesCount();
}

QString TGSPManager::RejectionMessage(const TRejectedModule &module)
{
    return QStringLiteral("Модуль расчета «%1» не подключен: %2")
        .arg(QDir::toNativeSeparators(module.ModuleName), module.Reason);
}

std::unique_ptr<PluginHost> TGSPManager::makeHost(const QString &path)
{
    return std::make_unique<PluginHost>(
        FGate->hostProgram(), path, FGate->hostTimeoutMs(), [this](const QString &value, bool inUpCase) {
            QString translated = value;
            if (FOnGetTranslate)
                FOnGetTranslate(translated, value, inUpCase);
            return translated;
        });
}

bool TGSPManager::hostModule(const QString &path, std::unique_ptr<PluginHost> host, TModuleItem &item)
{
    try {
        QString notPlugin;
        if (!host->start(&notPlugin))
            return false; // not a plug-in at all: skipped without a word, as before
        item.ModuleName = path;
        item.Info = host->plugInfo();
    } catch (const VeldoraError &) {
        FRejected.append({path, host->reason(), !FGate->firstTelling(path)});
        return false;
    }
    FHosts.push_back(std::move(host));
    return true;
}

void TGSPManager::FillCountryList()
{
    FCountryList.clear();
    for (const TModuleItem &item : std::as_const(FListOfInfo)) {
        if (!FCountryList.contains(item.Info.CountryInter, Qt::CaseInsensitive))
            FCountryList.append(item.Info.CountryInter);
    }
}

int TGSPManager::GetCountryList(QStringList &list) const
{
    list.append(FCountryList);
    return static_cast<int>(FCountryList.size());
}

int TGSPManager::GetVersionsList(QStringList &list) const
{
    list.append(FVersionList);
    return static_cast<int>(FVersionList.size());
}

void TGSPManager::setCountry(const QString &value)
{
    if (!FCountryList.contains(value, Qt::CaseInsensitive))
        return;
    FCurrentCountry = value;
    FillVersionsList();
}

QString TGSPManager::VersionEntry(const QString &mask, const GSPPlugInfo &info)
{
    // The order matters: a version name that itself holds "DateActEnd" has it replaced.
    QString entry = mask;
    entry.replace(QStringLiteral("DateActBegin"), QString::number(info.DateActBegin));
    entry.replace(QStringLiteral("VersionInfo"), info.VersionInfo);
    entry.replace(QStringLiteral("DateActEnd"),
        info.DateActEnd == GSP_DATE_ACT_UNLIMITED ? QStringLiteral("Не ограничено") : QString::number(info.DateActEnd));
    return entry;
}

void TGSPManager::FillVersionsList()
{
    FVersionList.clear();
    for (const TModuleItem &item : std::as_const(FListOfInfo)) {
        if (item.Info.CountryInter == FCurrentCountry)
            FVersionList.append(VersionEntry(FVersionMask, item.Info));
    }
}

int TGSPManager::ModuleIndexOfVersion(int n) const
{
    int counted = 0;
    for (int i = 0; i < FListOfInfo.size(); ++i) {
        if (FListOfInfo.at(i).Info.CountryInter != FCurrentCountry)
            continue;
        if (counted == n)
            return i;
        ++counted;
    }
    return -1;
}

bool TGSPManager::SetCountryByIndex(int Index)
{
    if (Index < 0 || Index >= FCountryList.size())
        return false;
    setCountry(FCountryList.at(Index));
    return true;
}

bool TGSPManager::SetVersionByIndex(int index)
{
    if (index < 0 || index >= FVersionList.size())
        return false;
    FGlobalIndex = ModuleIndexOfVersion(index);
    LoadCurrentModule();
    return true;
}

void TGSPManager::LoadCurrentHost()
{
    PluginHost *host = FHosts.at(size_t(FGlobalIndex)).get();
    if (host->failed())
        showMessage(host->failure()); // the calculator that was current stays
    else
        FCurrentHost = host;
    if (FCurrentHost == nullptr)
        return;
    try {
        FCurrentHost->setTranslate(bool(FOnGetTranslate));
        FGSPProperties = FCurrentHost->paramOption();
    } catch (const VeldoraError &error) {
        showMessage(error.message());
        return;
    }
    if (FOnGSPPropertiesChange)
        FOnGSPPropertiesChange(this, FGSPProperties);
}

void TGSPManager::LoadCurrentModule()
{
    if (FGlobalIndex < 0 || FGlobalIndex >= FListOfInfo.size())
        return;
    if (!FHosts.empty()) {
        LoadCurrentHost();
        return;
    }
    const QString module = QFileInfo(FListOfInfo.at(FGlobalIndex).ModuleName).fileName();
    FCurrentDLL = std::make_unique<QLibrary>(FListOfInfo.at(FGlobalIndex).ModuleName);
    if (!FCurrentDLL->load()) {
        showMessage(QStringLiteral("Не удалось загрузить модуль расчёта «%1».").arg(module));
    } else {
        const TGSPQueryProc proc = resolveQueryProc(*FCurrentDLL);
        iGSPCalc_Plugin *object = proc != nullptr ? queryObject(proc) : nullptr;
        if (object == nullptr) {
            // A library that yields no object now is treated like one without the export:
            // the calculator that was current stays.
            showMessage(QStringLiteral("Модуль расчёта «%1» не отдал расчёт госпошлины.").arg(module));
        } else {
            release(FCurrentIntf);
            FCurrentIntf = object;
        }
    }

    if (FCurrentIntf == nullptr)
        return;
    const ::TGSPNotifyGetTranslate callback{
        FOnGetTranslate ? &translateThunk : nullptr, FOnGetTranslate ? this : nullptr};
    if (FCurrentIntf->lpVtbl->SetTranslateProc != nullptr)
        FCurrentIntf->lpVtbl->SetTranslateProc(FCurrentIntf, &callback);
    TGSPParamOption record;
    std::memset(&record, 0, sizeof record);
    if (FCurrentIntf->lpVtbl->GetParamOption != nullptr)
        FCurrentIntf->lpVtbl->GetParamOption(FCurrentIntf, &record);
    FGSPProperties = GSPBoundary::takeParamOption(record);
    if (FOnGSPPropertiesChange)
        FOnGSPPropertiesChange(this, FGSPProperties);
}

GSPResult TGSPManager::Calculate(const GSPCalculationData &Data)
{
    if (FCurrentHost != nullptr) {
        if (FCurrentHost->failed())
            return {0, FCurrentHost->failure()};
        return FCurrentHost->calculate(Data);
    }
    if (FCurrentIntf == nullptr || FCurrentIntf->lpVtbl->CalculateGSP == nullptr)
        return {};
    TGSCalculationData request = GSPBoundary::makeCalculationData(Data);
    TGSPResult answer;
    std::memset(&answer, 0, sizeof answer);
    FCurrentIntf->lpVtbl->CalculateGSP(FCurrentIntf, &request, &answer);
    GSPCalculationDataFree(&request);
    return GSPBoundary::takeResult(answer);
}
