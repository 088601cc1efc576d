#pragma once
// Helpers of the update tests: a tiny HTTP server on loopback, throwaway
// signing keys, ZIP archives built in memory and a UI that records.
#include "update/UpdateUi.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <sodium.h>
#include <sys/stat.h>
#include <zip.h>

// Serves fixed bodies on 127.0.0.1 at a free port. Unknown paths answer 404
// with a body; "silent" paths accept the request and never answer. Stops
// with the test object, and on its own after a minute at the latest.
class LoopbackHttpServer {
  public:
    LoopbackHttpServer() {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
        m_deadline.setSingleShot(true);
        QObject::connect(&m_deadline, &QTimer::timeout, &m_server, [this] { m_server.close(); });
        m_deadline.start(60000);
    }
    bool listening() const { return m_server.isListening(); }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }
    QString urlText() const { return url().toString(); }

    void Serve(const QByteArray& path, const QByteArray& body, int status = 200) {
        m_routes[path] = {status, body};
    }
    void Silent(const QByteArray& path) { m_routes[path] = {0, {}}; }
    void Remove(const QByteArray& path) { m_routes.remove(path); }
    QList<QByteArray> requests;

  private:
    struct Route {
        int status;
        QByteArray body;
    };
    void accept() {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                *buffer += socket->readAll();
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end >= 0)
                    answer(socket, buffer->left(end));
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }
    void answer(QTcpSocket* socket, const QByteArray& head) {
        const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
        const QByteArray path = words.size() > 1 ? words[1] : QByteArray();
        requests.append(path);
        const Route route = m_routes.value(path, Route{404, "<html>Not Found</html>"});
        if (route.status == 0)
            return;
        socket->write("HTTP/1.1 " + QByteArray::number(route.status) + " X\r\nContent-Length: " +
                      QByteArray::number(route.body.size()) + "\r\nConnection: close\r\n\r\n" + route.body);
        socket->disconnectFromHost();
    }
    QTcpServer m_server;
    QTimer m_deadline;
    QHash<QByteArray, Route> m_routes;
};

// A throwaway Ed25519 key pair, made for one test.
class SigningKey {
  public:
    SigningKey() {
        if (sodium_init() >= 0)
            crypto_sign_keypair(m_public, m_secret);
    }
    QByteArray PublicKey() const {
        return QByteArray(reinterpret_cast<const char*>(m_public), sizeof m_public);
    }
    QByteArray Sign(const QByteArray& data) const {
        unsigned char signature[crypto_sign_BYTES];
        crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(data.constData()),
                             data.size(), m_secret);
        return QByteArray(reinterpret_cast<const char*>(signature), sizeof signature);
    }

  private:
    unsigned char m_public[crypto_sign_PUBLICKEYBYTES] = {};
    unsigned char m_secret[crypto_sign_SECRETKEYBYTES] = {};
};

// One entry of a test archive; a folder when the name ends with '/'.
struct ZipItem {
    QByteArray name;
    QByteArray data;
    quint32 unixMode = 0; // 0: say nothing about the type
};

inline QByteArray MakeZip(const QList<ZipItem>& items) {
    QTemporaryDir dir;
    const QByteArray path = dir.filePath(QStringLiteral("t.zip")).toLocal8Bit();
    int error = 0;
    zip_t* zip = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        return {};
    for (const ZipItem& item : items) {
        zip_int64_t index;
        if (item.name.endsWith('/')) {
            index = zip_dir_add(zip, item.name.constData(), ZIP_FL_ENC_RAW);
        } else {
            zip_source_t* source = zip_source_buffer(zip, item.data.constData(), item.data.size(), 0);
            index = zip_file_add(zip, item.name.constData(), source, ZIP_FL_ENC_RAW);
        }
        if (index >= 0 && item.unixMode)
            zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             item.unixMode << 16);
    }
    if (zip_close(zip) != 0)
        return {};
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers from a script and keeps every message and question.
class RecordingUi : public UpdateUi {
  public:
    bool answer = true;
    bool cancel = false;
    QStringList messages;
    QStringList details;
    QStringList questions;

    void Message(const QString& text, const QString& detail) override {
        messages.append(text);
        details.append(detail);
    }
    bool AskDownload(const QString& name, const QString& version, const QString& date) override {
        questions.append(name + QLatin1Char(' ') + version + QLatin1Char(' ') + date);
        return answer;
    }
    bool TransferCancelled() override { return cancel; }
};

// Every file under a folder with its contents, to show that nothing changed.
inline QMap<QString, QByteArray> Snapshot(const QString& dir) {
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files[QDir(dir).relativeFilePath(path)] = file.open(QIODevice::ReadOnly) ? file.readAll() : "<dir>";
    }
    return files;
}
