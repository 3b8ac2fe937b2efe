/*
 * Rebuilds a QChart from the cash flow's per-day figures. It first clears the old series and axes.
 * When the period is short enough, it adds bars of money in and out per day, a line for the
 * running balance, a category axis of dd/MM labels and a value axis spanning every value shown.
 * Money becomes double only here, for drawing.
 */
#include "FluxoGrafico.h"

#include "Formats.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>

namespace FluxoGrafico
{

void preenche(QChart &chart, const QList<FluxoStore::Dia> &dias, const QDate &de, const QDate &ate,
              const Money &entradas, const Money &saidas)
{
    chart.removeAllSeries();
    const QList<QAbstractAxis *> eixos = chart.axes();
    for (QAbstractAxis *eixo : eixos) {
        // removeAxis hands the axis back to the caller, so it is deleted here.
        chart.removeAxis(eixo);
        delete eixo;
    }
    chart.setLocalizeNumbers(true);
    chart.setLocale(Formats::brazil());
    const QString periodo = QStringLiteral("De %1 a %2").arg(Formats::date(de), Formats::date(ate));
    // The day count includes both ends; a leap year's first to last day is 366 days and still
    // draws.
    if (de.daysTo(ate) + 1 > kMaxDias) {
        chart.setTitle(periodo + QStringLiteral(": escolha um período de até %1 dias para ver o "
                                                "gráfico diário.")
                                     .arg(kMaxDias));
        return;
    }
    chart.setTitle(periodo);

    auto *barras = new QBarSeries;
    barras->setObjectName(QStringLiteral("barras"));
    // The legend names carry the period totals passed in, not sums of the days.
    auto *entrou = new QBarSet(QStringLiteral("Entradas: ") + Formats::number(entradas));
    entrou->setObjectName(QStringLiteral("entradas"));
    entrou->setColor(QColor(0x2e, 0x7d, 0x32));
    auto *saiu = new QBarSet(QStringLiteral("Saídas: ") + Formats::number(saidas));
    saiu->setObjectName(QStringLiteral("saidas"));
    saiu->setColor(QColor(0xc6, 0x28, 0x28));
    auto *saldo = new QLineSeries;
    saldo->setObjectName(QStringLiteral("saldo"));
    saldo->setName(QStringLiteral("Saldo: ") + Formats::number(entradas - saidas));
    saldo->setColor(QColor(0x15, 0x65, 0xc0));

    QStringList dataDias;
    // Both bounds start at zero, so the axis always includes zero.
    double menor = 0, maior = 0;
    for (int i = 0; i < dias.size(); ++i) {
        const FluxoStore::Dia &d = dias[i];
        entrou->append(d.entradas.toDouble());
        saiu->append(d.saidas.toDouble());
        // The line's x is the day index, which lines it up with the bar categories.
        saldo->append(i, d.saldo.toDouble());
        dataDias << d.data.toString(QStringLiteral("dd/MM"));
        for (double v : {d.entradas.toDouble(), d.saidas.toDouble(), d.saldo.toDouble()}) {
            menor = std::min(menor, v);
            maior = std::max(maior, v);
        }
    }
    barras->append(entrou);
    barras->append(saiu);
    chart.addSeries(barras);
    chart.addSeries(saldo);

    auto *eixoDias = new QBarCategoryAxis;
    eixoDias->append(dataDias);
    // Beyond 31 days the labels turn vertical.
    eixoDias->setLabelsAngle(dias.size() > 31 ? -90 : 0);
    chart.addAxis(eixoDias, Qt::AlignBottom);
    barras->attachAxis(eixoDias);
    saldo->attachAxis(eixoDias);

    auto *eixoValor = new QValueAxis;
    eixoValor->setLabelFormat(QStringLiteral("%.2f"));
    // When every value is zero, the range becomes 0 to 1 instead of an empty range.
    eixoValor->setRange(menor, maior > menor ? maior : menor + 1);
    eixoValor->applyNiceNumbers();
    chart.addAxis(eixoValor, Qt::AlignLeft);
    barras->attachAxis(eixoValor);
    saldo->attachAxis(eixoValor);
    chart.legend()->setVisible(true);
    chart.legend()->setAlignment(Qt::AlignBottom);
}

} // namespace FluxoGrafico
