#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

// A postal-code service on loopback: answers web_cep.php with a canned body per CEP, or
// keeps the connection open without answering.
class CepTestServer : public QObject
{
public:
    CepTestServer()
    {
        // One newConnection signal may stand for several pending sockets, so the loop drains them
        // all.
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                m_sockets << s;
                connect(s, &QTcpSocket::readyRead, this, [this, s] { read(s); });
            }
        });
        // Port 0 lets the system choose a free port, and host() reads it back from serverPort().
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    ~CepTestServer() override
    {
        // Sockets left open, as in silent mode, are aborted so no connection outlives the server.
        for (QTcpSocket *s : m_sockets)
            s->abort();
    }

    bool listening() const { return m_server.isListening(); }
    // Host and port only, with no scheme, in the form the web/cepHost setting takes.
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }

    // Body sent for a CEP; an unknown CEP gets the service's "not found" answer.
    void answer(const QString &cep, const QByteArray &body) { m_bodies.insert(cep, body); }
    // Accepts connections and never answers.
    void setSilent(bool silent) { m_silent = silent; }
    // Request targets seen ("/web_cep.php?cep=...").
    const QList<QByteArray> &requests() const { return m_requests; }

    // A loopback address where nothing listens.
    static QString refusingHost()
    {
        // Binding port 0 and closing again yields a port number with nothing listening on it right
        // after.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return QStringLiteral("127.0.0.1:%1").arg(port);
    }

private:
    void read(QTcpSocket *s)
    {
        // operator[] creates an empty buffer on a socket's first read. Data is appended because a
        // request can arrive in several pieces.
        QByteArray &buf = m_buffers[s];
        buf += s->readAll();
        // Only the headers are awaited; any request body is ignored.
        const qsizetype end = buf.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // A request line such as "GET /web_cep.php?cep=74000-000&formato=query_string HTTP/1.1"
        // splits into three parts. value(1) takes the target and yields an empty array if the line
        // is short.
        const QList<QByteArray> requestLine = buf.left(buf.indexOf("\r\n")).split(' ');
        const QByteArray target = requestLine.value(1);
        m_requests << target;
        // A silent server still records the request, which lets the tests tell a time-out from a
        // refused connection.
        if (m_silent)
            return;
        QByteArray cep;
        // When there is no '?', q is -1 and mid(0) scans the whole target. If cep= appears twice,
        // the last one wins, and "cep=74000-000" becomes the key "74000-000".
        const qsizetype q = target.indexOf('?');
        for (const QByteArray &pair : target.mid(q + 1).split('&'))
            if (pair.startsWith("cep="))
                cep = QByteArray::fromPercentEncoding(pair.mid(4));
        const QByteArray body = m_bodies.value(
            QString::fromLatin1(cep),
            "&resultado=0&resultado_txt=servi%E7o+indispon%EDvel%2Fcep+n%E3o+encontrado");
        // Content-Length is taken from the body so the client knows where the reply ends; the
        // charset header declares the body's Latin-1 percent escapes.
        s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=iso-8859-1\r\n"
                 "Content-Length: " +
                 QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    QList<QTcpSocket *> m_sockets;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QHash<QString, QByteArray> m_bodies;
    QList<QByteArray> m_requests;
    bool m_silent = false;
};
