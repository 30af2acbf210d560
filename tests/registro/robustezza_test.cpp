// Every registered converter on sources it cannot read: missing, empty,
// garbage, and cut short at many points of its sample. Each run ends with an
// error shown and nothing written, or, when a shorter source is itself
// valid, with a complete document; never with a crash, a hang, or success
// without a document. The readers run in-process through the registry, as
// the form and the driver run them, so the sanitizer build covers them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>

#include "Platform/codepage.h"
#include "Shared/core/messaggi.h"
#include "registro/registrotest.h"
#include "support/testsupport.h"

namespace tarivox::test::registro {
namespace {

namespace fs = std::filesystem;

// Samples up to this size are cut at every byte; larger ones at an even
// spread of this many points, so the sanitizer run stays short.
constexpr size_t kTagliTutti = 600;
constexpr size_t kTagliDistribuiti = 256;

// Rows whose files are independent parts of one list (the bulletins the user
// picks together): an empty or unreadable part leaves the others, which
// still give a document.
const std::vector<std::string> kPartiIndipendenti = {"TWinTassinari"};

bool PartiIndipendenti(const std::string& form) {
  return std::find(kPartiIndipendenti.begin(), kPartiIndipendenti.end(), form) != kPartiIndipendenti.end();
}

// Bytes that are no format at all, the same on every run.
std::string Spazzatura(size_t n) {
  std::string s(n, '\0');
  uint32_t x = 2463534242u;
  for (char& c : s) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x & 0xFF);
  }
  return s;
}

std::vector<size_t> Tagli(size_t dimensione) {
  std::vector<size_t> tagli;
  if (dimensione <= kTagliTutti) {
    for (size_t n = 0; n < dimensione; ++n) tagli.push_back(n);
  } else {
    for (size_t k = 0; k < kTagliDistribuiti; ++k) tagli.push_back(k * dimensione / kTagliDistribuiti);
  }
  return tagli;
}

struct Esito {
  EsitoConversione esito;
  std::vector<SinkRegistrato::Messaggio> messaggi;
};

// One run of a registry row, as the driver makes it, into `uscita`.
Esito Esegui(const DescrittoreConvertitore& d, const RichiestaLettura& r, const std::string& uscita) {
  SinkRegistrato sink;
  ProprietarioExportStandard proprietario;
  ContestoConversione ctx;
  Esito e;
  e.esito = EseguiConvertitoreSenzaForm(d, r, uscita, "prova", proprietario, ctx).esito;
  e.messaggi = sink.messaggi;
  return e;
}

class Robustezza : public ::testing::TestWithParam<Campione> {
 protected:
  void SetUp() override {
    d_ = TrovaConvertitore(GetParam().form);
    ASSERT_NE(d_, nullptr);
    richiesta_.caption = Utf8ToCp1252(GetParam().caption);
    richiesta_.opzioni = CompletaOpzioni(*d_, OpzioniCampione(GetParam()));
    for (const std::string& p : Dividi(GetParam().sorgente, ';')) campione_.push_back(PercorsoCampione(p));
    lavoro_ = CartellaDiTest(GetParam().form);
    uscita_ = CartellaDiTest(GetParam().form + "-uscita");
  }

  // The source with part `i` replaced by `sostituto`; a source of one part
  // (or none: no sample) is `sostituto` alone.
  std::string ConParte(size_t i, const std::string& sostituto) const {
    if (campione_.size() < 2) return sostituto;
    std::vector<std::string> parti = campione_;
    parti[i] = sostituto;
    return Unisci(parti);
  }
  // A file in the work folder named as part `i` of the sample, so that a
  // reader that looks at the extension sees the one it expects.
  std::string FileDiLavoro(size_t i, const std::string& prefisso) const {
    const std::string nome = i < campione_.size() ? fs::path(campione_[i]).filename().string() : "sorgente.dat";
    return lavoro_ + prefisso + nome;
  }
  size_t Parti() const { return std::max<size_t>(campione_.size(), 1); }

  // Runs the row on `sorgente`. `deveFallire`: a source no reader can take.
  void Verifica(const std::string& sorgente, bool deveFallire, const std::string& cosa) {
    SCOPED_TRACE(GetParam().form + ": " + cosa);
    RichiestaLettura r = richiesta_;
    r.sorgente = sorgente;
    for (const fs::directory_entry& f : fs::directory_iterator(uscita_)) fs::remove_all(f.path());
    Esito e = Esegui(*d_, r, uscita_);
    std::vector<std::string> scritti;
    for (const fs::directory_entry& f : fs::directory_iterator(uscita_))
      scritti.push_back(f.path().filename().string());

    if (e.esito == EsitoConversione::Riuscita) {
      ASSERT_FALSE(deveFallire) << "a run on this source ended as a success";
      ASSERT_FALSE(scritti.empty()) << "success without a document";
      if (d_->documento == TipoDocumento::XQXE) {
        EXPECT_EQ(scritti, std::vector<std::string>{"prova.XQXE"});
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((uscita_ + "prova.XQXE").c_str())) << "an incomplete document";
        EXPECT_TRUE(doc.select_node("/QxeDocumento/QxeMisurazioni/QxeElencoPrezzi/EPItem"))
            << "a document without items";
      }
      return;
    }
    EXPECT_EQ(e.esito, EsitoConversione::Errore) << "neither a document nor an error";
    ASSERT_FALSE(e.messaggi.empty()) << "an error with no message";
    EXPECT_FALSE(e.messaggi.back().testo.empty());
    EXPECT_FALSE(e.messaggi.back().titolo.empty());
    // A source the user can mend is told as such: the line that marks a
    // failure of the program is not in front of it.
    const std::string& testo = e.messaggi.back().testo;
    EXPECT_NE(testo.substr(0, testo.find("\r\n")), TestoMessaggio(msg::ErroreImprevisto)) << testo;
    EXPECT_TRUE(scritti.empty()) << "an error left " << scritti.front();
  }

  const DescrittoreConvertitore* d_ = nullptr;
  RichiestaLettura richiesta_;
  std::vector<std::string> campione_;  // absolute paths of the sample's parts
  std::string lavoro_, uscita_;
};

TEST_P(Robustezza, SorgenteMancanteVuotaOSpazzatura) {
  if (d_->sorgente == TipoSorgente::Server) GTEST_SKIP() << "the source is a server's name, not a file";
  if (d_->sorgente == TipoSorgente::Cartella) {
    // A folder that is not there, an empty one, and one whose files (named
    // as the sample's) hold garbage.
    Verifica(lavoro_ + "mancante/", true, "missing folder");
    Verifica(CartellaDiTest("vuota"), true, "empty folder");
    const std::string spazzatura = CartellaDiTest("spazzatura");
    if (campione_.empty()) Scrivi(spazzatura + "sorgente.dat", Spazzatura(4096));
    for (const std::string& c : campione_)
      for (const fs::directory_entry& f : fs::directory_iterator(c))
        if (f.is_regular_file()) Scrivi(spazzatura + f.path().filename().string(), Spazzatura(4096));
    Verifica(spazzatura, true, "folder of garbage");
    return;
  }
  Verifica(FileDiLavoro(0, "mancante-"), true, "missing source");
  for (size_t i = 0; i < Parti(); ++i) {
    const std::string vuoto = FileDiLavoro(i, "vuoto-");
    Scrivi(vuoto, "");
    const bool parteNecessaria = Parti() == 1 || !PartiIndipendenti(GetParam().form);
    Verifica(ConParte(i, vuoto), parteNecessaria, "empty part " + std::to_string(i));
    const std::string spazzatura = FileDiLavoro(i, "spazzatura-");
    Scrivi(spazzatura, Spazzatura(4096));
    Verifica(ConParte(i, spazzatura), parteNecessaria, "garbage part " + std::to_string(i));
  }
}

TEST_P(Robustezza, CampioneTroncato) {
  if (campione_.empty()) GTEST_SKIP() << "no sample source of this kind can be made here";
  // The whole sample converts: otherwise the cut ones prove nothing.
  Verifica(Unisci(campione_), false, "whole sample");
  if (d_->sorgente == TipoSorgente::Cartella) {
    // Each file of the folder cut in turn, the others whole.
    const std::string copia = lavoro_ + "cartella/";
    fs::copy(campione_.front(), copia, fs::copy_options::recursive);
    for (const fs::directory_entry& f : fs::directory_iterator(campione_.front())) {
      if (!f.is_regular_file()) continue;
      const std::string byte = Leggi(f.path().string());
      const std::string tagliato = copia + f.path().filename().string();
      for (size_t n : Tagli(byte.size())) {
        Scrivi(tagliato, std::string_view(byte).substr(0, n));
        Verifica(copia, false, f.path().filename().string() + " cut at " + std::to_string(n));
        if (HasFatalFailure()) return;
      }
      Scrivi(tagliato, byte);
    }
    return;
  }
  for (size_t i = 0; i < campione_.size(); ++i) {
    const std::string byte = Leggi(campione_[i]);
    const std::string tagliato = FileDiLavoro(i, "");
    for (size_t n : Tagli(byte.size())) {
      Scrivi(tagliato, std::string_view(byte).substr(0, n));
      const bool parteNecessaria = campione_.size() == 1 || !PartiIndipendenti(GetParam().form);
      Verifica(ConParte(i, tagliato), n == 0 && parteNecessaria,
               "part " + std::to_string(i) + " cut at " + std::to_string(n));
      if (HasFatalFailure()) return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Convertitori, Robustezza, ::testing::ValuesIn(Campioni()),
                         [](const ::testing::TestParamInfo<Campione>& i) { return i.param.form; });

}  // namespace
}  // namespace tarivox::test::registro
