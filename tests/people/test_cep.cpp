/*
 * Tests the CEP lookup in layers. CepResponse::decode turns a percent-encoded body into text,
 * CepResponse::lines splits that text, and CepResponse::value picks a field by name; each step is
 * checked alone and then chained on a real reply. CepService is checked for how it builds its
 * request URL and time-out from QSettings, and for the Portuguese message it gives for each
 * QNetworkReply error. It is then run end to end against CepTestServer, both for a refused or
 * silent server and for a successful lookup. Each *_data function feeds rows to the slot of the
 * same name.
 */
#include "CepService.h"
#include "CepTestServer.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class TestCep : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decode_data();
    void decode();
    void lines_data();
    void lines();
    void requestFromSettings_data();
    void requestFromSettings();
    void errorTexts_data();
    void errorTexts();
    void failedLookups_data();
    void failedLookups();
    void lookup();
};

void TestCep::decode_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("decoded");
    QTest::newRow("plus is a space")
        << QByteArray("Setor+Central") << QStringLiteral("Setor Central");
    // %E2 and %E3 are read as single Latin-1 bytes, so the result holds â and ã rather than a
    // broken UTF-8 sequence.
    QTest::newRow("latin-1 codes")
        << QByteArray("Goi%E2nia+%2F+S%E3o") << QStringLiteral("Goiânia / São");
    QTest::newRow("lower-case hex") << QByteArray("a%2fb") << QStringLiteral("a/b");
    QTest::newRow("encoded ampersand") << QByteArray("x=A%26B") << QStringLiteral("x=A&B");
    // A %00 code becomes a zero byte that decode removes, so "a%00b" comes out as "ab".
    QTest::newRow("code zero dropped") << QByteArray("a%00b") << QStringLiteral("ab");
    // Malformed pairs as QByteArray::fromPercentEncoding reads them: it does not check the
    // digits, and leaves a pair cut short by the end as it stands.
    QTest::newRow("bad pair read as it comes") << QByteArray("a%zzb") << QStringLiteral("aúb");
    // A '%' with only one hex digit before the end stays as the literal three characters.
    QTest::newRow("cut pair at end kept") << QByteArray("ab%4") << QStringLiteral("ab%4");
    QTest::newRow("plain text kept") << QByteArray("uf=GO") << QStringLiteral("uf=GO");
}

void TestCep::decode()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, decoded);
    QCOMPARE(CepResponse::decode(body), decoded);
}

void TestCep::lines_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    // The body begins with '&' and ends with CRLF, so lines must cope with an empty first part and
    // a line break after the last value.
    const QByteArray goiania = "&resultado=1&uf=GO&cidade=Goi%E2nia&bairro=Setor+Central"
                               "&tipo_logradouro=Avenida&logradouro=Goi%E1s\r\n";
    // Names match without regard to case, so "CIDADE" finds "cidade".
    QTest::newRow("name in other case") << goiania << "CIDADE" << QStringLiteral("Goiânia");
    QTest::newRow("last value without line break")
        << goiania << "LOGRADOURO" << QStringLiteral("Goiás");
    // An absent name yields an empty value.
    QTest::newRow("missing name") << goiania << "BAIRRO2" << QString();
    // Splitting happens after decoding, so %26 is already a real '&' and cuts the value:
    // "logradouro" gets only "A".
    QTest::newRow("encoded ampersand splits")
        << QByteArray("&logradouro=A%26B=C&uf=SP") << "logradouro" << QStringLiteral("A");
    // The rest of the cut value, "B=C", then reads as a name/value pair of its own.
    QTest::newRow("split part is a line of its own")
        << QByteArray("&logradouro=A%26B=C&uf=SP") << "B" << QStringLiteral("C");
    // With names that differ only in case, the first occurrence wins.
    QTest::newRow("first of repeated names")
        << QByteArray("uf=GO&UF=SP") << "uf" << QStringLiteral("GO");
    // Only the first '=' separates the name from the value, and later ones stay in the value.
    QTest::newRow("value holding '='") << QByteArray("x=a=b") << "x" << QStringLiteral("a=b");
}

void TestCep::lines()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, name);
    QFETCH(QString, value);
    const QStringList l = CepResponse::lines(CepResponse::decode(body));
    QCOMPARE(CepResponse::value(l, name), value);
}

void TestCep::requestFromSettings_data()
{
    QTest::addColumn<QVariant>("host");
    QTest::addColumn<QVariant>("timeout");
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("milliseconds");
    // With neither key set, the URL uses defaultHost() over http and the time-out is 8000 ms.
    QTest::newRow("defaults") << QVariant() << QVariant()
                              << "http://" + CepService::defaultHost() +
                                     "/web_cep.php?cep=74000-000&formato=query_string"
                              << 8000;
    QTest::newRow("host and port")
        << QVariant("127.0.0.1:8080") << QVariant("2")
        << "http://127.0.0.1:8080/web_cep.php?cep=74000-000&formato=query_string" << 2000;
    // A value with a scheme and a path is the base, and web_cep.php is added after its trailing
    // slash. "0.5" seconds gives 500 ms.
    QTest::newRow("full base address")
        << QVariant("https://cep.example/api/") << QVariant("0.5")
        << "https://cep.example/api/web_cep.php?cep=74000-000&formato=query_string" << 500;
    // A time-out that is not a number leaves the 8000 ms default, while the host is still applied.
    QTest::newRow("bad time-out falls back")
        << QVariant("cep.example") << QVariant("nunca")
        << "http://cep.example/web_cep.php?cep=74000-000&formato=query_string" << 8000;
}

void TestCep::requestFromSettings()
{
    QFETCH(QVariant, host);
    QFETCH(QVariant, timeout);
    QFETCH(QString, url);
    QFETCH(int, milliseconds);
    // A temporary INI file keeps real user settings out of the test. Keys are written only when
    // the row gives them, so the defaults row sees them absent.
    QTemporaryDir dir;
    QSettings settings(dir.filePath("s.ini"), QSettings::IniFormat);
    if (host.isValid())
        settings.setValue("web/cepHost", host);
    if (timeout.isValid())
        settings.setValue("web/cepTimeout", timeout);
    CepService service;
    service.configure(&settings);
    // The URL is compared fully encoded, so the expected string is exactly what is requested, with
    // cep and formato=query_string as query items.
    QCOMPARE(service.requestUrl(QStringLiteral("74000-000")).toString(QUrl::FullyEncoded), url);
    QCOMPARE(service.timeout(), milliseconds);
}

void TestCep::errorTexts_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<QString>("text");
    using E = QNetworkReply::NetworkError;
    QTest::newRow("connection refused")
        << int(E::ConnectionRefusedError) << 8000
        << "O serviço de CEP recusou a conexão (cep.example).";
    QTest::newRow("host not found")
        << int(E::HostNotFoundError) << 8000
        << "O endereço do serviço de CEP não foi encontrado (cep.example). Verifique a conexão "
           "com a internet.";
    // The time-out is shown in seconds: 8000 ms reads "8 segundos".
    QTest::newRow("time-out") << int(E::TimeoutError) << 8000
                              << "O serviço de CEP não respondeu em 8 segundos (cep.example).";
    // OperationCanceledError is worded as a time-out as well, and 2500 ms shows as "2,5" with a
    // decimal comma.
    QTest::newRow("transfer time-out, which Qt reports as a cancel")
        << int(E::OperationCanceledError) << 2500
        << "O serviço de CEP não respondeu em 2,5 segundos (cep.example).";
    QTest::newRow("network unreachable")
        << int(E::UnknownNetworkError) << 8000
        << "A rede não alcança o serviço de CEP (cep.example): verifique a conexão com a rede e "
           "com a internet.";
    QTest::newRow("connection closed")
        << int(E::RemoteHostClosedError) << 8000
        << "O serviço de CEP fechou a conexão antes de responder (cep.example).";
    // ContentNotFoundError points the user at the web/cepHost setting.
    QTest::newRow("not there")
        << int(E::ContentNotFoundError) << 8000
        << "O serviço de CEP não foi encontrado nesse endereço (cep.example). Verifique a "
           "configuração web/cepHost.";
    QTest::newRow("service down") << int(E::ServiceUnavailableError) << 8000
                                  << "O serviço de CEP está fora do ar no momento (cep.example).";
    // An error without its own text reports its numeric code, which is 299 for
    // UnknownContentError.
    QTest::newRow("any other") << int(E::UnknownContentError) << 8000
                               << "Não foi possível consultar o serviço de CEP (cep.example): "
                                  "erro de rede 299.";
}

void TestCep::errorTexts()
{
    QFETCH(int, error);
    QFETCH(int, timeout);
    QFETCH(QString, text);
    QCOMPARE(CepService::errorText(QNetworkReply::NetworkError(error), "cep.example", timeout),
             text);
}

void TestCep::failedLookups_data()
{
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<QString>("text");
    // A refused connection never reaches the server. A server that accepts but never answers gets
    // one request, and its 300 ms time-out reads "0,3 segundos".
    QTest::newRow("nobody listening") << true << "O serviço de CEP recusou a conexão (127.0.0.1).";
    QTest::newRow("no answer")
        << false << "O serviço de CEP não respondeu em 0,3 segundos (127.0.0.1).";
}

void TestCep::failedLookups()
{
    QFETCH(bool, refuse);
    QFETCH(QString, text);
    CepTestServer server;
    // A silent server takes the request but never replies, which produces the time-out case.
    server.setSilent(true);
    QVERIFY(server.listening());
    CepService service;
    service.setBaseAddress(refuse ? CepTestServer::refusingHost() : server.host());
    service.setTimeout(300);
    // get returns only once the outcome is known. It gives ok, the error text and the raw body in
    // one Reply.
    const CepService::Reply reply = service.get(QStringLiteral("74000-000"));
    QVERIFY(!reply.ok);
    QCOMPARE(reply.error, text);
    // The request count tells the two failures apart: 0 when refused, 1 when the request was sent
    // but never answered.
    QCOMPARE(server.requests().size(), refuse ? 0 : 1);
}

void TestCep::lookup()
{
    CepTestServer server;
    server.answer(QStringLiteral("74000-000"), "&uf=GO&cidade=Goi%E2nia");
    CepService service;
    service.setBaseAddress(server.host());
    const CepService::Reply reply = service.get(QStringLiteral("74000-000"));
    QVERIFY2(reply.ok, qPrintable(reply.error));
    // The body comes back still percent-encoded, and decoding is left to CepResponse.
    QCOMPARE(reply.body, QByteArray("&uf=GO&cidade=Goi%E2nia"));
    QCOMPARE(CepResponse::value(CepResponse::lines(CepResponse::decode(reply.body)), "cidade"),
             QStringLiteral("Goiânia"));
}

QTEST_GUILESS_MAIN(TestCep)
#include "test_cep.moc"
