#pragma once

// Day/month/year with "/" for the whole process, whatever the machine's own settings.
void installDateFormat();
