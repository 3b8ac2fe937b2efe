#pragma once

#include "Money.h"

#include <QDate>
#include <QString>
#include <QStringView>

class Dialogs;
class QWidget;

// The amount of a receipt or note written out in Brazilian Portuguese, in reais and
// centavos ("Um Mil, e Um Reais, e Cinco Centavos."). Exact: the amount is never a binary
// floating-point number on its way from the typed text to the words.
namespace Extens
{

// The largest amount written out: R$ 999.999,99 (there are no words for millions).
inline constexpr qint64 MaiorValor = 999999 * Money::Scale + 99 * Money::Scale / 100;

// The words for three digits (hundreds, tens, units): "555" gives "Quinhentos e Cinqüenta
// e Cinco"; empty for "000" and for anything that is not exactly three digits.
QString ExtensoCentena(QStringView digitos);

// The amount in words, rounded to whole centavos half away from zero. Empty for an amount
// that is (or rounds to) zero, and for one below zero or above 999.999,99; `foraDoIntervalo`
// tells the last case apart.
QString Extenso(Money valor, bool *foraDoIntervalo = nullptr);

// As above, showing the range message in a box when the amount is out of range.
QString Extenso(Money valor, Dialogs &dialogs, QWidget *parent = nullptr);

// The text of that box.
QString mensagemForaDoIntervalo();

// The date of issue of a receipt or note: "05 de março de 2026". The month is always
// written in Portuguese, whatever the machine's language.
QString dataDeEmissao(const QDate &data);

} // namespace Extens
