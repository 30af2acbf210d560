#include "Platform/qt/singleinstance.h"

#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QVariant>

namespace tarivox {

namespace {
// The request carries the message name; the answer repeats it, as the
// registered message's number answers the message on Windows.
QByteArray Richiesta(const QString& nome) { return nome.toUtf8() + '\n'; }
}  // namespace

QString NomeCanaleIstanza(const QString& nomeMessaggio) {
  return nomeMessaggio + QStringLiteral("-") + QString::number(static_cast<qulonglong>(getuid()));
}

bool ChiediAdAltraIstanza(const QString& nomeMessaggio, int attesaMs) {
  QLocalSocket socket;
  socket.connectToServer(NomeCanaleIstanza(nomeMessaggio));
  if (!socket.waitForConnected(attesaMs)) return false;
  socket.write(Richiesta(nomeMessaggio));
  if (!socket.waitForBytesWritten(attesaMs)) return false;
  QByteArray risposta;
  while (!risposta.contains('\n')) {
    if (!socket.waitForReadyRead(attesaMs)) return false;  // no answer, or the other side hung up
    risposta += socket.readAll();
  }
  return risposta == Richiesta(nomeMessaggio);
}

ServerIstanza::ServerIstanza(const QString& nomeMessaggio, std::function<bool()> risposta, QObject* parent)
    : QObject(parent), nomeMessaggio_(nomeMessaggio), risposta_(std::move(risposta)) {}

ServerIstanza::~ServerIstanza() { Chiudi(); }

bool ServerIstanza::Ascolta() {
  if (server_ && server_->isListening()) return true;
  if (!server_) {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &ServerIstanza::NuovaConnessione);
  }
  const QString nome = NomeCanaleIstanza(nomeMessaggio_);
  if (server_->listen(nome)) return true;
  // Nobody answered on this name before we got here, so what is left is the
  // socket of an instance that did not end cleanly.
  QLocalServer::removeServer(nome);
  return server_->listen(nome);
}

void ServerIstanza::Chiudi() {
  if (server_) server_->close();
}

bool ServerIstanza::InAscolto() const { return server_ && server_->isListening(); }

void ServerIstanza::NuovaConnessione() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      const QByteArray dati = socket->property("dati").toByteArray() + socket->readAll();
      socket->setProperty("dati", dati);
      if (!dati.contains('\n')) return;
      if (dati == Richiesta(nomeMessaggio_) && risposta_ && risposta_()) {
        socket->write(Richiesta(nomeMessaggio_));
        socket->flush();
      }
      socket->disconnectFromServer();
    });
  }
}

}  // namespace tarivox
