#include "DateFormat.h"

#include <QLocale>

void installDateFormat()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}
