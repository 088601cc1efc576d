#pragma once
// Helpers of the update tests: a tiny HTTP server on loopback, throwaway
// signing keys, ZIP archives built in memory and a UI that records.
#include "selfupdate/UpdateUi.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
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

// Serves fixed bodies on 127.0.0.1 (or another loopback address) at a free
// port. Unknown paths answer 404 with a body; "silent" paths accept the
// request and never answer; "trickle" paths send one byte per interval;
// "endless" paths send without end (up to 256 MiB); redirects answer 302.
// Stops with the test object, and on its own after a minute at the latest.
class LoopbackHttpServer {
  public:
    explicit LoopbackHttpServer(const QHostAddress& address = QHostAddress::LocalHost) : m_address(address) {
        m_server.listen(address, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
        m_deadline.setSingleShot(true);
        QObject::connect(&m_deadline, &QTimer::timeout, &m_server, [this] { m_server.close(); });
        m_deadline.start(60000);
    }
    bool listening() const { return m_server.isListening(); }
    QUrl url() const {
        return QUrl(QStringLiteral("http://%1:%2").arg(m_address.toString()).arg(m_server.serverPort()));
    }
    QString urlText() const { return url().toString(); }

    void Serve(const QByteArray& path, const QByteArray& body, int status = 200) {
        m_routes[path] = {status, body};
    }
    void Silent(const QByteArray& path) { m_routes[path] = {0, {}}; }
    void Redirect(const QByteArray& path, const QByteArray& location) {
        m_routes[path] = {302, {}, "Location: " + location + "\r\n"};
    }
    void Trickle(const QByteArray& path, const QByteArray& body, int intervalMs) {
        m_routes[path] = {200, body, {}, Mode::Trickle, intervalMs};
    }
    void Endless(const QByteArray& path) { m_routes[path] = {200, {}, {}, Mode::Endless}; }
    void Remove(const QByteArray& path) { m_routes.remove(path); }
    QList<QByteArray> requests;

  private:
    enum class Mode { Whole, Trickle, Endless };
    struct Route {
        int status;
        QByteArray body;
        QByteArray headers = {};
        Mode mode = Mode::Whole;
        int intervalMs = 0;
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
        const QByteArray status = "HTTP/1.1 " + QByteArray::number(route.status) + " X\r\n" + route.headers;
        if (route.mode == Mode::Endless) {
            socket->write(status + "Connection: close\r\n\r\n");
            auto sent = std::make_shared<qint64>(0);
            const auto more = [socket, sent] {
                while (socket->bytesToWrite() < (1 << 20) && *sent < (256ll << 20)) {
                    socket->write(QByteArray(64 << 10, 'x'));
                    *sent += 64 << 10;
                }
            };
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
            more();
            return;
        }
        socket->write(status + "Content-Length: " + QByteArray::number(route.body.size()) +
                      "\r\nConnection: close\r\n\r\n");
        if (route.mode == Mode::Whole) {
            socket->write(route.body);
            socket->disconnectFromHost();
            return;
        }
        auto* timer = new QTimer(socket);
        auto next = std::make_shared<qsizetype>(0);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, next, body = route.body] {
            if (*next < body.size())
                socket->write(body.mid((*next)++, 1));
            else
                timer->stop();
        });
        timer->start(route.intervalMs);
    }
    QHostAddress m_address;
    QTcpServer m_server;
    QTimer m_deadline;
    QHash<QByteArray, Route> m_routes;
};

// The version list as make-update writes it: dated (issued `issuedDaysAgo`
// days ago, good for `validDays` days from then), and every entry whose FILE
// is a key of `archives` described by that archive's SHA-256 and size.
inline QByteArray DatedList(const QByteArray& entries, const QMap<QByteArray, QByteArray>& archives = {},
                            int issuedDaysAgo = 0, int validDays = 180) {
    const QDateTime issued = QDateTime::currentDateTimeUtc().addDays(-issuedDaysAgo).addSecs(-1);
    QByteArray list = "#list=" + issued.toString(Qt::ISODate).toLatin1() + ',' +
                      issued.addDays(validDays).toString(Qt::ISODate).toLatin1() + ",lastversions.txt;\r\n";
    QByteArray body = entries;
    for (auto it = archives.cbegin(); it != archives.cend(); ++it) {
        const QByteArray hash = QCryptographicHash::hash(it.value(), QCryptographicHash::Sha256).toHex();
        body.replace(it.key() + ';', it.key() + ";#archive=" + hash + ',' +
                                         QByteArray::number(it.value().size()) + ',' + it.key() + ';');
    }
    return list + body;
}

// The files of a program folder with their contents; the updater's own files
// (under .vxg-update/) by name only, since they hold times and journals.
inline QStringList ProgramFiles(const QString& dir) {
    QStringList files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(dir).relativeFilePath(path);
        QFile file(path);
        files.append(name.startsWith(QLatin1String(".vxg-update/")) || !file.open(QIODevice::ReadOnly)
                         ? name
                         : name + QLatin1Char('=') + QString::fromLatin1(file.readAll()));
    }
    files.sort();
    return files;
}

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
// The date of the newest version list accepted, which the updater remembers in
// the program folder, does not count as a change.
inline QMap<QString, QByteArray> Snapshot(const QString& dir) {
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        const QString name = QDir(dir).relativeFilePath(path);
        if (name.endsWith(QLatin1String(".vxg-update")) ||
            name.endsWith(QLatin1String(".vxg-update/newest-list")))
            continue;
        files[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : "<dir>";
    }
    return files;
}
