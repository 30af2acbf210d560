/*
 * Tests that a running instance, a ServerIstanza listening on a local channel, answers a second
 * start made with ChiediAdAltraIstanza. The asking side returns true only when a listener is there
 * and its callback returns true. The asker runs on another thread while the main thread pumps the
 * event loop that serves the listener. Channel names carry the process id so concurrent runs stay
 * apart.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QLocalServer>
#include <future>

#include "Platform/qt/singleinstance.h"
#include "support/qtapp.h"

namespace tarivox {
namespace {

QCoreApplication& App() { return test::App(); }

QString Nome(const char* prova) {
  return QStringLiteral("MSG_Tarivox_%1_%2").arg(QLatin1String(prova)).arg(getpid());
}

// The second start asks from another thread while this one runs the first
// instance's event loop.
bool SecondoAvvio(const QString& nome) {
  // The asker may wait up to 2000 ms; meanwhile the main thread processes events every 5 ms,
  // because blocking on get() would keep the server's callback from ever running.
  auto r = std::async(std::launch::async, [nome] { return ChiediAdAltraIstanza(nome, 2000); });
  while (r.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) App().processEvents();
  return r.get();
}

TEST(IstanzaSingola, RunningInstanceAnswersAndComesForward) {
  App();
  int richieste = 0;
  ServerIstanza primo(Nome("risponde"), [&] {
    ++richieste;
    return true;
  });
  ASSERT_TRUE(primo.Ascolta());
  EXPECT_TRUE(SecondoAvvio(Nome("risponde")));
  EXPECT_TRUE(SecondoAvvio(Nome("risponde")));
  EXPECT_EQ(richieste, 2);
  primo.Chiudi();
  // After Chiudi nothing listens, so the second start is told to go ahead.
  EXPECT_FALSE(SecondoAvvio(Nome("risponde")));
}

TEST(IstanzaSingola, InstanceThatDoesNotAnswerLetsTheNewOneStart) {
  App();
  ServerIstanza muto(Nome("muto"), [] { return false; });
  ASSERT_TRUE(muto.Ascolta());
  EXPECT_FALSE(SecondoAvvio(Nome("muto")));
  // Nobody listens under this name at all.
  EXPECT_FALSE(SecondoAvvio(Nome("nessuno")));
}

TEST(IstanzaSingola, SocketLeftByAnInstanceThatDiedIsTakenOver) {
  App();
  const QString canale = NomeCanaleIstanza(Nome("orfano"));
  {
    // A server that goes without removing its socket file.
    QLocalServer vecchio;
    vecchio.setSocketOptions(QLocalServer::UserAccessOption);
    ASSERT_TRUE(vecchio.listen(canale));
    const QString file = vecchio.fullServerName();
    vecchio.close();
    // Puts an ordinary file at the socket's path; Ascolta must still take the channel over.
    ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));  // what a crash leaves behind
  }
  ServerIstanza nuovo(Nome("orfano"), [] { return true; });
  ASSERT_TRUE(nuovo.Ascolta());
  EXPECT_TRUE(SecondoAvvio(Nome("orfano")));
}

}  // namespace
}  // namespace tarivox
