// The driver refuses, for every registered converter, what the form cannot
// express: a key the row does not have, a value outside the row's values (an
// element of a list among them) and a number outside its bounds. Each is a
// usage error, told before anything is read or written.
#include <gtest/gtest.h>

#include <filesystem>

#include "driver/driver_support.h"
#include "registro/registrotest.h"

namespace tarivox::test::registro {
namespace {

namespace fs = std::filesystem;

struct Caso {
  std::string opzione;  // key=value
  std::string testo;    // part of what the driver prints
};

// The options a row's form cannot express.
std::vector<Caso> FuoriDallaRiga(const DescrittoreConvertitore& d) {
  std::vector<Caso> casi = {{"chiave_inesistente=1", "opzione sconosciuta"}};
  for (const OpzioneConvertitore& o : d.opzioni) {
    const std::string fuori = "valore-inesistente";
    if (!o.valori.empty()) {
      casi.push_back({o.chiave + "=" + fuori, "valore \"" + fuori + "\" non ammesso"});
      if (o.lista) casi.push_back({o.chiave + "=" + o.valori.front() + "," + fuori, "non ammesso"});
      else casi.push_back({o.chiave + "=", "valore \"\" non ammesso"});
    }
    if (o.numero) {
      casi.push_back({o.chiave + "=dieci", "un numero intero"});
      casi.push_back({o.chiave + "=" + std::to_string(o.numero->massimo + 1), "un numero intero"});
    }
  }
  return casi;
}

TEST(RegistroDriver, OgniValoreFuoriDallaRigaEUnErroreDUso) {
  const std::string out = driver::Cartella("fuori-dalla-riga");
  for (const DescrittoreConvertitore& d : Convertitori()) {
    const Campione* c = nullptr;
    for (const Campione& x : Campioni())
      if (x.form == d.form) c = &x;
    ASSERT_NE(c, nullptr) << d.form;
    for (const Caso& caso : FuoriDallaRiga(d)) {
      SCOPED_TRACE(std::string(d.form) + " " + caso.opzione);
      const driver::Uscita u = driver::Esegui({"--caption", c->caption, "--source", out + "/manca", "--output-dir",
                                               out, "--output-name", "x", caso.opzione});
      EXPECT_EQ(u.codice, 2) << u.testo;
      EXPECT_NE(u.testo.find(caso.testo), std::string::npos) << u.testo;
    }
  }
  EXPECT_TRUE(fs::is_empty(out));
}

// The STR form makes these choices with radio buttons, check boxes and spins
// of fixed ranges: a value none of them gives is the driver's to refuse, not
// the reader's.
TEST(RegistroDriver, SceltePrefissateDelloSTR) {
  const std::string out = driver::Cartella("str-fuori");
  for (const char* opzione : {"unita=nome", "codice=pad", "ridotta=lunga", "ancheridotta=forse", "supercapitolo=4",
                              "capitolo=0", "subcapitolo=", "livelli=1,6", "decimali=10"}) {
    SCOPED_TRACE(opzione);
    const driver::Uscita u =
        driver::Esegui({"--caption", "Listini, EP, Computi e Contabilita' - STR linea 32 Soft v.1.0", "--source",
                        out + "/manca.mdb", "--output-dir", out, "--output-name", "x", opzione});
    EXPECT_EQ(u.codice, 2) << u.testo;
    EXPECT_NE(u.testo.find("non ammesso"), std::string::npos) << u.testo;
  }
  EXPECT_TRUE(fs::is_empty(out));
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
