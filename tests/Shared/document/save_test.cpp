// Saving: the exact bytes of a small document, the atomic write under a failure
// at every write, and the memory a large price list takes to build and save.
#include <gtest/gtest.h>

#include <dirent.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/fileutil.h"
#include "Platform/tarivoxerror.h"
#include "Shared/document/XMLQxe.h"
#include "support/testsupport.h"

namespace tarivox {
namespace {

class CartellaTemporanea {
 public:
  CartellaTemporanea() {
    std::string modello = std::filesystem::temp_directory_path().string() + "/document_test.XXXXXX";
    std::vector<char> buf(modello.begin(), modello.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) std::abort();
    path_ = std::string(buf.data()) + "/";
  }
  ~CartellaTemporanea() {
    for (const std::string& f : Voci()) std::remove((path_ + f).c_str());
    ::rmdir(path_.c_str());
  }
  const std::string& Path() const { return path_; }
  std::vector<std::string> Voci() const {
    std::vector<std::string> v;
    if (DIR* d = ::opendir(path_.c_str())) {
      while (dirent* e = ::readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") v.push_back(e->d_name);
      ::closedir(d);
    }
    return v;
  }

 private:
  std::string path_;
};

// A price list as the exporter builds it: header, general data, settings,
// one item with a two-row analysis, the chapter lists and the empty bill item.
TXMLQxeDocumentoType DocumentoPiccolo() {
  auto doc = NewQxeDocumento();
  doc.SetCopyRight("(c) Kavro");
  doc.SetTipoDocumento("0");
  doc.SetTipoFormato(TipoFormatoXQXE);
  doc.SetVersione(VersioneFormatoXQXETesto);
  doc.SetSourceVersione("6.26");
  doc.SetSourceNome("Tarivox");
  doc.SetFgs("0");
  auto dg = doc.QxeDatiGenerali().QxeDGProgetto().QxeDGDatiGenerali();
  auto numeri = doc.QxeDatiGenerali().QxeDGConfigurazione().QxeDGConfigNumeri();
  auto ep = doc.QxeMisurazioni().QxeElencoPrezzi();
  doc.QxeMisurazioni().QxeVociComputo().Add();
  auto analisi = doc.QxeDatiGenerali().QxeDGModuli().QxeDGAnalisi();
  auto cc = doc.QxeDatiGenerali().QxeDGCapitoliCategorie();
  auto capitoli = cc.QxeDGCapitoli();
  (void)cc.QxeDGCategorie();
  analisi.SetSpeseUtili("-1");

  auto item = ep.Add();
  item.SetTariffa("A.01");
  item.SetDesRidotta("Scavo");
  item.SetDesEstesa("Scavo a mano\r\nin terreno \"sciolto\" & <umido>");
  item.SetUnMisura("m\xB3");
  item.SetPrezzo1("12.5");
  item.SetFlags("131584");
  item.SetID("2");
  item.SetAdrInternet("");
  auto an = item.QxeEPAnalisi();
  an.SetIDEP("0");
  an.SetSpese("15");
  for (const char* d : {"Operaio\x01 comune", "Nolo"}) {
    auto r = an.QxeEPAR().Add();
    r.SetID(std::to_string(an.QxeEPAR().Count()));
    r.SetDescrizione(d);
    r.SetQt("1");
  }
  auto cap = capitoli.Add();
  cap.SetID("1");
  cap.SetCodice("A");
  cap.SetDesEstesa("Scavi");
  dg.SetComune("Citt\xE0");
  numeri.SetLunghezza("0.2|0");
  return doc;
}

const char kAtteso[] =
    "<QxeDocumento><CopyRight>(c) Kavro</CopyRight><TipoDocumento>0</TipoDocumento>"
    "<TipoFormato>XMLQxe</TipoFormato><Versione>5.01</Versione><SourceVersione>6.26</SourceVersione>"
    "<SourceNome>Tarivox</SourceNome><Fgs>0</Fgs>"
    "<QxeDatiGenerali>"
    "<QxeDGProgetto><QxeDGDatiGenerali><Comune>Citt\xC3\xA0</Comune></QxeDGDatiGenerali></QxeDGProgetto>"
    "<QxeDGConfigurazione><QxeDGConfigNumeri><Lunghezza>0.2|0</Lunghezza></QxeDGConfigNumeri></QxeDGConfigurazione>"
    "<QxeDGModuli><QxeDGAnalisi><SpeseUtili>-1</SpeseUtili></QxeDGAnalisi></QxeDGModuli>"
    "<QxeDGCapitoliCategorie><QxeDGCapitoli><DGCapitoliItem ID=\"1\"><Codice>A</Codice>"
    "<DesEstesa>Scavi</DesEstesa></DGCapitoliItem></QxeDGCapitoli><QxeDGCategorie/></QxeDGCapitoliCategorie>"
    "</QxeDatiGenerali>"
    "<QxeMisurazioni><QxeElencoPrezzi><EPItem ID=\"2\"><Tariffa>A.01</Tariffa><DesRidotta>Scavo</DesRidotta>"
    "<DesEstesa>Scavo a mano\nin terreno \"sciolto\" &amp; &lt;umido&gt;</DesEstesa><UnMisura>m\xC2\xB3</UnMisura>"
    "<Prezzo1>12.5</Prezzo1><Flags>131584</Flags><AdrInternet/>"
    "<QxeEPAnalisi><IDEP>0</IDEP><Spese>15</Spese><QxeEPAR>"
    "<EPARItem ID=\"1\"><Descrizione>Operaio comune</Descrizione><Qt>1</Qt></EPARItem>"
    "<EPARItem ID=\"2\"><Descrizione>Nolo</Descrizione><Qt>1</Qt></EPARItem>"
    "</QxeEPAR></QxeEPAnalisi></EPItem></QxeElencoPrezzi>"
    "<QxeVociComputo><VCItem/></QxeVociComputo></QxeMisurazioni>"
    "</QxeDocumento>";

TEST(SalvataggioXQXE, SmallDocumentHasTheExactBytes) {
  CartellaTemporanea dir;
  auto doc = DocumentoPiccolo();
  const std::string target = dir.Path() + "Elenco.XQXE";
  doc.SaveToFile(target);
  EXPECT_EQ(LeggiFile(target), kAtteso);
  EXPECT_EQ(doc.Xml(), kAtteso);
  EXPECT_EQ(dir.Voci(), std::vector<std::string>{"Elenco.XQXE"});

  NewQxeDocumento().SaveToFile(target);  // replaces the previous file
  EXPECT_EQ(LeggiFile(target), "<QxeDocumento/>");
}

// Saves doc to path with its n-th write failing, for n = 1, 2, ... until a
// save goes through; each failure must be an error naming the file, after
// which Dopo(n) checks what is left. Gives the n of the save that went
// through.
template <class Dopo>
long SalvaGuastandoOgniScrittura(const TXMLQxeDocumentoType& doc, const std::string& path, Dopo dopo) {
  const std::string nome = path.substr(path.rfind('/') + 1);
  for (long n = 1; n < 10000; ++n) {
    SCOPED_TRACE("write " + std::to_string(n));
    ImpostaGuastoScrittura(n);
    bool fallito = false;
    try {
      doc.SaveToFile(path);
    } catch (const TarivoxError& e) {
      fallito = true;
      EXPECT_NE(e.Messaggio().find(nome), std::string::npos) << e.Messaggio();
    }
    ImpostaGuastoScrittura(0);
    if (!fallito) return n;
    dopo(n);
  }
  ADD_FAILURE() << "the save never went through";
  return 0;
}

TEST(SalvataggioXQXE, FailureAtAnyWriteLeavesNoFileAndKeepsTheOldOne) {
  CartellaTemporanea dir;
  // Big enough to be written in several chunks.
  auto doc = DocumentoPiccolo();
  auto ep = doc.QxeMisurazioni().QxeElencoPrezzi();
  for (int i = 0; i < 400; ++i) {
    auto item = ep.Add();
    item.SetTariffa("B." + std::to_string(i));
    item.SetDesEstesa(std::string(100, 'x'));
  }
  const std::string nuovo = dir.Path() + "Nuovo.XQXE";
  const std::string vecchio = dir.Path() + "Vecchio.XQXE";
  ScriviFileAtomico(vecchio, "contenuto precedente");

  const long n = SalvaGuastandoOgniScrittura(doc, nuovo, [&](long k) {
    EXPECT_EQ(dir.Voci(), std::vector<std::string>{"Vecchio.XQXE"});
    ImpostaGuastoScrittura(k);
    EXPECT_THROW(doc.SaveToFile(vecchio), TarivoxError);
    ImpostaGuastoScrittura(0);
    EXPECT_EQ(LeggiFile(vecchio), "contenuto precedente");
    EXPECT_EQ(dir.Voci(), std::vector<std::string>{"Vecchio.XQXE"});
  });
  EXPECT_GT(n, 3) << "the document should take several writes";
  pugi::xml_document letto;
  EXPECT_TRUE(letto.load_file(nuovo.c_str()));
  EXPECT_EQ(LeggiFile(nuovo), doc.Xml());

  // A folder that does not exist: an error, and nothing is created.
  EXPECT_THROW(doc.SaveToFile(dir.Path() + "manca/Elenco.XQXE"), TarivoxError);
}

// Long lists are made into markup a stretch at a time beside the writing:
// the file holds the items in their order, byte for byte what the markup of
// the whole tree made in one go holds, nested lists and escapes included; a
// write that fails anywhere in it ends the save with the error and leaves
// the old file as it was.
TEST(SalvataggioXQXE, LongListsKeepTheirOrderAndTheirBytes) {
  CartellaTemporanea dir;
  auto doc = DocumentoPiccolo();
  auto ep = doc.QxeMisurazioni().QxeElencoPrezzi();
  for (int i = 0; i < 20000; ++i) {
    auto item = ep.Add();
    item.SetTariffa("C." + std::to_string(i));
    item.SetDesEstesa(std::string(static_cast<std::size_t>(i % 300), 'a' + i % 26) + " <" + std::to_string(i) +
                      "> & \xE8");
    item.SetID(std::to_string(i + 3));
    if (i % 97 == 0) {
      auto an = item.QxeEPAnalisi();
      for (int r = 0; r < 3000 * (i == 970); ++r) an.QxeEPAR().Add().SetQt(std::to_string(r));
      an.SetSpese("15");
    }
  }
  const std::string nuovo = dir.Path() + "Lungo.XQXE";
  doc.SaveToFile(nuovo);
  const std::string atteso = doc.Xml();
  ASSERT_EQ(LeggiFile(nuovo), atteso);
  // The bytes this document gave when the checks below were written: a
  // change in the markup of the tree and of the save at once shows here.
  EXPECT_EQ(tarivox::test::Digest(atteso), "a1b67153b714926c");
  pugi::xml_document letto;
  ASSERT_TRUE(letto.load_string(atteso.c_str()));
  const auto voci = letto.child("QxeDocumento").child("QxeMisurazioni").child("QxeElencoPrezzi");
  int n = 0;
  for (auto v = voci.first_child(); v; v = v.next_sibling(), ++n)
    if (n > 0) ASSERT_EQ(std::string(v.child_value("Tariffa")), "C." + std::to_string(n - 1));
  EXPECT_EQ(n, 20001);

  ScriviFileAtomico(nuovo, "contenuto precedente");
  const long k = SalvaGuastandoOgniScrittura(doc, nuovo, [&](long) {
    EXPECT_EQ(LeggiFile(nuovo), "contenuto precedente");
    EXPECT_EQ(dir.Voci(), std::vector<std::string>{"Lungo.XQXE"});
  });
  // One write at least for each stretch of the list.
  EXPECT_GT(k, 20000 / 512);
  EXPECT_EQ(LeggiFile(nuovo), atteso);
}

// One item of a price list as an exporter fills it, through the tree
// (TXMLVoceAlbero) or straight in compact form (TXMLVoceCompatta): long texts
// the item before held too, or held twice by the item, a unit that now and
// then changes, a place now and then left out.
template <class Voce>
void RiempiVoce(const Voce& v, int i) {
  using E = TXMLEPItemType;
  const std::string estesa = "Descrizione della voce " + std::to_string(i / 3) + " con segni & <da> \"scrivere\"" +
                             std::string(static_cast<std::size_t>(40 + i % 50), 'x');
  v.Testo(E::k_Tariffa, "01.A." + std::to_string(i));
  v.Testo(E::k_DesRidotta, estesa);
  v.Testo(E::k_DesEstesa, estesa);
  v.Testo(E::k_UnMisura, i % 7 ? "m\xB3" : "kg");
  v.Testo(E::k_Prezzo1, std::to_string(i % 13));
  v.Testo(E::k_Data, "30/12/1899");
  if (i % 5) v.Testo(E::k_Flags, "512");
  v.Testo(E::k_ID, std::to_string(i + 2));
}

// A long list written as it comes is saved in stretches made on other
// threads, each begun from what the items before it left in their places:
// the file holds the bytes of the same list built in the tree, across the
// stretches and the blocks the list was kept in; a write that fails in the
// middle ends the save with the error and leaves the old file as it was.
TEST(SalvataggioXQXE, ListWrittenAsItComesIsSavedWithTheBytesOfTheTree) {
  CartellaTemporanea dir;
  auto albero = NewQxeDocumento();
  auto flusso = NewQxeDocumento();
  for (auto& doc : {albero, flusso}) doc.SetTipoFormato(TipoFormatoXQXE);
  auto ep = flusso.QxeMisurazioni().QxeElencoPrezzi();
  ep.ScriviVociSubito();
  TXMLVoceCompatta compatta(ep);
  for (int i = 0; i < 60000; ++i) {
    RiempiVoce(TXMLVoceAlbero(albero.QxeMisurazioni().QxeElencoPrezzi().Add()), i);
    compatta.Inizia();
    RiempiVoce(compatta, i);
    compatta.Fine();
  }
  // The last item stays in the tree until the next: one more, made there.
  for (auto& doc : {albero, flusso}) RiempiVoce(TXMLVoceAlbero(doc.QxeMisurazioni().QxeElencoPrezzi().Add()), 60000);
  for (auto& doc : {albero, flusso}) doc.QxeMisurazioni().QxeVociComputo().Add();
  const std::string atteso = albero.Xml();
  EXPECT_GT(atteso.size(), std::size_t{20} << 20);

  const std::string nuovo = dir.Path() + "Flusso.XQXE";
  flusso.SaveToFile(nuovo);
  EXPECT_TRUE(LeggiFile(nuovo) == atteso) << "the saved list differs from the tree";
  EXPECT_TRUE(flusso.Xml() == atteso) << "the markup of the list differs from the tree";

  ScriviFileAtomico(nuovo, "contenuto precedente");
  ImpostaGuastoScrittura(20);
  EXPECT_THROW(flusso.SaveToFile(nuovo), TarivoxError);
  ImpostaGuastoScrittura(0);
  EXPECT_EQ(LeggiFile(nuovo), "contenuto precedente");
  EXPECT_EQ(dir.Voci(), std::vector<std::string>{"Flusso.XQXE"});
}

TEST(SalvataggioXQXE, LargePriceListFitsInAFewTimesItsFileSize) {
  CartellaTemporanea dir;
  const std::string target = dir.Path() + "Grande.XQXE";
  std::size_t memoria = 0;
  {
    auto doc = NewQxeDocumento();
    doc.SetTipoFormato(TipoFormatoXQXE);
    auto ep = doc.QxeMisurazioni().QxeElencoPrezzi();
    const std::string lunga(180, 'l');
    for (int i = 0; i < 10000; ++i) {
      const std::string n = std::to_string(i);
      auto item = ep.Add();
      item.SetTariffa("01.A." + n);
      item.SetArticolo("");
      item.SetDesRidotta("Voce " + n);
      item.SetDesEstesa(lunga + n);
      item.SetUnMisura("m\xB3");
      item.SetPrezzo1("123.45");
      item.SetIDSpCap("1");
      item.SetIDCap("2");
      item.SetIDSbCap("0");
      item.SetData("30/12/1899");
      item.SetFlags("131584");
      item.SetID(std::to_string(i + 2));
      item.SetAdrInternet("");
      auto an = item.QxeEPAnalisi();
      an.SetSpese("15");
      an.SetUtili("10");
      for (int r = 1; r <= 2; ++r) {
        auto rigo = an.QxeEPAR().Add();
        rigo.SetID(std::to_string(r));
        rigo.SetTipo("1");
        rigo.SetDescrizione("Operaio qualificato");
        rigo.SetQt("1.5");
        rigo.SetPrezzo("30.2");
      }
    }
    EXPECT_EQ(ep.Count(), 10000);
    EXPECT_EQ(ep.Items(9999).Tariffa(), "01.A.9999");
    // Saving streams the markup through a small buffer: the tree is the peak.
    memoria = MemoriaDocumento(doc);
    doc.SaveToFile(target);
  }
  const std::size_t file = LeggiFile(target).size();
  EXPECT_GT(file, 3'000'000u);
  EXPECT_LT(memoria, 3 * file) << "tree of " << memoria << " bytes for a file of " << file;
  RecordProperty("albero_su_file_x100", static_cast<int>(memoria * 100 / file));
}

}  // namespace
}  // namespace tarivox
