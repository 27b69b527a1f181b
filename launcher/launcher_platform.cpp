/*
 * Binds each service of LauncherPlatform to the platform function of the same role. CVeskinApp
 * takes this value by default and reaches these services through it alone.
 */
#include "launcher/launcher_platform.h"

#include "platform/debugger.h"
#include "platform/program_path.h"
#include "platform/sleep.h"
#include "runtime/admin_check.h"

LauncherPlatform systemLauncherPlatform() {
    LauncherPlatform services;
    // The administrator gate is the runtime's own check, not a platform call.
    services.adminGatePasses = AdministratorGatePasses;
    services.createMutex = platform::createNamedMutex;
    services.sleep = platform::sleepMilliseconds;
    services.programFolder = platform::programFolder;
    services.isDebuggerPresent = platform::isDebuggerPresent;
    services.shellExecute = platform::shellExecute;
    return services;
}
