// What the tests over the whole registry share: the sample source of each
// converter (campioni.inc) and the procedure rows that open a converter.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Shared/core/TabellaProcedure.h"
#include "Shared/core/registro.h"
#include "support/testsupport.h"

namespace tarivox::test::registro {

struct Campione {
  std::string form;
  std::string caption;   // UTF-8, as on tarivox-run's command line
  std::string sorgente;  // relative to tests/ ("@": to the shared fixtures); "" for none
  std::string opzioni;   // key=value pairs separated by blanks
};

// GoogleTest names a failing sample by its form class and source.
inline void PrintTo(const Campione& c, std::ostream* os) { *os << c.form << " (" << c.sorgente << ")"; }

inline const std::vector<Campione>& Campioni() {
  static const std::vector<Campione> campioni = {
#define CAMPIONE(classe, caption, sorgente, opzioni) {#classe, caption, sorgente, opzioni},
#include "registro/campioni.inc"
#undef CAMPIONE
  };
  return campioni;
}

// The non-empty parts of a text split at `sep`.
inline std::vector<std::string> Dividi(const std::string& s, char sep) {
  std::vector<std::string> parti;
  std::stringstream in(s);
  for (std::string p; std::getline(in, p, sep);)
    if (!p.empty()) parti.push_back(p);
  return parti;
}

// The parts of a several-file source joined as the form's edit joins them.
inline std::string Unisci(const std::vector<std::string>& parti) {
  std::string s;
  for (const std::string& p : parti) s += (s.empty() ? "" : ";") + p;
  return s;
}

// The options of a sample as the driver would be given them.
inline OpzioniRiga OpzioniCampione(const Campione& c) {
  OpzioniRiga o;
  for (const std::string& kv : Dividi(c.opzioni, ' ')) {
    const size_t uguale = kv.find('=');
    o[kv.substr(0, uguale)] = uguale == std::string::npos ? "" : kv.substr(uguale + 1);
  }
  return o;
}

// Where one part of a sample's source lies.
inline std::string PercorsoCampione(const std::string& parte) {
  if (!parte.empty() && parte[0] == '@') return tarivox::test::FixtureCondivisa(parte.substr(1));
  return std::string(TARIVOX_TESTS_DIR) + "/" + parte;
}

inline std::string Leggi(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

inline void Scrivi(const std::string& path, std::string_view byte) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(byte.data(), static_cast<std::streamsize>(byte.size()));
}

// The files of a sample's parts: a part that is a file, or the files of a
// part that is a folder.
inline std::vector<std::filesystem::path> FileDelCampione(const std::vector<std::string>& parti) {
  std::vector<std::filesystem::path> file;
  for (const std::string& p : parti) {
    if (std::filesystem::is_directory(p)) {
      for (const std::filesystem::directory_entry& f : std::filesystem::directory_iterator(p))
        if (f.is_regular_file()) file.push_back(f.path());
    } else {
      file.push_back(p);
    }
  }
  return file;
}

// One run of a registry row on `sorgente` in this process, as the driver
// makes it, into a fresh folder named after `cosa`; the run must succeed.
// Gives the run's result and the written document's path.
inline std::pair<RisultatoConversione, std::string> EseguiCampione(const DescrittoreConvertitore& d,
                                                                   const RichiestaLettura& r,
                                                                   const std::string& sorgente,
                                                                   const std::string& cosa) {
  const std::string uscita = CartellaDiTest(cosa);
  SinkRegistrato sink;
  ProprietarioExportStandard proprietario;
  ContestoConversione ctx;
  RichiestaLettura rr = r;
  rr.sorgente = sorgente;
  RisultatoConversione ris = EseguiConvertitoreSenzaForm(d, rr, uscita, "prova", proprietario, ctx);
  EXPECT_EQ(ris.esito, EsitoConversione::Riuscita)
      << cosa << ": " << (sink.messaggi.empty() ? "" : sink.messaggi.back().testo);
  return {std::move(ris), uscita + "prova.XQXE"};
}

// Every tree node of every edition that opens a converter form.
inline std::vector<const Procedura*> ProcedureConvertitore() {
  std::vector<const Procedura*> righe;
  for (Edizione e : {Edizione::IT, Edizione::FR, Edizione::EN, Edizione::ES, Edizione::PTB})
    for (const Procedura& p : TabellaProcedure(e))
      if (p.azione == AzioneProcedura::Convertitore) righe.push_back(&p);
  return righe;
}

}  // namespace tarivox::test::registro
