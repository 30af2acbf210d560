// Helpers of the driver's integration tests: a run of tarivox-run with its
// exit code and printed text, a fresh output folder, and the items and
// levels of a written XQXE document.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <pugixml.hpp>
#include <ranges>
#include <sstream>
#include <string>
#include <vector>

#include "driver/eseguiriga.h"
#include "support/testsupport.h"

namespace tarivox::test::driver {

namespace fs = std::filesystem;

inline std::string Virgolette(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

struct Uscita {
  int codice = -1;
  std::string testo;
};

// A run of tarivox-run as a process, for the tests of its command line.
inline Uscita EseguiProcesso(const std::vector<std::string>& argomenti) {
  std::string comando = TARIVOX_RUN;
  for (const std::string& a : argomenti) comando += " " + Virgolette(a);
  comando += " 2>&1";
  Uscita u;
  FILE* p = popen(comando.c_str(), "r");
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) u.testo.append(buf.data(), n);
  int stato = pclose(p);
  u.codice = WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
  return u;
}

// The same run made in the test's own process: what tarivox-run would print
// on its standard output and error, in the order it prints it, and its exit
// status. No process is started for it.
inline Uscita Esegui(const std::vector<std::string>& argomenti) {
  std::ostringstream testo;
  Uscita u;
  u.codice = EseguiRiga(argomenti, testo, testo);
  u.testo = testo.str();
  return u;
}

// A fresh folder (without the trailing "/"), removed when the test process ends.
inline std::string Cartella(const std::string& nome) {
  std::string p = CartellaDiTest(nome);
  p.pop_back();
  return p;
}

inline std::string Dato(const std::string& nome) { return std::string(TARIVOX_IT_DATA) + "/" + nome; }

// One line per item: ID, code, long text, unit, price and level IDs.
inline std::vector<std::string> Voci(const pugi::xml_document& doc) {
  std::vector<std::string> out;
  for (pugi::xml_node v : doc.select_nodes("/QxeDocumento/QxeMisurazioni/QxeElencoPrezzi/EPItem")
                              | std::views::transform([](const pugi::xpath_node& n) { return n.node(); })) {
    out.push_back(std::string(v.attribute("ID").value()) + "|" + v.child_value("Tariffa") + "|" +
                  v.child_value("DesEstesa") + "|" + v.child_value("UnMisura") + "|" + v.child_value("Prezzo1") +
                  "|" + v.child_value("IDSpCap") + "|" + v.child_value("IDCap") + "|" + v.child_value("IDSbCap"));
  }
  return out;
}

// One line per level record of a list: ID and long text.
inline std::vector<std::string> Livelli(const pugi::xml_document& doc, const std::string& lista) {
  std::vector<std::string> out;
  for (const pugi::xpath_node& n :
       doc.select_nodes(("/QxeDocumento/QxeDatiGenerali/QxeDGCapitoliCategorie/" + lista + "/*").c_str()))
    out.push_back(std::string(n.node().attribute("ID").value()) + "|" + n.node().child_value("DesEstesa"));
  return out;
}

// A run of a procedure and the XQXE document it wrote.
struct Documento {
  Uscita uscita;
  pugi::xml_document doc;
};

// Runs a procedure into a fresh folder, named `nome` as its document, and
// loads the document it wrote.
inline void Converti(Documento& d, const std::string& nome, const std::vector<std::string>& argomenti) {
  std::string out = Cartella(nome);
  std::vector<std::string> a = argomenti;
  for (const std::string& s : {std::string("--output-dir"), out, std::string("--output-name"), nome}) a.push_back(s);
  d.uscita = Esegui(a);
  ASSERT_EQ(d.uscita.codice, 0) << d.uscita.testo;
  ASSERT_TRUE(d.doc.load_file((out + "/" + nome + ".XQXE").c_str()));
  fs::remove_all(out);
}

// A refused run: exit 1, the expected text printed, nothing written.
inline void Rifiuta(const std::string& caption, const std::string& sorgente, const std::string& testo,
                    const std::vector<std::string>& opzioni = {}) {
  SCOPED_TRACE(caption + " " + sorgente);
  std::string out = Cartella("rifiuto");
  std::vector<std::string> argomenti = {"--caption", caption, "--source", sorgente, "--output-dir", out,
                                        "--output-name", "x"};
  argomenti.insert(argomenti.end(), opzioni.begin(), opzioni.end());
  Uscita u = Esegui(argomenti);
  EXPECT_EQ(u.codice, 1) << u.testo;
  EXPECT_NE(u.testo.find(testo), std::string::npos) << u.testo;
  EXPECT_TRUE(fs::is_empty(out));
  fs::remove_all(out);
}

}  // namespace tarivox::test::driver
