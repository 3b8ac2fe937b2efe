/*
 * Hands the process-wide date format to the Brazilian locale setup.
 */
#include "DateFormat.h"

#include "Formats.h"

void installDateFormat()
{
    Formats::installBrazilianLocale();
}
