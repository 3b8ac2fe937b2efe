#pragma once

#include <QString>
#include <QUrl>

class QSettings;

// The addresses of the map search and of the parcel tracking. Only the query values come from
// what the operator typed; they are percent-encoded whole, so no typed text changes the host,
// the path or the keys.
namespace EnderecosWeb
{

// Settings with the host of each service: a host, "host:port" or "scheme://host[:port]".
inline constexpr char kChaveMapas[] = "web/mapsHost";
inline constexpr char kChaveRastreamento[] = "web/trackingHost";

QString mapasPadrao();        // https://maps.google.com
QString rastreamentoPadrao(); // https://websro.correios.com.br

// Scheme, host and port of a host setting; anything after them is dropped. A text that gives
// no http or https host yields the default.
QUrl base(const QString &texto, const QString &padrao);
// The host settings, or their defaults when missing (or no settings at all).
QUrl baseDosMapas(const QSettings *settings);
QUrl baseDoRastreamento(const QSettings *settings);

// "/maps?f=q&source=s_q&hl=pt-BR&geocode=&q=<texto>" on the map host.
QUrl mapa(const QUrl &base, const QString &texto);
// "/sro_bin/txect01$.QueryList?P_LINGUA=001&P_TIPO=001&P_COD_UNI=<codigo>" on the tracking host.
QUrl rastreamento(const QUrl &base, const QString &codigo);

// The map search text: the city, " - ", the state, one blank and the street, as typed.
QString textoDaBusca(const QString &cidade, const QString &estado, const QString &rua);

} // namespace EnderecosWeb
