// Every registered converter on damaged copies of its sample: NUL bytes put
// into it, cut short, bytes flipped, runs of NUL and of 0xFF bytes, a line of
// 10 MB that never ends, lines ended by CR alone, a UTF-8 byte-order mark in
// front. A damaged source may still be a list (a flipped byte in a text), so
// each run must end either with a complete document or with an error shown
// and nothing left in the output folder, temporary files included.
//
// Each run is made in a child process under a time limit: a reader that
// loops for ever, or runs away, fails its test instead of stopping the whole
// suite. A crash or a sanitizer report in the child fails it too.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <pugixml.hpp>
#include <sstream>

#include "Platform/codepage.h"
#include "registro/registrotest.h"
#include "support/testsupport.h"

namespace tarivox::test::registro {
namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
#define TARIVOX_SANITIZZATO 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARIVOX_SANITIZZATO 1
#endif
#endif

// A conversion of a sample takes milliseconds, the 10 MB line well under a
// second; a run that has not answered by then is a hang. The sanitizers make
// every run several times slower.
#ifdef TARIVOX_SANITIZZATO
constexpr int kSecondiLimite = 90;
#else
constexpr int kSecondiLimite = 30;
#endif

// Converters known to hang or run away on a family below, each with the
// family and why it is still listed. Every entry is a fault to mend, never a
// way to make the suite green: the test reports each one it skips.
struct Esclusione {
  const char* form;
  const char* famiglia;
  const char* perche;
};
const std::vector<Esclusione> kEsclusioni = {};

// --- The damage families -----------------------------------------------------

// A damaged copy of a file's bytes, the same on every run.
struct Danno {
  std::string nome;  // the family and its point, for the failure message
  std::function<std::string(const std::string&)> applica;
};

// `n` points spread evenly over a text of `dimensione` bytes, the first
// after its start.
std::vector<size_t> Punti(size_t dimensione, size_t n) {
  std::vector<size_t> p;
  for (size_t k = 1; k <= n; ++k) p.push_back(k * dimensione / (n + 1));
  p.erase(std::unique(p.begin(), p.end()), p.end());
  return p;
}

std::vector<Danno> Danni(size_t dimensione) {
  std::vector<Danno> d;
  // One NUL byte put in at a point: a text with a NUL inside its words.
  for (size_t p : Punti(dimensione, 8))
    d.push_back({"NUL inserito a " + std::to_string(p), [p](const std::string& s) {
                   std::string r = s;
                   r.insert(p, 1, '\0');
                   return r;
                 }});
  // A NUL before every seventh byte: every line and field holds some.
  d.push_back({"NUL ogni 7 byte", [](const std::string& s) {
                 std::string r;
                 for (size_t i = 0; i < s.size(); ++i) {
                   if (i % 7 == 3) r += '\0';
                   r += s[i];
                 }
                 return r;
               }});
  // Cut short (the cuts at every byte are the other robustness test's).
  for (size_t p : Punti(dimensione, 16))
    d.push_back({"tagliato a " + std::to_string(p), [p](const std::string& s) { return s.substr(0, p); }});
  // Bytes flipped at a fixed stride from a few offsets.
  for (size_t passo : {13u, 61u, 257u})
    d.push_back({"un byte ogni " + std::to_string(passo) + " invertito", [passo](const std::string& s) {
                   std::string r = s;
                   for (size_t i = passo / 2; i < r.size(); i += passo) r[i] = static_cast<char>(~r[i]);
                   return r;
                 }});
  // Runs of NUL and of 0xFF bytes over the start and over the middle.
  for (char c : {'\0', '\xFF'})
    for (bool mezzo : {false, true})
      d.push_back({std::string(c ? "0xFF" : "NUL") + " x 256 " + (mezzo ? "a met\xC3\xA0" : "all'inizio"),
                   [c, mezzo](const std::string& s) {
                     std::string r = s;
                     const size_t da = mezzo ? r.size() / 2 : 0;
                     r.replace(da, std::min<size_t>(256, r.size() - da), 256, c);
                     return r;
                   }});
  // A line of 10 MB without an end of line after the sample.
  d.push_back({"riga di 10 MB senza fine", [](const std::string& s) {
                 std::string r = s;
                 r.reserve(s.size() + (10u << 20));
                 for (size_t i = 0; i < (10u << 20); ++i) r += static_cast<char>('a' + i % 26);
                 return r;
               }});
  // Lines ended by CR alone, as old Macintosh files end them.
  d.push_back({"righe chiuse dal solo CR", [](const std::string& s) {
                 std::string r;
                 for (size_t i = 0; i < s.size(); ++i) {
                   if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
                   r += s[i] == '\n' ? '\r' : s[i];
                 }
                 return r;
               }});
  d.push_back({"BOM UTF-8 in testa", [](const std::string& s) { return "\xEF\xBB\xBF" + s; }});
  return d;
}

// --- One run in a child process ------------------------------------------------

// What the child tells the parent through a pipe.
struct Risposta {
  int esito = -1;  // EsitoConversione
  int messaggi = 0;
  bool testoVuoto = false, titoloVuoto = false;
};

// The run of `d` on `r` into `uscita`, in a child process. False with `guasto`
// set when the child did not answer in time, crashed, or said nothing.
bool EseguiConLimite(const DescrittoreConvertitore& d, const RichiestaLettura& r, const std::string& uscita,
                     Risposta& risposta, std::string& guasto) {
  int tubo[2];
  if (pipe(tubo) != 0) {
    guasto = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  std::fflush(nullptr);
  const pid_t figlio = fork();
  if (figlio < 0) {
    guasto = std::string("fork: ") + std::strerror(errno);
    return false;
  }
  if (figlio == 0) {
    close(tubo[0]);
    Risposta a;
    {
      SinkRegistrato sink;
      ProprietarioExportStandard proprietario;
      ContestoConversione ctx;
      a.esito = static_cast<int>(EseguiConvertitoreSenzaForm(d, r, uscita, "prova", proprietario, ctx).esito);
      a.messaggi = static_cast<int>(sink.messaggi.size());
      if (!sink.messaggi.empty()) {
        a.testoVuoto = sink.messaggi.back().testo.empty();
        a.titoloVuoto = sink.messaggi.back().titolo.empty();
      }
    }
    const ssize_t scritti = write(tubo[1], &a, sizeof a);
    _exit(scritti == static_cast<ssize_t>(sizeof a) ? 0 : 3);
  }
  close(tubo[1]);
  const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(kSecondiLimite);
  std::string ricevuto;
  bool inTempo = true;
  for (;;) {
    const auto resta =
        std::chrono::duration_cast<std::chrono::milliseconds>(fine - std::chrono::steady_clock::now()).count();
    if (resta <= 0) {
      inTempo = false;
      break;
    }
    pollfd p{tubo[0], POLLIN, 0};
    const int pronti = poll(&p, 1, static_cast<int>(resta));
    if (pronti < 0 && errno == EINTR) continue;
    if (pronti <= 0) {
      inTempo = pronti < 0;
      break;
    }
    char buf[sizeof(Risposta)];
    const ssize_t n = read(tubo[0], buf, sizeof buf);
    if (n <= 0) break;  // the child closed its end: it has ended
    ricevuto.append(buf, static_cast<size_t>(n));
  }
  close(tubo[0]);
  if (!inTempo) kill(figlio, SIGKILL);
  int stato = 0;
  while (waitpid(figlio, &stato, 0) < 0 && errno == EINTR) {
  }
  if (!inTempo) {
    guasto = "no answer within " + std::to_string(kSecondiLimite) + " s: the run hangs or runs away";
    return false;
  }
  if (WIFSIGNALED(stato)) {
    guasto = "the run crashed (signal " + std::to_string(WTERMSIG(stato)) + ")";
    return false;
  }
  if (!WIFEXITED(stato) || WEXITSTATUS(stato) != 0 || ricevuto.size() != sizeof(Risposta)) {
    guasto = "the run ended without an answer (exit " + std::to_string(WIFEXITED(stato) ? WEXITSTATUS(stato) : -1) +
             "; a sanitizer report above tells why)";
    return false;
  }
  std::memcpy(&risposta, ricevuto.data(), sizeof risposta);
  return true;
}

class RobustezzaDanni : public ::testing::TestWithParam<Campione> {
 protected:
  void SetUp() override {
    d_ = TrovaConvertitore(GetParam().form);
    ASSERT_NE(d_, nullptr);
    richiesta_.caption = Utf8ToCp1252(GetParam().caption);
    richiesta_.opzioni = CompletaOpzioni(*d_, OpzioniCampione(GetParam()));
    for (const std::string& p : Dividi(GetParam().sorgente, ';')) campione_.push_back(PercorsoCampione(p));
    lavoro_ = CartellaDiTest(GetParam().form + "-danni");
    uscita_ = CartellaDiTest(GetParam().form + "-danni-uscita");
  }

  const Esclusione* Escluso(const std::string& famiglia) const {
    for (const Esclusione& e : kEsclusioni)
      if (GetParam().form == e.form && famiglia.rfind(e.famiglia, 0) == 0) return &e;
    return nullptr;
  }

  // Runs the row on `sorgente`; false when the run hung or crashed (the
  // failure is recorded), so that the caller stops there.
  bool Verifica(const std::string& sorgente, const std::string& cosa) {
    SCOPED_TRACE(GetParam().form + ": " + cosa);
    RichiestaLettura r = richiesta_;
    r.sorgente = sorgente;
    for (const fs::directory_entry& f : fs::directory_iterator(uscita_)) fs::remove_all(f.path());
    Risposta a;
    std::string guasto;
    if (!EseguiConLimite(*d_, r, uscita_, a, guasto)) {
      ADD_FAILURE() << guasto;
      return false;
    }
    std::vector<std::string> scritti;
    for (const fs::directory_entry& f : fs::directory_iterator(uscita_))
      scritti.push_back(f.path().filename().string());
    if (a.esito == static_cast<int>(EsitoConversione::Riuscita)) {
      EXPECT_FALSE(scritti.empty()) << "success without a document";
      if (d_->documento == TipoDocumento::XQXE && !scritti.empty()) {
        EXPECT_EQ(scritti, std::vector<std::string>{"prova.XQXE"});
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_file((uscita_ + "prova.XQXE").c_str())) << "an incomplete document";
        EXPECT_TRUE(doc.select_node("/QxeDocumento/QxeMisurazioni/QxeElencoPrezzi/EPItem"))
            << "a document without items";
      }
      return true;
    }
    EXPECT_EQ(a.esito, static_cast<int>(EsitoConversione::Errore)) << "neither a document nor an error";
    EXPECT_GT(a.messaggi, 0) << "an error with no message";
    EXPECT_FALSE(a.testoVuoto);
    EXPECT_FALSE(a.titoloVuoto);
    EXPECT_TRUE(scritti.empty()) << "an error left " << (scritti.empty() ? "" : scritti.front());
    return true;
  }

  const DescrittoreConvertitore* d_ = nullptr;
  RichiestaLettura richiesta_;
  std::vector<std::string> campione_;  // absolute paths of the sample's parts
  std::string lavoro_, uscita_;
};

TEST_P(RobustezzaDanni, CampioneDanneggiato) {
  if (campione_.empty()) GTEST_SKIP() << "no sample source of this kind can be made here";
  if (d_->sorgente == TipoSorgente::Cartella) {
    // Every file of the folder damaged alike.
    const std::string cartella = lavoro_ + "cartella/";
    std::vector<std::pair<std::string, std::string>> file;  // name, bytes
    size_t minimo = SIZE_MAX;
    for (const fs::directory_entry& f : fs::directory_iterator(campione_.front()))
      if (f.is_regular_file()) {
        file.emplace_back(f.path().filename().string(), Leggi(f.path().string()));
        minimo = std::min(minimo, file.back().second.size());
      }
    ASSERT_FALSE(file.empty());
    for (const Danno& danno : Danni(minimo)) {
      if (const Esclusione* e = Escluso(danno.nome)) {
        std::cout << "[ ESCLUSO  ] " << e->form << " " << danno.nome << ": " << e->perche << "\n";
        continue;
      }
      fs::remove_all(cartella);
      fs::create_directories(cartella);
      for (const auto& [nome, byte] : file) Scrivi(cartella + nome, danno.applica(byte));
      if (!Verifica(cartella, danno.nome)) return;
    }
    return;
  }
  for (size_t i = 0; i < campione_.size(); ++i) {
    const std::string byte = Leggi(campione_[i]);
    // Named as the sample, so that a reader that looks at the name or the
    // extension sees the one it expects.
    const std::string danneggiato = lavoro_ + fs::path(campione_[i]).filename().string();
    for (const Danno& danno : Danni(byte.size())) {
      const std::string cosa = "part " + std::to_string(i) + ", " + danno.nome;
      if (const Esclusione* e = Escluso(danno.nome)) {
        std::cout << "[ ESCLUSO  ] " << e->form << " " << cosa << ": " << e->perche << "\n";
        continue;
      }
      Scrivi(danneggiato, danno.applica(byte));
      std::vector<std::string> parti = campione_;
      parti[i] = danneggiato;
      if (!Verifica(Unisci(parti), cosa)) return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Convertitori, RobustezzaDanni, ::testing::ValuesIn(Campioni()),
                         [](const ::testing::TestParamInfo<Campione>& i) { return i.param.form; });

}  // namespace
}  // namespace tarivox::test::registro
