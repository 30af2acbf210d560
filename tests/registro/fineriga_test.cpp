// Every registered converter whose sample is text reads it alike whatever
// the line ends and whether a UTF-8 byte-order mark leads it: the sample as
// it is, with LF, with CR alone, and in UTF-8 with a mark give the same
// items, texts and prices.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <pugixml.hpp>

#include "Platform/codepage.h"
#include "Shared/core/routines.h"
#include "registro/registrotest.h"
#include "support/testsupport.h"

namespace tarivox::test::registro {
namespace {

namespace fs = std::filesystem;

// A file of text: no NUL byte.
bool DiTesto(const std::string& byte) { return byte.find('\0') == std::string::npos; }

enum class Variante { LF, CR, BomUtf8 };

// Lists typed in the DOS code page: their UTF-8 form is made from that page
// (their reader reads a file with the mark as UTF-8 text).
bool PaginaDos(const std::string& form) { return form == "TWinBologna97"; }

std::string Trasforma(const std::string& byte, Variante v, bool paginaDos) {
  // The lines as the sample ends them (CR LF or LF).
  std::string righe;
  righe.reserve(byte.size());
  for (size_t i = 0; i < byte.size(); ++i) {
    if (byte[i] == '\r' && i + 1 < byte.size() && byte[i + 1] == '\n') continue;
    righe += byte[i];
  }
  switch (v) {
    case Variante::LF:
      return righe;
    case Variante::CR:
      std::replace(righe.begin(), righe.end(), '\n', '\r');
      return righe;
    case Variante::BomUtf8: {
      std::string t;
      for (char c : righe) t += c == '\n' ? std::string("\r\n") : std::string(1, c);
      // A sample already in UTF-8 keeps its bytes: only the mark is added.
      if (paginaDos) return "\xEF\xBB\xBF" + Cp1252ToUtf8(ConvertiDaOem(t));
      return "\xEF\xBB\xBF" + (IsValidUtf8(t) ? t : Cp1252ToUtf8(t));
    }
  }
  return righe;
}

// The items of a written document, one line each, and its level texts.
std::vector<std::string> Contenuto(const std::string& documento) {
  pugi::xml_document doc;
  std::vector<std::string> righe;
  if (!doc.load_file(documento.c_str())) return {"(no document)"};
  for (const pugi::xpath_node& n : doc.select_nodes("/QxeDocumento/QxeMisurazioni/QxeElencoPrezzi/EPItem")) {
    std::string r;
    for (pugi::xml_node c : n.node().children()) r += std::string(c.name()) + "=" + c.child_value() + " ";
    righe.push_back(r);
  }
  for (const char* livello : {"SuperCapitoli", "Capitoli", "SubCapitoli"})
    for (const pugi::xpath_node& n : doc.select_nodes((std::string("//QxeElenco") + livello + "/*").c_str()))
      righe.push_back(std::string(livello) + " " + n.node().child_value("DesEstesa"));
  return righe;
}

class FineRiga : public ::testing::TestWithParam<Campione> {};

TEST_P(FineRiga, LoStessoDocumentoConOgniFineRigaEConIlSegnoUtf8) {
  const Campione& c = GetParam();
  const DescrittoreConvertitore* d = TrovaConvertitore(c.form);
  ASSERT_NE(d, nullptr);
  if (d->documento != TipoDocumento::XQXE) GTEST_SKIP() << "writes no XQXE document";
  std::vector<std::string> parti;
  for (const std::string& p : Dividi(c.sorgente, ';')) parti.push_back(PercorsoCampione(p));
  const std::vector<fs::path> file = FileDelCampione(parti);
  if (file.empty() || !std::all_of(file.begin(), file.end(), [](const fs::path& f) { return DiTesto(Leggi(f)); }))
    GTEST_SKIP() << "no text sample";

  RichiestaLettura r;
  r.caption = Utf8ToCp1252(c.caption);
  r.opzioni = CompletaOpzioni(*d, OpzioniCampione(c));
  auto esegui = [&](const std::string& sorgente, const std::string& cosa) {
    return Contenuto(EseguiCampione(*d, r, sorgente, c.form + "-" + cosa).second);
  };
  const std::vector<std::string> atteso = esegui(Unisci(parti), "originale");
  ASSERT_FALSE(atteso.empty());

  for (const auto& [v, nome] : {std::pair{Variante::LF, "lf"}, std::pair{Variante::CR, "cr"},
                                std::pair{Variante::BomUtf8, "bom"}}) {
    SCOPED_TRACE(nome);
    // The same folders and names, so that a reader that looks for its files
    // by name finds them.
    const std::string radice = CartellaDiTest(c.form + "-sorgente-" + nome);
    std::vector<std::string> nuove;
    for (const std::string& p : parti) {
      const fs::path dest = fs::path(radice) / fs::path(p).filename();
      if (fs::is_directory(p)) {
        fs::create_directories(dest);
        for (const fs::directory_entry& f : fs::directory_iterator(p))
          if (f.is_regular_file())
            Scrivi((dest / f.path().filename()).string(), Trasforma(Leggi(f.path()), v, PaginaDos(c.form)));
      } else {
        Scrivi(dest.string(), Trasforma(Leggi(p), v, PaginaDos(c.form)));
      }
      nuove.push_back(dest.string());
    }
    EXPECT_EQ(esegui(Unisci(nuove), nome), atteso);
  }
}

INSTANTIATE_TEST_SUITE_P(Convertitori, FineRiga, ::testing::ValuesIn(Campioni()),
                         [](const ::testing::TestParamInfo<Campione>& i) { return i.param.form; });

}  // namespace
}  // namespace tarivox::test::registro
