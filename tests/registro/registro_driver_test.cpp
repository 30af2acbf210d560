// The driver refuses, for every registered converter, what the form cannot
// express: a key the row does not have, a value outside the row's values (an
// element of a list among them) and a number outside its bounds. Each is a
// usage error, told before anything is read or written.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <utility>

#include "Platform/codepage.h"
#include "Shared/core/TabellaProcedure.h"
#include "driver/driver_support.h"
#include "registro/registrotest.h"

namespace tarivox::test::registro {
namespace {

namespace fs = std::filesystem;

struct Caso {
  std::string opzione;  // key=value
  std::string testo;    // part of what the driver prints
  std::string tipo;     // the kind of value the form cannot express
};

// The options a row's form cannot express.
std::vector<Caso> FuoriDallaRiga(const DescrittoreConvertitore& d) {
  std::vector<Caso> casi = {{"chiave_inesistente=1", "opzione sconosciuta", "chiave"}};
  for (const OpzioneConvertitore& o : d.opzioni) {
    const std::string fuori = "valore-inesistente";
    if (!o.valori.empty()) {
      casi.push_back({o.chiave + "=" + fuori, "valore \"" + fuori + "\" non ammesso", "valore"});
      if (o.lista) casi.push_back({o.chiave + "=" + o.valori.front() + "," + fuori, "non ammesso", "elemento"});
      else casi.push_back({o.chiave + "=", "valore \"\" non ammesso", "vuoto"});
    }
    if (o.numero) {
      casi.push_back({o.chiave + "=dieci", "un numero intero", "numero"});
      casi.push_back({o.chiave + "=" + std::to_string(o.numero->massimo + 1), "un numero intero", "numero"});
    }
  }
  return casi;
}

// Every row's values checked where the driver and the form check them
// (CompletaOpzioni), with the text the driver prints; the driver itself is
// started once for each kind of value and each kind of row (its source and
// its document), to show the usage error's exit code and that nothing is
// read or written.
TEST(RegistroDriver, OgniValoreFuoriDallaRigaEUnErroreDUso) {
  const std::string out = driver::Cartella("fuori-dalla-riga");
  std::set<std::string> tipiProvati;
  std::set<std::pair<int, int>> righeProvate;  // kind of source, kind of document
  for (const DescrittoreConvertitore& d : Convertitori()) {
    const Campione* c = nullptr;
    for (const Campione& x : Campioni())
      if (x.form == d.form) c = &x;
    ASSERT_NE(c, nullptr) << d.form;
    for (const Caso& caso : FuoriDallaRiga(d)) {
      SCOPED_TRACE(std::string(d.form) + " " + caso.opzione);
      const size_t uguale = caso.opzione.find('=');
      try {
        CompletaOpzioni(d, {{caso.opzione.substr(0, uguale), caso.opzione.substr(uguale + 1)}});
        ADD_FAILURE() << "accepted";
      } catch (const ErroreOpzione& e) {
        EXPECT_NE(std::string(e.what()).find(caso.testo), std::string::npos) << e.what();
      }
      const bool nuovoTipo = tipiProvati.insert(caso.tipo).second;
      const bool nuovaRiga =
          righeProvate.insert({static_cast<int>(d.sorgente), static_cast<int>(d.documento)}).second;
      if (!nuovoTipo && !nuovaRiga) continue;
      const driver::Uscita u = driver::EseguiProcesso({"--caption", c->caption, "--source", out + "/manca",
                                                       "--output-dir", out, "--output-name", "x", caso.opzione});
      EXPECT_EQ(u.codice, 2) << u.testo;
      // The driver speaks the language of the procedure's edition: the
      // Italian text for an Italian row, the option's key for the others.
      if (TrovaProcedura(Edizione::IT, Utf8ToCp1252(c->caption)))
        EXPECT_NE(u.testo.find(caso.testo), std::string::npos) << u.testo;
      else
        EXPECT_NE(u.testo.find(caso.opzione.substr(0, uguale)), std::string::npos) << u.testo;
    }
  }
  EXPECT_EQ(tipiProvati.size(), 5u) << "a kind of value no row has any more";
  EXPECT_TRUE(fs::is_empty(out));
}

// The STR form makes these choices with radio buttons, check boxes and spins
// of fixed ranges: a value none of them gives is the driver's to refuse, not
// the reader's.
TEST(RegistroDriver, SceltePrefissateDelloSTR) {
  const DescrittoreConvertitore* d = TrovaConvertitore("TWinSTRLin32SoftXML");
  ASSERT_NE(d, nullptr);
  for (const auto& [chiave, valore] : std::vector<std::pair<std::string, std::string>>{
           {"unita", "nome"}, {"codice", "pad"}, {"ridotta", "lunga"}, {"ancheridotta", "forse"},
           {"supercapitolo", "4"}, {"capitolo", "0"}, {"subcapitolo", ""}, {"livelli", "1,6"}, {"decimali", "10"}}) {
    SCOPED_TRACE(chiave + "=" + valore);
    try {
      CompletaOpzioni(*d, {{chiave, valore}});
      ADD_FAILURE() << "accepted";
    } catch (const ErroreOpzione& e) {
      EXPECT_NE(std::string(e.what()).find("non ammesso"), std::string::npos) << e.what();
    }
  }
}

// A table's name that holds a ",": written "\," in the list, it reaches the
// reader as one name (the shared database has no such table, so the reader
// names it as missing); a "\" that escapes nothing is a usage error.
TEST(RegistroDriver, TabellaConLaVirgolaNellaLista) {
  const std::string mdb = std::string(TARIVOX_SHARED_FIXTURES) + "/access/liguria/PREZZARI_LIGURI.mdb";
  if (!fs::exists(mdb)) GTEST_SKIP() << "no shared sample";
  const std::string out = driver::Cartella("lista-virgola");
  const char* const kLiguria = "Prezzari dell'UNIONCAMERE LIGURI";
  driver::Uscita u = driver::Esegui({"--caption", kLiguria, "--source", mdb, "--output-dir", out, "--output-name", "x",
                                     "tabelle=Listino\\,Imperia,Listino_Savona"});
  EXPECT_EQ(u.codice, 1) << u.testo;
  EXPECT_NE(u.testo.find("Tabella \"Listino,Imperia\" non trovata"), std::string::npos) << u.testo;
  u = driver::Esegui({"--caption", kLiguria, "--source", mdb, "--output-dir", out, "--output-name", "x",
                      "tabelle=Listino_Imperia\\"});
  EXPECT_EQ(u.codice, 2) << u.testo;
  EXPECT_TRUE(fs::is_empty(out));
}

}  // namespace
}  // namespace tarivox::test::registro
