#pragma once

#include "calc/GSPRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class PluginGate;
class PluginHost;
class QLibrary;
struct iGSPCalc_Plugin;

// A library of the plug-in folder that the program did not take, and why.
struct TRejectedModule {
    QString ModuleName;
    QString Reason;
    // Told before for the same file content: the window does not say it again.
    bool Repeated = false;
};

// Finds the calculator plug-ins in a folder, groups them by country and rules version, makes
// one of them the current calculator and forwards calculation requests to it. With a gate, each
// plug-in it takes runs in a plug-in host of its own for the session (PluginHost), so that a
// plug-in that crashes, exits or hangs at any call costs that plug-in only; without one (the
// tests' own plug-ins) libraries are loaded into this process with QLibrary and stay loaded
// until the process ends.
class TGSPManager
{
public:
    // The options of a newly activated plug-in.
    using TGSPNotifyPropertiesChange = std::function<void(TGSPManager *Sender, const GSPParamOption &GSPOptions)>;
    // The translation handed to the plug-ins: `trans` receives the translation of `Value`.
    using TGSPNotifyGetTranslate = std::function<void(QString &trans, const QString &Value, bool inUpCase)>;

    static inline const QString DefaultVersionMask = QStringLiteral("DateActBegin - DateActEnd (VersionInfo)");

    TGSPManager();
    ~TGSPManager();
    TGSPManager(const TGSPManager &) = delete;
    TGSPManager &operator=(const TGSPManager &) = delete;

    int ModulesCount() const { return static_cast<int>(FModuleList.size()); }
    QString ModulesFindPath() const { return FModulesFindPath; }
    void setModulesFindPath(const QString &path) { FModulesFindPath = path; }
    QString Country() const { return FCurrentCountry; }
    // Selects a country known to the country list (letter case ignored, the given text kept)
    // and rebuilds the version list; an unknown country changes nothing.
    void setCountry(const QString &value);
    QString VersionMask() const { return FVersionMask; }
    void setVersionMask(const QString &mask) { FVersionMask = mask; }
    const GSPParamOption &GSPProperties() const { return FGSPProperties; }
    bool EnableRefresh() const { return FEnableRefresh; }
    void setEnableRefresh(bool enable) { FEnableRefresh = enable; }
    const TGSPNotifyPropertiesChange &OnGSPPropertiesChange() const { return FOnGSPPropertiesChange; }
    void setOnGSPPropertiesChange(TGSPNotifyPropertiesChange handler);
    const TGSPNotifyGetTranslate &OnGetTranslate() const { return FOnGetTranslate; }
    void setOnGetTranslate(TGSPNotifyGetTranslate handler);

    // Plug-ins are tried by `gate` and then run in hosts of their own; without a gate they
    // are loaded into this process straight away (the tests' own plug-ins).
    void setGate(std::shared_ptr<PluginGate> gate) { FGate = std::move(gate); }
    // Scans ModulesFindPath; returns ModulesCount.
    int FindModules();
    // The plug-ins the last scan refused, in scan order (libraries that are no plug-in at
    // all are skipped without a word, as before).
    const QList<TRejectedModule> &RejectedModules() const { return FRejected; }
    // "Модуль расчета «PATH» не подключен: REASON"
    static QString RejectionMessage(const TRejectedModule &module);
    // Append to `list` without clearing it; return the number appended.
    int GetCountryList(QStringList &list) const;
    int GetVersionsList(QStringList &list) const;
    bool SetCountryByIndex(int Index);
    bool SetVersionByIndex(int index);
    // The current calculator's answer; Value 0 and no text without one. Throws VeldoraError
    // naming the plug-in and the call when its host fails at this call; after that, the answer
    // is Value 0 with that message as its text.
    GSPResult Calculate(const GSPCalculationData &Data);

    // The accepted libraries, in scan order.
    const QStringList &ModuleList() const { return FModuleList; }
    const QList<TModuleItem> &ListOfInfo() const { return FListOfInfo; }
    // The version entry of a plug-in by `mask`: "DateActBegin", then "VersionInfo", then
    // "DateActEnd" replaced (letter case counts), 9999 reading "Не ограничено".
    static QString VersionEntry(const QString &mask, const GSPPlugInfo &info);
    // Whether a calculator is current.
    bool HasCalculator() const { return FCurrentIntf != nullptr || FCurrentHost != nullptr; }

private:
    void FillCountryList();
    void FillVersionsList();
    int ModuleIndexOfVersion(int n) const;
    void LoadCurrentModule();
    void LoadCurrentHost();
    std::unique_ptr<PluginHost> makeHost(const QString &path);
    // Waits for `host` and reads its plug-in's information; false (with the module rejected or
    // skipped) when it does not serve.
    bool hostModule(const QString &path, std::unique_ptr<PluginHost> host, TModuleItem &item);

    QString FModulesFindPath;
    QStringList FModuleList;
    QStringList FCountryList;
    QStringList FVersionList;
    QList<TModuleItem> FListOfInfo;
    QList<TRejectedModule> FRejected;
    std::shared_ptr<PluginGate> FGate;
    QString FCurrentCountry;
    int FGlobalIndex = -1;
    QString FVersionMask = DefaultVersionMask;
    bool FEnableRefresh = false;
    GSPParamOption FGSPProperties;
    std::unique_ptr<QLibrary> FCurrentDLL;
    iGSPCalc_Plugin *FCurrentIntf = nullptr;
    // The hosts of FListOfInfo's plug-ins, in its order, when they run in hosts.
    std::vector<std::unique_ptr<PluginHost>> FHosts;
    PluginHost *FCurrentHost = nullptr;
    TGSPNotifyPropertiesChange FOnGSPPropertiesChange;
    TGSPNotifyGetTranslate FOnGetTranslate;
};
