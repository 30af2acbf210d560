// The driver's BC3 mode on databases written to make the browser run away or
// block: each run ends (under a time limit, so a hang fails the test) with
// exit 1, a message and nothing on stdout.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/testsupport.h"

namespace {

struct Uscita {
  int codice = -1;
  std::string out, err;
};

std::string Virgolette(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

Uscita Esegui(const std::string& cartella, const std::vector<std::string>& argomenti) {
  const std::string errori = cartella + "stderr.txt";
  // A run that does not end within the limit exits 124 and fails the test;
  // the limit is wide, for the sanitizers' slow builds (the 26x4 search
  // takes about a second in a release build).
  std::string comando = std::string("timeout 300 ") + TARIVOX_RUN;
  for (const std::string& a : argomenti) comando += " " + Virgolette(a);
  comando += " 2>" + Virgolette(errori) + " </dev/null";
  Uscita u;
  FILE* p = popen(comando.c_str(), "r");
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) u.out.append(buf.data(), n);
  int stato = pclose(p);
  u.codice = WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
  std::ifstream f(errori, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  u.err = s.str();
  return u;
}

std::string Scrivi(const std::string& cartella, const std::string& nome, const std::string& testo) {
  const std::string p = cartella + nome;
  std::ofstream(p, std::ios::binary) << "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n" << testo;
  return p;
}

// A family of one parameter with these statements, its component priced by `quantita`.
std::string Famiglia(const std::string& statement, const std::string& quantita = "1") {
  return "~C|ABCDEF$|m2|Muro|\r\n~P|ABCDEF$|\\Tipo\\uno\\dos\\\r\n" + statement + "MAT01:" + quantita +
         "\r\n|\r\n~C|MAT01|kg|Cemento|10|\r\n";
}

}  // namespace

TEST(ModoBC3Ostile, RunawayFamiliesEndWithAMessage) {
  const std::string cartella = tarivox::test::CartellaDiTest("bc3ostili");
  std::string opzioni;
  for (char c = 'a'; c <= 'z'; ++c) opzioni += std::string("o") + c + "\\";
  std::string quattro;
  for (const char* p : {"Uno", "Due", "Tre", "Quattro"}) quattro += std::string("\\") + p + "\\" + opzioni;
  struct Caso {
    const char* nome;
    std::string bc3;
    const char* messaggio;
  } casi[] = {
      {"testo", Famiglia("$G=$G$G\r\n\\TEXTO\\$G\\\r\n"),
       "L\xC3\xADnea \"\\TEXTO\\$G\\\": La definici\xC3\xB3n de \"$G\" remite a s\xC3\xAD misma: la partida param\xC3\xA9trica no se puede resolver.\n"},
      {"vettore", Famiglia("%T(3)=%T(1),%T(2),%T(3)\r\n", "%T(%A)"),
       "L\xC3\xADnea \"MAT01:%T(%A)\": La definici\xC3\xB3n de \"%T(1)\" remite a s\xC3\xAD misma: la partida param\xC3\xA9trica no se puede resolver.\n"},
      {"indice", Famiglia("%T(2)=1,2\r\n", "%T(99999999999999999999)"),
       "L\xC3\xADnea \"MAT01:%T(99999999999999999999)\": El \xC3\xADndice \"99999999999999999999\" del vector \"%T\" no es un n\xC3\xBAmero entero de 1 a 1000000: la "
       "partida param\xC3\xA9trica no se puede resolver.\n"},
      {"esclusi", "~C|ABCDEF$|m2|Muro|\r\n~P|ABCDEF$|" + quattro +
                      "\r\n%E=(%A>0)&(%B>0)&(%C>0)&(%D>0)\r\nMAT01:1\r\n|\r\n~C|MAT01|kg|Cemento|10|\r\n",
       "La familia \"ABCDEF$\" no tiene ninguna combinaci\xC3\xB3n admitida.\n"},
  };
  for (const auto& c : casi) {
    Uscita u = Esegui(cartella, {"--bc3", Scrivi(cartella, std::string(c.nome) + ".bc3", c.bc3), "--frammento", "ABCDEF$"});
    EXPECT_EQ(u.codice, 1) << c.nome;
    EXPECT_EQ(u.out, "") << c.nome;
    EXPECT_EQ(u.err, c.messaggio) << c.nome;
  }
}

TEST(ModoBC3Ostile, AFifoGivenAsTheDatabaseIsRefused) {
  const std::string cartella = tarivox::test::CartellaDiTest("bc3fifo");
  const std::string fifo = cartella + "banca.bc3";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  Uscita u = Esegui(cartella, {"--bc3", fifo, "--frammento", "A"});
  EXPECT_EQ(u.codice, 1);
  EXPECT_EQ(u.out, "");
  EXPECT_EQ(u.err.rfind("El archivo \"" + fifo + "\" no se puede leer: es una tuber\xC3\xAD" "a.", 0), 0u) << u.err;
}
