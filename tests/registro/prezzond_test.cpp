// Every registered converter whose sample is text, with one of its prices
// written "n.d.": the list still converts, with every item, the item at
// price 0, and one warning more that quotes the text as written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <pugixml.hpp>

#include "Platform/codepage.h"
#include "registro/registrotest.h"
#include "support/testsupport.h"

namespace tarivox::test::registro {
namespace {

namespace fs = std::filesystem;

struct Voce {
  std::string tariffa;
  double prezzo = 0;
};

std::vector<Voce> Voci(const std::string& documento) {
  pugi::xml_document doc;
  std::vector<Voce> voci;
  if (!doc.load_file(documento.c_str())) return voci;
  for (const pugi::xpath_node& n : doc.select_nodes("/QxeDocumento/QxeMisurazioni/QxeElencoPrezzi/EPItem"))
    voci.push_back({n.node().child_value("Tariffa"), n.node().child("Prezzo1").text().as_double()});
  return voci;
}

// The ways a list may write `prezzo`, longest first: "1.234,50",
// "1234,50", "1.234,5", "1234.50", "1234".
std::vector<std::string> Scritture(double prezzo) {
  std::vector<std::string> s;
  char b[64];
  for (int decimali : {2, 1, 3}) {
    std::snprintf(b, sizeof b, "%.*f", decimali, prezzo);
    std::string punto = b;
    if (std::stod(punto) != prezzo) continue;
    std::string virgola = punto;
    std::replace(virgola.begin(), virgola.end(), '.', ',');
    const size_t v = virgola.find(',');
    std::string migliaia = virgola;
    for (long i = static_cast<long>(v) - 3; i > 0; i -= 3) migliaia.insert(static_cast<size_t>(i), ".");
    for (const std::string& t : {migliaia, virgola, punto}) s.push_back(t);
  }
  if (prezzo == std::floor(prezzo)) s.push_back(std::to_string(static_cast<long long>(prezzo)));
  std::stable_sort(s.begin(), s.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  s.erase(std::unique(s.begin(), s.end()), s.end());
  return s;
}

// Where `t` stands in `byte` as a whole number: no digit, "," or "." right
// before or after it.
size_t TrovaNumero(const std::string& byte, const std::string& t) {
  auto cifra = [](char c) { return (c >= '0' && c <= '9') || c == ',' || c == '.'; };
  for (size_t at = byte.find(t); at != std::string::npos; at = byte.find(t, at + 1)) {
    const bool prima = at > 0 && cifra(byte[at - 1]);
    const bool dopo = at + t.size() < byte.size() && cifra(byte[at + t.size()]);
    if (!prima && !dopo) return at;
  }
  return std::string::npos;
}

class PrezzoNonNumero : public ::testing::TestWithParam<Campione> {};

TEST_P(PrezzoNonNumero, LaVoceAZeroEUnAvvisoCheLaNomina) {
  const Campione& c = GetParam();
  const DescrittoreConvertitore* d = TrovaConvertitore(c.form);
  ASSERT_NE(d, nullptr);
  if (d->documento != TipoDocumento::XQXE) GTEST_SKIP() << "writes no XQXE document";
  std::vector<std::string> parti;
  for (const std::string& p : Dividi(c.sorgente, ';')) parti.push_back(PercorsoCampione(p));
  // The sample's text files.
  std::vector<fs::path> testi;
  for (const fs::path& f : FileDelCampione(parti)) {
    const std::string b = Leggi(f);
    if (!b.empty() && b.find('\0') == std::string::npos) testi.push_back(f);
  }
  if (testi.empty()) GTEST_SKIP() << "no text sample";

  RichiestaLettura r;
  r.caption = Utf8ToCp1252(c.caption);
  r.opzioni = CompletaOpzioni(*d, OpzioniCampione(c));
  struct Corsa {
    std::vector<Voce> voci;
    std::vector<std::string> avvisi;
  };
  auto esegui = [&](const std::string& sorgente, const std::string& cosa) {
    const auto [ris, documento] = EseguiCampione(*d, r, sorgente, c.form + "-nd-" + cosa);
    return Corsa{Voci(documento), ris.avvisi};
  };
  const Corsa originale = esegui(Unisci(parti), "originale");
  const bool italiano = c.form.rfind("TWinEN_", 0) != 0 && c.form.rfind("TWinFR_", 0) != 0 &&
                        c.form.rfind("TWinPTB_", 0) != 0;

  // The first priced item whose price the source writes in one of the usual
  // ways, that text replaced by "n.d." padded to its width (columns stay).
  for (const Voce& v : originale.voci) {
    if (v.prezzo <= 0) continue;
    for (const std::string& t : Scritture(v.prezzo)) {
      const fs::path* file = nullptr;
      size_t at = std::string::npos;
      for (const fs::path& f : testi)
        if ((at = TrovaNumero(Leggi(f), t)) != std::string::npos) {
          file = &f;
          break;
        }
      if (!file) continue;
      std::string nd = "n.d.";
      if (t.size() > nd.size()) nd = std::string(t.size() - nd.size(), ' ') + nd;
      // The sample copied with its folders and names, the one file changed.
      const std::string radice = CartellaDiTest(c.form + "-nd-sorgente");
      std::vector<std::string> nuove;
      for (const std::string& p : parti) {
        const fs::path dest = fs::path(radice) / fs::path(p).filename();
        fs::copy(p, dest, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        nuove.push_back(dest.string());
      }
      const fs::path cambiato =
          fs::is_directory(fs::path(file->parent_path()))
              && std::find(parti.begin(), parti.end(), file->string()) == parti.end()
          ? fs::path(radice) / file->parent_path().filename() / file->filename()
          : fs::path(radice) / file->filename();
      std::string modificato = Leggi(*file);
      modificato.replace(at, t.size(), nd);
      Scrivi(cambiato.string(), modificato);
      SCOPED_TRACE("\"" + t + "\" of " + v.tariffa + " written \"n.d.\" in " + file->filename().string());
      const Corsa nd_ = esegui(Unisci(nuove), "nd");
      ASSERT_EQ(nd_.voci.size(), originale.voci.size());
      size_t azzerate = 0;
      for (size_t i = 0; i < nd_.voci.size(); ++i) {
        EXPECT_EQ(nd_.voci[i].tariffa, originale.voci[i].tariffa);
        if (nd_.voci[i].prezzo != originale.voci[i].prezzo) {
          ++azzerate;
          // The unreadable price counts 0: the item's price is 0, or less
          // where the source gives it from several rates (a low and a high).
          EXPECT_LT(nd_.voci[i].prezzo, originale.voci[i].prezzo) << nd_.voci[i].tariffa;
          if (italiano) EXPECT_EQ(nd_.voci[i].prezzo, 0) << nd_.voci[i].tariffa;
        }
      }
      EXPECT_LE(azzerate, 1u);
      const size_t nuovi = nd_.avvisi.size() - std::min(nd_.avvisi.size(), originale.avvisi.size());
      ASSERT_EQ(nuovi, 1u);
      EXPECT_TRUE(std::any_of(nd_.avvisi.begin(), nd_.avvisi.end(),
                              [](const std::string& a) { return a.find("n.d.") != std::string::npos; }))
          << nd_.avvisi.back();
      return;
    }
  }
  GTEST_SKIP() << "no priced item whose price the sample writes plainly";
}

INSTANTIATE_TEST_SUITE_P(Convertitori, PrezzoNonNumero, ::testing::ValuesIn(Campioni()),
                         [](const ::testing::TestParamInfo<Campione>& i) { return i.param.form; });

}  // namespace
}  // namespace tarivox::test::registro
