// Where the text receipt's bytes go (NAOFISCAL): a file, a device, a Windows port name or a
// queue of the system's print service. The queue is a real one: a private CUPS server with a
// raw queue, started by the test.
#include "CupomTexto.h"
#include "Formats.h"
#include "SaidaNaoFiscal.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

namespace
{

// Reads a whole file for comparison. A file that cannot be opened gives an empty array, so a
// missing output never equals a non-empty receipt.
QByteArray conteudo(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A receipt with what a printer must get untouched: the control bytes, CR LF, accents.
QByteArray umCupom()
{
    CupomTexto::Pedido p;
    p.numero = 7.0;
    p.cliente = QString::fromUtf8("JOÃO DA SILVA");
    p.vendedor = QStringLiteral("CARLOS");
    CupomTexto::Item i;
    i.quantidade = 2.0;
    i.descricao = QString::fromUtf8("PÃO FRANCÊS");
    i.precoUnitario = Money::fromDouble(0.75);
    i.subtotal = Money::fromDouble(1.5);
    p.itens = {i};
    p.subtotal = p.total = Money::fromDouble(1.5);
    ConfigIni c = ConfigIni::defaults();
    // The date and time are fixed, so the bytes depend only on the order and the default settings.
    // Each test compares against this same value, which means the tests check delivery, not
    // layout.
    return CupomTexto::bytes(p, c, QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
}

// A CUPS server of the test's own: its own folders, a domain socket, and a backend that
// writes each job's bytes to the file its device names ("arquivo:/caminho"). CUPS writes a
// raw job to a file: device only through a filter, so the queue's device is that backend,
// standing in for a printer port.
class ServidorCups
{
public:
    // Stops cupsd even when a test fails midway. The temporary root is removed afterwards, by
    // m_raiz's destructor, which runs after this body.
    ~ServidorCups() { para(); }

    // Empty when the server runs; else why it cannot run here.
    QString inicia()
    {
        // Given a list of folders, findExecutable searches only those folders and not PATH.
        const QString cupsd =
            QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/sbin", "/usr/local/sbin"});
        m_lpadmin = QStandardPaths::findExecutable("lpadmin", {"/usr/sbin", "/usr/bin"});
        if (cupsd.isEmpty() || m_lpadmin.isEmpty())
            return "cupsd ou lpadmin não instalados (scripts/install-deps.sh instala "
                   "cups-daemon e cups-client)";
        if (!m_raiz.isValid())
            return "sem pasta temporária";
        const QDir r(m_raiz.path());
        m_socket = r.filePath("cups.sock");
        // sun_path is a fixed array and needs room for the terminating zero, so a path of exactly
        // its size is already too long. This check is what lets aceitaConexao copy the path into
        // the zero-filled address.
        if (QFile::encodeName(m_socket).size() >= int(sizeof(sockaddr_un::sun_path)))
            return "caminho do socket longo demais: " + m_socket;
        // These folders match the paths named in cups-files.conf below. "saida" receives the
        // backend's output, and bin/backend is where cupsd, under ServerBin, finds the "arquivo"
        // scheme.
        for (const char *d : {"spool", "cache", "state", "tmp", "log", "saida", "bin/backend"})
            r.mkpath(d);
        // QTemporaryDir creates the folder owner-only. Read and traverse rights for group and
        // others let processes started by cupsd under another user reach the files inside.
        QFile::setPermissions(m_raiz.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                 QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                                 QFileDevice::ExeGroup);
        // ServerBin points into this root, so the installed daemon helpers are made reachable
        // under it through a link.
        QFile::link("/usr/lib/cups/daemon", r.filePath("bin/daemon"));
        const QString backend = r.filePath("bin/backend/arquivo");
        // Called with no arguments, the script prints one line announcing "arquivo" as a direct
        // device. Called for a job, it takes the file in $6 or else stdin, strips "arquivo:" from
        // DEVICE_URI, and writes to a .tmp file before renaming it. Because of the rename, a test
        // that waits for the file never sees it half written.
        escreve(backend, "#!/bin/sh\n"
                         "if [ $# -eq 0 ]; then echo 'direct arquivo \"Unknown\" \"Arquivo\"'; "
                         "exit 0; fi\n"
                         "destino=\"${DEVICE_URI#arquivo:}\"\n"
                         "if [ -n \"$6\" ]; then cat \"$6\"; else cat; fi > \"$destino.tmp\" "
                         "&& mv \"$destino.tmp\" \"$destino\"\n");
        // Owned by root and 0700: CUPS runs such a backend as root.
        QFile::setPermissions(backend, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
        // cupsd listens only on the domain socket, with browsing and the web interface off. The
        // location and the default policy allow everything, so lpadmin and job submission from the
        // test user need no authentication.
        escreve(r.filePath("cupsd.conf"),
                QStringLiteral("Listen %1\nBrowsing No\nWebInterface No\nLogLevel info\n"
                               "DefaultAuthType None\n"
                               "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                               "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                               "  </Limit>\n</Policy>\n")
                    .arg(m_socket)
                    .toUtf8());
        const QString p = m_raiz.path();
        // Spool, cache, state, logs and printcap all live inside the temporary root; only DataDir
        // is the installed one.
        escreve(r.filePath("cups-files.conf"),
                QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                               "StateDir %1/state\nTempDir %1/tmp\nErrorLog %1/log/error_log\n"
                               "AccessLog %1/log/access_log\nPageLog %1/log/page_log\n"
                               "ServerBin %1/bin\nDataDir /usr/share/cups\n"
                               "Printcap %1/printcap\n")
                    .arg(p)
                    .toUtf8());
        // Merged channels make readAll below return cupsd's standard output and errors together
        // when it exits early.
        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        // -f keeps cupsd in the foreground, so QProcess owns it and para can stop it. -c and -s
        // name the two files just written.
        m_cupsd.start(cupsd,
                      {"-f", "-c", r.filePath("cupsd.conf"), "-s", r.filePath("cups-files.conf")});
        if (!m_cupsd.waitForStarted(10000))
            return "cupsd não iniciou: " + m_cupsd.errorString();
        // Ready once its socket takes a connection.
        for (int i = 0; i < 200; ++i) {
            // Up to 200 tries 50 ms apart, about 10 seconds in all. If cupsd exits, the wait ends
            // early, and its output plus the last 2000 bytes of error_log give the reason.
            if (m_cupsd.state() != QProcess::Running)
                return "cupsd terminou ao iniciar: " + QString::fromLocal8Bit(m_cupsd.readAll()) +
                       QString::fromLocal8Bit(conteudo(r.filePath("log/error_log")).right(2000));
            if (aceitaConexao())
                return QString();
            QTest::qWait(50);
        }
        return "cupsd não abriu o socket " + m_socket;
    }

    // A queue on this server; `aceita`: enabled and accepting jobs.
    QString fila(const QString &nome, const QString &saida, bool aceita = true)
    {
        // -E after -p both enables the queue and makes it accept jobs. Without it the queue exists
        // but refuses work, which is the case the "Parada" queue covers.
        QStringList args{"-h", m_socket, "-p", nome, "-v", "arquivo:" + saida};
        if (aceita)
            args << "-E";
        QProcess lpadmin;
        lpadmin.setProcessChannelMode(QProcess::MergedChannels);
        lpadmin.start(m_lpadmin, args);
        // A timeout counts as a refusal, just like a nonzero exit code.
        if (!lpadmin.waitForFinished(30000) || lpadmin.exitCode() != 0)
            return "lpadmin recusou a fila: " + QString::fromLocal8Bit(lpadmin.readAll());
        return QString();
    }

    QString socket() const { return m_socket; }
    // Output path under the root's "saida" folder. Passing it to fila makes the backend write the
    // queue's jobs there.
    QString saida(const QString &nome) const
    {
        return QDir(m_raiz.path()).filePath("saida/" + nome);
    }

    void para()
    {
        // Returns at once if cupsd never started or already stopped, so the destructor's call
        // after an explicit one does nothing.
        if (m_cupsd.state() == QProcess::NotRunning)
            return;
        // Asks cupsd to terminate first so it can shut down cleanly; it is killed only if it is
        // still running after 10 seconds.
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(10000))
            m_cupsd.kill();
        m_cupsd.waitForFinished(5000);
    }

private:
    // Open failures are ignored here; a config or backend file that was not written shows up later
    // as cupsd or lpadmin failing.
    static void escreve(const QString &arquivo, const QByteArray &bytes)
    {
        QFile f(arquivo);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }
    // A successful connect means cupsd is listening; the probe socket is closed at once either
    // way.
    bool aceitaConexao() const
    {
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        const QByteArray c = QFile::encodeName(m_socket);
        memcpy(a.sun_path, c.constData(), size_t(c.size()));
        const bool ok = ::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
        ::close(s);
        return ok;
    }

    // The short prefix under the system temp folder keeps the socket path small enough to pass the
    // length check in inicia.
    QTemporaryDir m_raiz{QDir::tempPath() + "/qcups-XXXXXX"};
    QProcess m_cupsd;
    QString m_socket;
    QString m_lpadmin;
};

} // namespace

class TestSaida : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before every test function, so each receipt is built under the same locale.
    void initTestCase() { Formats::installBrazilianLocale(); }
    void nomes_data();
    void nomes();
    void arquivoSubstituido();
    void falhasDoSistema_data();
    void falhasDoSistema();
    void linhaSerialLevaOsBytesComoSao();
    void filaDoServicoDeImpressao();
    void servicoDeImpressaoAusente();

private:
    // Scratch folder shared by the tests and by the data functions, which build row values from
    // its paths.
    QTemporaryDir m_dir;
};

void TestSaida::nomes_data()
{
    QTest::addColumn<QString>("naoFiscal");
    QTest::addColumn<bool>("usbPresente");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("alvo");
    // Types are stored as int so they fit a QTest column without registering the enum.
    const int caminho = int(SaidaNaoFiscal::Tipo::Caminho);
    const int fila = int(SaidaNaoFiscal::Tipo::Fila);
    // LPTn maps to /dev/usb/lp(n-1) when the probe sees a USB printer, otherwise to /dev/lp(n-1).
    // COMn maps to /dev/ttyS(n-1), so COM4 gives ttyS3. "lpt3:" shows that case and a trailing
    // colon are ignored, giving /dev/usb/lp2.
    QTest::newRow("LPT1, USB printer there") << "LPT1" << true << caminho << "/dev/usb/lp0";
    QTest::newRow("LPT1, parallel port") << "LPT1" << false << caminho << "/dev/lp0";
    QTest::newRow("lpt3: in lower case") << "lpt3:" << true << caminho << "/dev/usb/lp2";
    QTest::newRow("COM1") << "COM1" << true << caminho << "/dev/ttyS0";
    QTest::newRow("COM4 with blanks") << "  com4 " << false << caminho << "/dev/ttyS3";
    QTest::newRow("a device") << "/dev/ttyUSB0" << false << caminho << "/dev/ttyUSB0";
    QTest::newRow("a file") << "/home/loja/cupom.txt" << false << caminho << "/home/loja/cupom.txt";
    // Ports outside LPT1–3 and COM1–4 are not mapped and are taken as queue names unchanged.
    QTest::newRow("LPT4 is no port of the list") << "LPT4" << true << fila << "LPT4";
    QTest::newRow("COM5 neither") << "COM5" << true << fila << "COM5";
    QTest::newRow("a queue") << "EPSON_TM20" << true << fila << "EPSON_TM20";
    QTest::newRow("a relative name is a queue, not a path")
        << "cupom.txt" << true << fila << "cupom.txt";
}

void TestSaida::nomes()
{
    QFETCH(QString, naoFiscal);
    QFETCH(bool, usbPresente);
    QFETCH(int, tipo);
    QFETCH(QString, alvo);
    // The lambda stands in for the device check. It answers yes only for /dev/usb/ paths, and only
    // when the row says a USB printer is present.
    const SaidaNaoFiscal s(naoFiscal, [usbPresente](const QString &c) {
        return usbPresente && c.startsWith("/dev/usb/");
    });
    QCOMPARE(int(s.tipo()), tipo);
    QCOMPARE(s.alvo(), alvo);
}

void TestSaida::arquivoSubstituido()
{
    const QString arquivo = m_dir.filePath("cupom.prn");
    {
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file is pre-filled with 10000 bytes, more than the receipt. Any leftover tail would
        // break the compare below, so the check proves the file is truncated rather than
        // overwritten in place.
        f.write(QByteArray(10000, 'x'));
    }
    SaidaNaoFiscal s(arquivo);
    const QByteArray bytes = umCupom();
    QVERIFY2(s.envia(bytes), qPrintable(s.erro()));
    QCOMPARE(conteudo(arquivo), bytes);
    // A file that is not there yet is created.
    const QString novo = m_dir.filePath("novo.prn");
    SaidaNaoFiscal n(novo);
    QVERIFY2(n.envia("abc\r\n"), qPrintable(n.erro()));
    QCOMPARE(conteudo(novo), QByteArray("abc\r\n"));
}

void TestSaida::falhasDoSistema_data()
{
    QTest::addColumn<QString>("naoFiscal");
    QTest::addColumn<QString>("esperado");
    // The name includes this process's pid, so no real device has it.
    const QString semDev =
        QStringLiteral("/dev/quilon-saida-%1").arg(QCoreApplication::applicationPid());
    QTest::newRow("no such folder")
        << m_dir.filePath("nao/ha.prn")
        << QStringLiteral("Erro ao imprimir em %1: %2")
               .arg(m_dir.filePath("nao/ha.prn"), qt_error_string(ENOENT));
    QTest::newRow("a folder")
        << m_dir.path()
        << QStringLiteral("Erro ao imprimir em %1: %2").arg(m_dir.path(), qt_error_string(EISDIR));
    QTest::newRow("a device not there is not created")
        << semDev
        << QStringLiteral("Erro ao imprimir em %1: %2").arg(semDev, qt_error_string(ENOENT));
    // /dev/full opens fine, but every write fails with ENOSPC, so this row reaches the write error
    // rather than the open error.
    QTest::newRow("the write fails")
        << "/dev/full"
        << QStringLiteral("Erro ao imprimir em /dev/full: %1").arg(qt_error_string(ENOSPC));
    // A name of only blanks counts as no name, since names are trimmed, as the "  com4 " row
    // shows.
    QTest::newRow("no name") << "  "
                             << QStringLiteral("A porta da impressora não fiscal não foi "
                                               "informada (Configurações, Impressora Não Fiscal).");
}

void TestSaida::falhasDoSistema()
{
    QFETCH(QString, naoFiscal);
    QFETCH(QString, esperado);
    SaidaNaoFiscal s(naoFiscal);
    QVERIFY(!s.envia(umCupom()));
    QCOMPARE(s.erro(), esperado);
    // For the missing-device row, the failed send must not have created a file under that name.
    if (naoFiscal.startsWith("/dev/quilon"))
        QVERIFY(!QFile::exists(naoFiscal));
}

void TestSaida::linhaSerialLevaOsBytesComoSao()
{
    // A pseudo-terminal stands in for the serial port (/dev/ttyUSB0, COM1).
    const int mestre = ::posix_openpt(O_RDWR | O_NOCTTY);
    QVERIFY(mestre >= 0);
    QVERIFY(::grantpt(mestre) == 0 && ::unlockpt(mestre) == 0);
    const QString escravo = QString::fromLocal8Bit(::ptsname(mestre));
    // The line as the system leaves it turns LF into CR LF: the receipt must not get that.
    const int aberto = ::open(QFile::encodeName(escravo).constData(), O_RDWR | O_NOCTTY);
    QVERIFY(aberto >= 0);
    termios t{};
    QVERIFY(::tcgetattr(aberto, &t) == 0);
    // Confirms that the line really starts with OPOST and ONLCR on. Passing the compare then shows
    // the sender switched them off, rather than the terminal never having them.
    QVERIFY((t.c_oflag & OPOST) && (t.c_oflag & ONLCR));

    const QByteArray bytes = umCupom();
    SaidaNaoFiscal s(escravo);
    QVERIFY2(s.envia(bytes), qPrintable(s.erro()));
    QByteArray lido;
    // Polls the master up to 100 times, 50 ms each, and stops once as many bytes as were sent have
    // arrived. An added CR would make lido differ from the receipt.
    for (int i = 0; i < 100 && lido.size() < bytes.size(); ++i) {
        pollfd pf{mestre, POLLIN, 0};
        if (::poll(&pf, 1, 50) <= 0)
            continue;
        char buf[4096];
        const ssize_t n = ::read(mestre, buf, sizeof buf);
        if (n > 0)
            lido.append(buf, n);
    }
    ::close(aberto);
    ::close(mestre);
    // Comparing in hex makes a mismatch readable in the failure message.
    QCOMPARE(lido.toHex(' '), bytes.toHex(' '));
}

void TestSaida::filaDoServicoDeImpressao()
{
    ServidorCups cups;
    // Skips rather than fails where cupsd or lpadmin is missing or cannot start.
    const QString motivo = cups.inicia();
    if (!motivo.isEmpty())
        QSKIP(qPrintable("o servidor de impressão (cupsd) não pôde rodar aqui: " + motivo));
    const QString saida = cups.saida("cupom.prn");
    QString erro = cups.fila("Cupom", saida);
    if (erro.isEmpty())
        erro = cups.fila("Parada", cups.saida("parada.prn"), false);
    QVERIFY2(erro.isEmpty(), qPrintable(erro));

    const QStringList filas = SaidaNaoFiscal::filas(cups.socket());
    QVERIFY2(filas.contains("Cupom") && filas.contains("Parada"), qPrintable(filas.join(", ")));

    const QByteArray bytes = umCupom();
    SaidaNaoFiscal s("Cupom");
    // Points the sender at the private server instead of the system one.
    s.setServidorCups(cups.socket());
    QCOMPARE(int(s.tipo()), int(SaidaNaoFiscal::Tipo::Fila));
    QVERIFY2(s.envia(bytes, "Pedido 7"), qPrintable(s.erro()));
    // Delivery is asynchronous, so a true result from envia is followed by a wait of up to 30
    // seconds. Thanks to the backend's rename, the file appearing means the job is complete.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(saida), 30000);
    QCOMPARE(conteudo(saida).toHex(' '), bytes.toHex(' '));

    // The configuration window keeps the name in upper case: the service takes it so.
    QVERIFY(QFile::remove(saida));
    // Removing the first output makes the wait below see only this job's file.
    SaidaNaoFiscal maiusculas("CUPOM");
    maiusculas.setServidorCups(cups.socket());
    QVERIFY2(maiusculas.envia(bytes), qPrintable(maiusculas.erro()));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(saida), 30000);
    QCOMPARE(conteudo(saida).toHex(' '), bytes.toHex(' '));

    // A queue that does not take jobs, and one that is not there: the service's reason.
    SaidaNaoFiscal parada("Parada");
    parada.setServidorCups(cups.socket());
    // The stopped queue refuses the job, and the check below confirms that nothing reached its
    // backend.
    QVERIFY(!parada.envia(bytes));
    QVERIFY2(
        parada.erro().startsWith("Erro ao imprimir na fila Parada do serviço de impressão: ") &&
            parada.erro().contains("Parada") && parada.erro().contains("accepting"),
        qPrintable(parada.erro()));
    QVERIFY(!QFile::exists(cups.saida("parada.prn")));
    SaidaNaoFiscal nenhuma("NAOEXISTE");
    nenhuma.setServidorCups(cups.socket());
    QVERIFY(!nenhuma.envia(bytes));
    // An unknown queue gets this fixed sentence, not the service's own text.
    QCOMPARE(nenhuma.erro(), QStringLiteral("Erro ao imprimir na fila NAOEXISTE do serviço de "
                                            "impressão: não há fila com esse nome."));
}

void TestSaida::servicoDeImpressaoAusente()
{
    // Nothing listens on this path. The error's own text comes from the system, so only its prefix
    // and a length over 60 characters are checked.
    const QString socket = m_dir.filePath("sem-cups.sock");
    SaidaNaoFiscal s("Cupom");
    s.setServidorCups(socket);
    QVERIFY(!s.envia(umCupom()));
    QVERIFY2(s.erro().startsWith("Erro ao imprimir na fila Cupom do serviço de impressão: ") &&
                 s.erro().size() > 60,
             qPrintable(s.erro()));
    // With no server to ask, filas gives an empty list.
    QVERIFY(SaidaNaoFiscal::filas(socket).isEmpty());
}

QTEST_GUILESS_MAIN(TestSaida)
#include "test_saida.moc"
