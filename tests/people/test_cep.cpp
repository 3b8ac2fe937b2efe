#include "CepService.h"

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
};

void TestCep::decode_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("decoded");
    QTest::newRow("plus is a space")
        << QByteArray("Setor+Central") << QStringLiteral("Setor Central");
    QTest::newRow("latin-1 codes")
        << QByteArray("Goi%E2nia+%2F+S%E3o") << QStringLiteral("Goiânia / São");
    QTest::newRow("lower-case hex") << QByteArray("a%2fb") << QStringLiteral("a/b");
    QTest::newRow("encoded ampersand") << QByteArray("x=A%26B") << QStringLiteral("x=A&B");
    QTest::newRow("code zero dropped") << QByteArray("a%00b") << QStringLiteral("ab");
    QTest::newRow("bad pair dropped") << QByteArray("a%zzb") << QStringLiteral("ab");
    QTest::newRow("cut pair at end dropped") << QByteArray("ab%4") << QStringLiteral("ab");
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
    const QByteArray goiania = "&resultado=1&uf=GO&cidade=Goi%E2nia&bairro=Setor+Central"
                               "&tipo_logradouro=Avenida&logradouro=Goi%E1s\r\n";
    QTest::newRow("name in other case") << goiania << "CIDADE" << QStringLiteral("Goiânia");
    QTest::newRow("last value without line break")
        << goiania << "LOGRADOURO" << QStringLiteral("Goiás");
    QTest::newRow("missing name") << goiania << "BAIRRO2" << QString();
    QTest::newRow("encoded ampersand splits")
        << QByteArray("&logradouro=A%26B=C&uf=SP") << "logradouro" << QStringLiteral("A");
    QTest::newRow("split part is a line of its own")
        << QByteArray("&logradouro=A%26B=C&uf=SP") << "B" << QStringLiteral("C");
    QTest::newRow("first of repeated names")
        << QByteArray("uf=GO&UF=SP") << "uf" << QStringLiteral("GO");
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
    QTest::newRow("defaults") << QVariant() << QVariant()
                              << "http://" + CepService::defaultHost() +
                                     "/web_cep.php?cep=74000-000&formato=query_string"
                              << 8000;
    QTest::newRow("host and port")
        << QVariant("127.0.0.1:8080") << QVariant("2")
        << "http://127.0.0.1:8080/web_cep.php?cep=74000-000&formato=query_string" << 2000;
    QTest::newRow("full base address")
        << QVariant("https://cep.example/api/") << QVariant("0.5")
        << "https://cep.example/api/web_cep.php?cep=74000-000&formato=query_string" << 500;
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
    QTemporaryDir dir;
    QSettings settings(dir.filePath("s.ini"), QSettings::IniFormat);
    if (host.isValid())
        settings.setValue("web/cepHost", host);
    if (timeout.isValid())
        settings.setValue("web/cepTimeout", timeout);
    CepService service;
    service.configure(&settings);
    QCOMPARE(service.requestUrl(QStringLiteral("74000-000")).toString(QUrl::FullyEncoded), url);
    QCOMPARE(service.timeout(), milliseconds);
}

QTEST_GUILESS_MAIN(TestCep)
#include "test_cep.moc"
