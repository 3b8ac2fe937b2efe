#include "FeatureWindows.h"

#include "AppContext.h"
#include "ShellActions.h"
#include "WindowRegistry.h"

ShellHooks featureHooks()
{
    ShellHooks hooks;
    hooks.registerWindows = [](WindowRegistry &registry) {
        Q_UNUSED(registry);
    };
    return hooks;
}
