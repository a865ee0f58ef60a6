#pragma once

#include "calc/PluginGate.h"
#include "calc/uGSPEnginee.h"

#include <QTextStream>

#include <memory>

// The plug-ins of `folder` as the program takes them (through the gate), each one refused
// named with its reason on `err`; the number of those taken.
inline int findCliModules(TGSPManager &manager, const QString &folder, QTextStream &err)
{
    manager.setModulesFindPath(folder);
    manager.setGate(std::make_shared<PluginGate>(PluginGate::defaultHelperPath(), QString()));
    const int usable = manager.FindModules();
    for (const TRejectedModule &rejected : manager.RejectedModules())
        err << TGSPManager::RejectionMessage(rejected) << '\n';
    return usable;
}
