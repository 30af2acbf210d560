// Every registered converter on damaged copies of its sample: NUL bytes put
// into it, cut short, bytes flipped, runs of NUL and of 0xFF bytes, a line of
// 10 MB that never ends, lines ended by CR alone, a UTF-8 byte-order mark in
// front. A damaged source may still be a list (a flipped byte in a text), so
// each run must end either with a complete document or with an error shown
// and nothing left in the output folder, temporary files included.
//
// The runs of each converter are made one after another in one child
// process under a time limit: a reader that loops for ever, or runs away,
// fails its converter's test instead of stopping the whole suite. A crash or
// a sanitizer report in the child fails it too, naming the run it had begun.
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
#include <memory>
#include <pugixml.hpp>
#include <sstream>

#include "Platform/codepage.h"
#include "Shared/core/messaggi.h"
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
// second, and a converter's damaged copies a few seconds together; a child
// that has not ended by the limit hangs. The sanitizers make every run
// several times slower.
#ifdef TARIVOX_SANITIZZATO
constexpr int kSecondiLimite = 300;
#else
constexpr int kSecondiLimite = 100;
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

// --- The runs of one converter in a child process -----------------------------

// One damaged source to run: what it is, for the failure message, and how
// its files are written (it returns the source as the request names it).
struct Prova {
  std::string cosa;
  std::function<std::string()> prepara;
};

// What the child saw of one run: its result, the messages shown, and what
// it left in the output folder.
struct Risposta {
  int esito = -1;  // EsitoConversione
  int messaggi = 0;
  bool testoVuoto = false, titoloVuoto = false;
  bool imprevisto = false;  // the message is told as a failure of the program
  std::vector<std::string> scritti;  // names in the output folder
  bool documentoCompleto = false;    // the XQXE document parses
  bool documentoConVoci = false;     // and holds items
};

// The child's report, one line a run: "I <n>" before run n begins, then
// "R <n> <esito> <messaggi> <testo vuoto> <titolo vuoto> <imprevisto>
// <completo> <voci> <names joined by '/'>" when it has ended.
std::string RigaRisposta(size_t n, const Risposta& a) {
  std::string r = "R " + std::to_string(n) + " " + std::to_string(a.esito) + " " + std::to_string(a.messaggi) + " " +
                  (a.testoVuoto ? "1" : "0") + " " + (a.titoloVuoto ? "1" : "0") + " " + (a.imprevisto ? "1" : "0") + " " +
                  (a.documentoCompleto ? "1" : "0") + " " + (a.documentoConVoci ? "1" : "0") + " ";
  for (size_t i = 0; i < a.scritti.size(); ++i) r += (i ? "/" : "") + a.scritti[i];
  return r + "\n";
}

bool ScriviTutto(int fd, const std::string& s) {
  size_t fatti = 0;
  while (fatti < s.size()) {
    const ssize_t n = write(fd, s.data() + fatti, s.size() - fatti);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    fatti += static_cast<size_t>(n);
  }
  return true;
}

// One run in the child: the output folder emptied, the row run on the
// source, and what it left looked at.
Risposta UnaCorsa(const DescrittoreConvertitore& d, const RichiestaLettura& r, const std::string& uscita) {
  for (const fs::directory_entry& f : fs::directory_iterator(uscita)) fs::remove_all(f.path());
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
      const std::string& testo = sink.messaggi.back().testo;
      a.imprevisto = testo.substr(0, testo.find("\r\n")) == TestoMessaggio(msg::ErroreImprevisto);
    }
  }
  for (const fs::directory_entry& f : fs::directory_iterator(uscita)) a.scritti.push_back(f.path().filename().string());
  if (a.esito == static_cast<int>(EsitoConversione::Riuscita) && d.documento == TipoDocumento::XQXE &&
      a.scritti == std::vector<std::string>{"prova.XQXE"}) {
    pugi::xml_document doc;
    a.documentoCompleto = static_cast<bool>(doc.load_file((uscita + "prova.XQXE").c_str()));
    a.documentoConVoci = static_cast<bool>(doc.select_node("/QxeDocumento/QxeMisurazioni/QxeElencoPrezzi/EPItem"));
  }
  return a;
}

// Every run of `prove` made by one child process, in order, under one time
// limit. The answers of the runs that ended are in `risposte`; false with
// `guasto` set when the child did not end in time, crashed, or stopped
// without answering: the run it had begun is `risposte.size()`.
bool EseguiConLimite(const DescrittoreConvertitore& d, const RichiestaLettura& richiesta, const std::vector<Prova>& prove,
                     const std::string& uscita, std::vector<Risposta>& risposte, std::string& guasto) {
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
    for (size_t n = 0; n < prove.size(); ++n) {
      if (!ScriviTutto(tubo[1], "I " + std::to_string(n) + "\n")) _exit(3);
      RichiestaLettura r = richiesta;
      r.sorgente = prove[n].prepara();
      if (!ScriviTutto(tubo[1], RigaRisposta(n, UnaCorsa(d, r, uscita)))) _exit(3);
    }
    _exit(0);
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
    char buf[4096];
    const ssize_t n = read(tubo[0], buf, sizeof buf);
    if (n <= 0) break;  // the child closed its end: it has ended
    ricevuto.append(buf, static_cast<size_t>(n));
  }
  close(tubo[0]);
  if (!inTempo) kill(figlio, SIGKILL);
  int stato = 0;
  while (waitpid(figlio, &stato, 0) < 0 && errno == EINTR) {
  }
  std::istringstream righe(ricevuto);
  for (std::string riga; std::getline(righe, riga);) {
    if (riga.rfind("R ", 0) != 0) continue;
    std::istringstream campi(riga.substr(2));
    size_t n = 0;
    int testoVuoto = 0, titoloVuoto = 0, imprevisto = 0, completo = 0, voci = 0;
    Risposta a;
    campi >> n >> a.esito >> a.messaggi >> testoVuoto >> titoloVuoto >> imprevisto >> completo >> voci;
    a.testoVuoto = testoVuoto, a.titoloVuoto = titoloVuoto, a.imprevisto = imprevisto;
    a.documentoCompleto = completo, a.documentoConVoci = voci;
    std::string nomi;
    campi.get();  // the space before the names
    std::getline(campi, nomi);
    for (const std::string& nome : Dividi(nomi, '/'))
      if (!nome.empty()) a.scritti.push_back(nome);
    if (n != risposte.size()) break;
    risposte.push_back(std::move(a));
  }
  if (!inTempo) {
    guasto = "no answer within " + std::to_string(kSecondiLimite) + " s: the run hangs or runs away";
    return false;
  }
  if (WIFSIGNALED(stato)) {
    guasto = "the run crashed (signal " + std::to_string(WTERMSIG(stato)) + ")";
    return false;
  }
  if (!WIFEXITED(stato) || WEXITSTATUS(stato) != 0 || risposte.size() != prove.size()) {
    guasto = "the run ended without an answer (exit " + std::to_string(WIFEXITED(stato) ? WEXITSTATUS(stato) : -1) +
             "; a sanitizer report above tells why)";
    return false;
  }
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

  // The checks of one run that ended: a complete document, or an error
  // shown and nothing left in the output folder.
  void Controlla(const Risposta& a, const std::string& cosa) {
    SCOPED_TRACE(GetParam().form + ": " + cosa);
    const std::vector<std::string>& scritti = a.scritti;
    if (a.esito == static_cast<int>(EsitoConversione::Riuscita)) {
      EXPECT_FALSE(scritti.empty()) << "success without a document";
      if (d_->documento == TipoDocumento::XQXE && !scritti.empty()) {
        EXPECT_EQ(scritti, std::vector<std::string>{"prova.XQXE"});
        EXPECT_TRUE(a.documentoCompleto) << "an incomplete document";
        EXPECT_TRUE(a.documentoConVoci) << "a document without items";
      }
      return;
    }
    EXPECT_EQ(a.esito, static_cast<int>(EsitoConversione::Errore)) << "neither a document nor an error";
    EXPECT_GT(a.messaggi, 0) << "an error with no message";
    EXPECT_FALSE(a.testoVuoto);
    EXPECT_FALSE(a.titoloVuoto);
    EXPECT_FALSE(a.imprevisto) << "a damaged source told as a failure of the program";
    EXPECT_TRUE(scritti.empty()) << "an error left " << (scritti.empty() ? "" : scritti.front());
  }

  // Runs every damaged source in one child; a run that hung or crashed is
  // the last one looked at.
  void Verifica(const std::vector<Prova>& prove) {
    std::vector<Risposta> risposte;
    std::string guasto;
    const bool integro = EseguiConLimite(*d_, richiesta_, prove, uscita_, risposte, guasto);
    for (size_t n = 0; n < risposte.size(); ++n) Controlla(risposte[n], prove[n].cosa);
    if (!integro)
      ADD_FAILURE() << GetParam().form << ": "
                    << (risposte.size() < prove.size() ? prove[risposte.size()].cosa : std::string("after the last run"))
                    << ": " << guasto;
  }

  const DescrittoreConvertitore* d_ = nullptr;
  RichiestaLettura richiesta_;
  std::vector<std::string> campione_;  // absolute paths of the sample's parts
  std::string lavoro_, uscita_;
};

TEST_P(RobustezzaDanni, CampioneDanneggiato) {
  if (campione_.empty()) GTEST_SKIP() << "no sample source of this kind can be made here";
  std::vector<Prova> prove;
  if (d_->sorgente == TipoSorgente::Cartella) {
    // Every file of the folder damaged alike.
    const std::string cartella = lavoro_ + "cartella/";
    auto file = std::make_shared<std::vector<std::pair<std::string, std::string>>>();  // name, bytes
    size_t minimo = SIZE_MAX;
    for (const fs::directory_entry& f : fs::directory_iterator(campione_.front()))
      if (f.is_regular_file()) {
        file->emplace_back(f.path().filename().string(), Leggi(f.path().string()));
        minimo = std::min(minimo, file->back().second.size());
      }
    ASSERT_FALSE(file->empty());
    for (const Danno& danno : Danni(minimo)) {
      if (const Esclusione* e = Escluso(danno.nome)) {
        std::cout << "[ ESCLUSO  ] " << e->form << " " << danno.nome << ": " << e->perche << "\n";
        continue;
      }
      prove.push_back({danno.nome, [cartella, file, danno] {
                         fs::remove_all(cartella);
                         fs::create_directories(cartella);
                         for (const auto& [nome, byte] : *file) Scrivi(cartella + nome, danno.applica(byte));
                         return cartella;
                       }});
    }
    Verifica(prove);
    return;
  }
  for (size_t i = 0; i < campione_.size(); ++i) {
    auto byte = std::make_shared<const std::string>(Leggi(campione_[i]));
    // Named as the sample, so that a reader that looks at the name or the
    // extension sees the one it expects.
    const std::string danneggiato = lavoro_ + fs::path(campione_[i]).filename().string();
    for (const Danno& danno : Danni(byte->size())) {
      const std::string cosa = "part " + std::to_string(i) + ", " + danno.nome;
      if (const Esclusione* e = Escluso(danno.nome)) {
        std::cout << "[ ESCLUSO  ] " << e->form << " " << cosa << ": " << e->perche << "\n";
        continue;
      }
      std::vector<std::string> parti = campione_;
      parti[i] = danneggiato;
      prove.push_back({cosa, [danneggiato, byte, danno, sorgente = Unisci(parti)] {
                         Scrivi(danneggiato, danno.applica(*byte));
                         return sorgente;
                       }});
    }
  }
  Verifica(prove);
}

INSTANTIATE_TEST_SUITE_P(Convertitori, RobustezzaDanni, ::testing::ValuesIn(Campioni()),
                         [](const ::testing::TestParamInfo<Campione>& i) { return i.param.form; });

}  // namespace
}  // namespace tarivox::test::registro
