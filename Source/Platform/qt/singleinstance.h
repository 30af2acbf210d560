// One running Tarivox per user: a second start asks the running one, by a
// local socket named after the message name and the user id, to come
// forward; when it answers, the second start ends.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

namespace tarivox {

// The socket name of a message name for the current user.
QString NomeCanaleIstanza(const QString& nomeMessaggio);

// The new instance's side: true when a running instance answered the
// handshake within `attesaMs` (it has then brought itself forward).
bool ChiediAdAltraIstanza(const QString& nomeMessaggio, int attesaMs = 3000);

// The running instance's side. While listening, each request runs
// `risposta`; when it gives true the request is answered (the asking
// instance then ends), otherwise it is left without answer.
class ServerIstanza : public QObject {
  Q_OBJECT
 public:
  ServerIstanza(const QString& nomeMessaggio, std::function<bool()> risposta, QObject* parent = nullptr);
  ~ServerIstanza() override;

  // Starts listening, taking over a socket left behind by an instance that
  // did not end cleanly. False when the socket cannot be created.
  bool Ascolta();
  void Chiudi();
  bool InAscolto() const;

 private:
  void NuovaConnessione();

  QString nomeMessaggio_;
  std::function<bool()> risposta_;
  QLocalServer* server_ = nullptr;
};

}  // namespace tarivox
