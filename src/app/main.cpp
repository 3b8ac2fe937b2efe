#include "FeatureWindows.h"
#include "Shell.h"
#ifdef QUILON_HAVE_SETTINGS
#include "BrowserView.h"
#endif

int main(int argc, char *argv[])
{
#ifdef QUILON_HAVE_SETTINGS
    // Before the application object: the embedded browser's process settings.
    EmbeddedBrowser::prepareProcess();
#endif
    return Shell::run(argc, argv, featureHooks());
}
