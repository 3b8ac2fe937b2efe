#pragma once

#include "Shell.h"

// The windows of the feature folders this executable was built with, and the command-line
// backup when the backup folder is there.
ShellHooks featureHooks();
