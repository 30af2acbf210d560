// The binding rules: children created on first access and kept in the order
// of that access, reading creates as writing does, lists of like items, the
// hosted summary list of the prints, texts in and out of Windows-1252.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Platform/codepage.h"
#include "Platform/tarivoxerror.h"
#include "Shared/document/XMLQxe.h"

namespace tarivox {
namespace {

TEST(BindingXQXE, ChildrenStandInTheOrderOfFirstAccess) {
  auto doc = NewQxeDocumento();
  EXPECT_EQ(doc.Xml(), "<QxeDocumento/>");
  doc.SetVersione("5.01");
  doc.SetTipoFormato("XMLQxe");
  doc.SetVersione("5.02");  // a second write changes the text, not the place
  EXPECT_EQ(doc.Xml(), "<QxeDocumento><Versione>5.02</Versione><TipoFormato>XMLQxe</TipoFormato></QxeDocumento>");

  // Chapter lists obtained before the category lists come first, though the
  // categories are declared first.
  auto cc = doc.QxeDatiGenerali().QxeDGCapitoliCategorie();
  cc.QxeDGCapitoli();
  cc.QxeDGSuperCategorie();
  cc.QxeDGCapitoli();
  EXPECT_EQ(cc.Xml(), "<QxeDGCapitoliCategorie><QxeDGCapitoli/><QxeDGSuperCategorie/></QxeDGCapitoliCategorie>");

  auto m = doc.QxeDatiGenerali().QxeDGConfigurazione().QxeDGIntestazioneTabulati();
  (void)doc.QxeStampe().QxeStAnalisiPrezzi().Add().QxeStDati().QxeStMargini();
  auto margini = doc.QxeStampe().QxeStAnalisiPrezzi().Items(0).QxeStDati().QxeStMargini();
  margini.SetRight("1");
  margini.SetLeft("2");
  margini.SetTop("3");
  margini.SetBottom("4");
  EXPECT_EQ(margini.Xml(),
            "<QxeStMargini><Right>1</Right><Left>2</Left><Top>3</Top><Bottom>4</Bottom></QxeStMargini>");
  (void)m;
}

TEST(BindingXQXE, ReadingCreatesAnEmptyChild) {
  auto doc = NewQxeDocumento();
  auto item = doc.QxeMisurazioni().QxeElencoPrezzi().Add();
  EXPECT_EQ(item.Articolo(), "");
  EXPECT_EQ(item.ID(), "");
  (void)item.QxeEPAnalisi();
  EXPECT_EQ(item.Xml(), "<EPItem ID=\"\"><Articolo/><QxeEPAnalisi/></EPItem>");

  // An empty text leaves the element empty, whatever it held before.
  item.SetArticolo("X");
  item.SetArticolo("");
  EXPECT_EQ(item.Xml(), "<EPItem ID=\"\"><Articolo/><QxeEPAnalisi/></EPItem>");
}

TEST(BindingXQXE, ItemHoldsOnlyWhatWasWrittenInWritingOrder) {
  auto doc = NewQxeDocumento();
  auto item = doc.QxeMisurazioni().QxeElencoPrezzi().Add();
  item.SetDesEstesa("lunga");
  item.SetID("2");
  item.SetTariffa("A.1");
  EXPECT_EQ(item.Xml(), "<EPItem ID=\"2\"><DesEstesa>lunga</DesEstesa><Tariffa>A.1</Tariffa></EPItem>");
  EXPECT_EQ(item.ID(), "2");
  EXPECT_EQ(item.Tariffa(), "A.1");
}

TEST(BindingXQXE, CollectionAddInsertItemsAndRemoval) {
  auto doc = NewQxeDocumento();
  auto firme = doc.QxeDatiGenerali().QxeDGConfigurazione().QxeDGFirme();
  EXPECT_EQ(firme.Count(), 0);
  firme.Add().SetFirma("a");
  firme.Add().SetFirma("b");
  auto primo = firme.Insert(0);
  primo.SetFirma("0");
  firme.Insert(3).SetFirma("z");  // Count places it last
  firme.Add().SetFirma("y");
  ASSERT_EQ(firme.Count(), 5);
  EXPECT_TRUE(firme.Items(0) == primo);
  std::string ordine;
  for (int i = 0; i < firme.Count(); ++i) ordine += firme.Items(i).Firma();
  EXPECT_EQ(ordine, "0abzy");
  firme.Insert(2).SetFirma("m");
  EXPECT_EQ(firme.Items(2).Firma(), "m");
  EXPECT_EQ(firme.Items(3).Firma(), "b");

  for (int bad : {-1, 6}) EXPECT_THROW(firme.Items(bad), TarivoxError) << bad;
  EXPECT_THROW(firme.Insert(7), TarivoxError);
  EXPECT_THROW(firme.Insert(-1), TarivoxError);

  firme.Delete(0);
  firme.Remove(firme.Items(firme.Count() - 1));
  ordine.clear();
  for (int i = 0; i < firme.Count(); ++i) ordine += firme.Items(i).Firma();
  EXPECT_EQ(ordine, "ambz");
  // An element of another list is not removed.
  auto altra = doc.QxeDatiGenerali().QxeDGProgetto().QxeDGQuadroEconomico().QxeDGQE().Add();
  firme.Remove(altra);
  EXPECT_EQ(firme.Count(), 4);
  firme.Clear();
  EXPECT_EQ(firme.Count(), 0);
  EXPECT_EQ(firme.Xml(), "<QxeDGFirme/>");
  firme.Add();
  EXPECT_EQ(firme.Count(), 1);
}

TEST(BindingXQXE, ItemsOfDistinctListsAreDistinctClasses) {
  auto doc = NewQxeDocumento();
  auto cc = doc.QxeDatiGenerali().QxeDGCapitoliCategorie();
  auto cap = cc.QxeDGCapitoli().Add();
  auto cat = cc.QxeDGCategorie().Add();
  cap.SetCodice("1");
  cat.SetCodice("1");
  EXPECT_STREQ(cap.Class().name, "TXMLDGCapitoliItemType");
  EXPECT_STREQ(cat.Class().name, "TXMLDGCategorieItemType");
  EXPECT_EQ(cap.Tag(), "DGCapitoliItem");
  EXPECT_EQ(cat.Tag(), "DGCategorieItem");
  EXPECT_FALSE(cap == cat);
  // A generic handle becomes typed only as its own class.
  TXMLNode generico = cap;
  EXPECT_NO_THROW(TXMLDGCapitoliItemType{generico});
  EXPECT_THROW(TXMLDGCategorieItemType{generico}, TarivoxError);
}

TEST(BindingXQXE, MeasurementRowsAreTheSameUnderBillAndSubBillItems) {
  auto doc = NewQxeDocumento();
  auto vc = doc.QxeMisurazioni().QxeVociComputo().Add();
  auto sc = vc.QxeVCSottoComputo().Add();
  auto r1 = vc.QxeVCMisure().Add();
  auto r2 = sc.QxeVCMisure().Add();
  EXPECT_EQ(&r1.Class(), &r2.Class());
  EXPECT_EQ(r2.Tag(), "RGItem");
  r2.SetIdCad("7");
  EXPECT_EQ(sc.Xml(), "<VCSCItem><QxeVCMisure><RGItem><IdCad>7</IdCad></RGItem></QxeVCMisure></VCSCItem>");
  // Sub-bills do not nest.
  EXPECT_THROW(sc.Child("QxeVCSottoComputo"), TarivoxError);
}

TEST(BindingXQXE, GenericAccessTakesOnlyDeclaredTagsOfTheRightKind) {
  auto doc = NewQxeDocumento();
  auto conc = doc.QxeDatiGenerali().QxeDGProgetto().QxeDGDatiGenerali().QxeDGConcessioni().Add();
  conc.SetText("numero", "12");
  EXPECT_THROW(conc.SetText("Numero", "13"), TarivoxError);
  EXPECT_THROW(conc.Text("Data"), TarivoxError);
  EXPECT_EQ(conc.Xml(), "<DGConcessioniItem><numero>12</numero></DGConcessioniItem>");
  EXPECT_EQ(conc.numero(), "12");

  auto item = doc.QxeMisurazioni().QxeElencoPrezzi().Add();
  EXPECT_THROW(item.Text("QxeEPAnalisi"), TarivoxError);     // an element, not a text
  EXPECT_THROW(item.Child("Tariffa"), TarivoxError);         // a text, not an element
  EXPECT_STREQ(item.Child("QxeEPImpianti").Class().name, "TXMLQxeEPImpiantiType");
  TXMLNodeCollection righe(item.Child("QxeEPAnalisi").Child("QxeEPAR"));
  righe.AddNode();
  EXPECT_EQ(righe.Count(), 1);
  EXPECT_THROW(TXMLNodeCollection{item}, TarivoxError);
  EXPECT_THROW(TXMLNode().Text("ID"), TarivoxError);
}

TEST(BindingXQXE, IdIsAnAttributeOrAChildAsTheClassDeclares) {
  auto doc = NewQxeDocumento();
  auto dati = doc.QxeStampe().QxeStAnalisiPrezzi().Add().QxeStDati();
  dati.SetID("4");
  EXPECT_EQ(dati.Xml(), "<QxeStDati><ID>4</ID></QxeStDati>");
  auto storico = dati.QxeStStoricoPagine();
  storico.SetID("5");
  EXPECT_EQ(storico.Xml(), "<QxeStStoricoPagine><ID>5</ID></QxeStStoricoPagine>");
  auto col = dati.QxeStColonne().Add();
  col.SetID("6");
  EXPECT_EQ(col.Xml(), "<StColonneItem ID=\"6\"/>");

  // A text QxeStCapCat holds its value; an element one holds its single item.
  auto sub = dati.QxeStSubCapitoli();
  sub.SetQxeStCapCat("3");
  EXPECT_EQ(sub.Xml(), "<QxeStSubCapitoli><QxeStCapCat>3</QxeStCapCat></QxeStSubCapitoli>");
  auto capcat = dati.QxeStCapitoli().QxeStCapCat();
  capcat.StCapCatItem().SetID("8");
  EXPECT_TRUE(capcat.StCapCatItem() == capcat.StCapCatItem());
  EXPECT_EQ(capcat.Xml(), "<QxeStCapCat><StCapCatItem ID=\"8\"/></QxeStCapCat>");

  // The same font class under two parents gives two elements.
  auto win = doc.QxeDatiGenerali().QxeDGInterfaccia();
  win.QxeDGWinRighi().QxeDGWinFontTitolo().SetFontName("Arial");
  win.QxeDGWinAnalisi().QxeDGWinFontTitolo().SetFontName("Tahoma");
  EXPECT_EQ(win.QxeDGWinRighi().QxeDGWinFontTitolo().FontName(), "Arial");
  EXPECT_EQ(win.QxeDGWinAnalisi().QxeDGWinFontTitolo().FontName(), "Tahoma");
}

TEST(BindingXQXE, SummaryListLivesAmongTheChildrenOfThePrints) {
  auto doc = NewQxeDocumento();
  auto stampe = doc.QxeStampe();
  auto lista = stampe.QxeStSommarioRegistroContabilita();
  EXPECT_EQ(stampe.Xml(), "<QxeStampe/>");  // reaching the list creates nothing
  EXPECT_EQ(lista.Count(), 0);

  (void)stampe.QxeStAnalisiPrezzi();
  lista.Add().SetQxeStDati("a");
  (void)stampe.QxeStSAL();
  lista.Add().SetQxeStDati("b");
  EXPECT_EQ(lista.Count(), 2);
  EXPECT_EQ(lista.Items(0).QxeStDati(), "a");
  EXPECT_EQ(lista.Items(1).QxeStDati(), "b");

  // The index of Insert counts every child of the host.
  lista.Insert(0).SetQxeStDati("c");
  EXPECT_EQ(lista.Items(0).QxeStDati(), "c");
  lista.Insert(3).SetQxeStDati("d");  // before QxeStSAL
  EXPECT_EQ(stampe.Xml(),
            "<QxeStampe><QxeStSommarioRegistroContabilita><QxeStDati>c</QxeStDati></QxeStSommarioRegistroContabilita>"
            "<QxeStAnalisiPrezzi/>"
            "<QxeStSommarioRegistroContabilita><QxeStDati>a</QxeStDati></QxeStSommarioRegistroContabilita>"
            "<QxeStSommarioRegistroContabilita><QxeStDati>d</QxeStDati></QxeStSommarioRegistroContabilita>"
            "<QxeStSAL/>"
            "<QxeStSommarioRegistroContabilita><QxeStDati>b</QxeStDati></QxeStSommarioRegistroContabilita>"
            "</QxeStampe>");
  EXPECT_EQ(lista.Count(), 4);
  EXPECT_THROW(lista.Insert(7), TarivoxError);
  EXPECT_NO_THROW(lista.Insert(6));
  EXPECT_THROW(lista.Items(5), TarivoxError);
}

TEST(BindingXQXE, PrintListsUseTheirOwnItemTagsAndKeepElementsApart) {
  auto doc = NewQxeDocumento();
  auto stampe = doc.QxeStampe();
  stampe.QxeStLibrettoMisure().Add().SetQxeStDati("lm");
  stampe.QxeStRegistroContabilita().Add();
  EXPECT_EQ(stampe.Xml(),
            "<QxeStampe><QxeStLibrettoMisure><QxeStLibrettoMisureItem><QxeStDati>lm</QxeStDati>"
            "</QxeStLibrettoMisureItem></QxeStLibrettoMisure>"
            "<QxeStRegistroContabilita><StRegistroContabilitaItem/></QxeStRegistroContabilita></QxeStampe>");

  auto modelli = stampe.QxeStModulistica().Add().QxeStModelli();
  modelli.Add();
  modelli.Add().QxeStMargini().SetTop("10");
  EXPECT_EQ(modelli.Xml(),
            "<QxeStModelli><StModelliItem/><StModelliItem><QxeStMargini><Top>10</Top></QxeStMargini>"
            "</StModelliItem></QxeStModelli>");

  // The certificate data are an element under one item and a text under the other.
  auto cert = stampe.QxeStCertificatoStandard().Add().QxeStDatiCertificato();
  cert.SetNCertificato("3");
  cert.QxeStCertificatiPrec().Add().SetImporto("100");
  stampe.QxeStCertificatoBIS().Add().SetQxeStDatiCertificato("testo");
  EXPECT_EQ(stampe.QxeStCertificatoBIS().Items(0).QxeStDatiCertificato(), "testo");
  EXPECT_EQ(cert.Xml(),
            "<QxeStDatiCertificato><NCertificato>3</NCertificato><QxeStCertificatiPrec>"
            "<StCertificatiPrecItem><Importo>100</Importo></StCertificatiPrecItem></QxeStCertificatiPrec>"
            "</QxeStDatiCertificato>");
}

TEST(BindingXQXE, TextsGoInAndOutAsWindows1252OrUtf8) {
  auto doc = NewQxeDocumento();
  auto dg = doc.QxeDatiGenerali().QxeDGProgetto().QxeDGDatiGenerali();
  dg.SetComune("Citt\xE0 \x80 5");  // "Città € 5" in Windows-1252
  EXPECT_EQ(dg.ComuneUtf8(), "Citt\xC3\xA0 \xE2\x82\xAC 5");
  EXPECT_EQ(dg.Comune(), "Citt\xE0 \x80 5");
  dg.SetOggettoUtf8("\xE2\x82\xAC \xE2\x98\x83");  // € and a character the code page lacks
  EXPECT_EQ(dg.Oggetto(), "\x80 ?");
  EXPECT_THROW(dg.SetOggettoUtf8("a\xC3"), TarivoxError);
  EXPECT_EQ(dg.OggettoUtf8(), "\xE2\x82\xAC \xE2\x98\x83");  // unchanged by the refused write
  dg.SetTextUtf8("DesTarif", "x");
  EXPECT_EQ(dg.Text("DesTarif"), "x");
}

TEST(BindingXQXE, ControlBytesAreDroppedAndLineBreaksBecomeLf) {
  struct Caso {
    std::string dentro;
    std::string fuori;
  };
  const Caso casi[] = {
      {"riga1\r\nriga2", "riga1\nriga2"},
      {"riga1\rriga2\n\rriga3", "riga1\nriga2\n\nriga3"},
      {"a\tb", "a\tb"},
      {std::string("a\x01\x08\x0B\x0C\x1B\x1F", 7) + "b", "ab"},
      {std::string("a\0b", 3), "ab"},
      {"\r", "\n"},
      {"\x7F\x81", "\x7F\x81"},  // DEL and the undefined bytes stay
  };
  auto doc = NewQxeDocumento();
  auto item = doc.QxeMisurazioni().QxeElencoPrezzi().Add();
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.fuori);
    item.SetDesEstesa(c.dentro);
    EXPECT_EQ(item.DesEstesa(), c.fuori);
    item.SetDesBreveUtf8(Cp1252ToUtf8(c.dentro));
    EXPECT_EQ(item.DesBreve(), c.fuori);
    item.SetID(c.dentro);
    EXPECT_EQ(item.ID(), c.fuori);
  }
  // U+FFFE and U+FFFF cannot stand in an XML file; in Windows-1252 the same
  // bytes are three ordinary characters.
  item.SetDesEstesaUtf8("a\xEF\xBF\xBE" "b\xEF\xBF\xBF" "c\xEF\xBF\xBD" "d");
  EXPECT_EQ(item.DesEstesaUtf8(), "abc\xEF\xBF\xBD" "d");
  item.SetDesEstesa("\xEF\xBF\xBE");
  EXPECT_EQ(item.DesEstesa(), "\xEF\xBF\xBE");

  // What the tree holds is what the file holds.
  item.SetDesEstesa("x\x02y\r\nz");
  EXPECT_NE(doc.Xml().find("<DesEstesa>xy\nz</DesEstesa>"), std::string::npos);

  // Also in an attribute, where a reader turns a literal TAB or LF into a
  // blank: they are written as references and read back unchanged.
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.fuori);
    item.SetID(c.dentro);
    pugi::xml_document letto;
    ASSERT_TRUE(letto.load_string(doc.Xml().c_str()));
    const char* id =
        letto.child("QxeDocumento").child("QxeMisurazioni").child("QxeElencoPrezzi").child("EPItem").attribute("ID").value();
    EXPECT_EQ(Utf8ToCp1252(id), c.fuori);
  }
}

// Texts of every length up to 40 with one byte to convert or drop at each
// place, written into a new element (the text goes to the end of its
// children) and over a text already there.
TEST(BindingXQXE, EveryPlaceOfAShortTextIsLookedAt) {
  auto doc = NewQxeDocumento();
  auto ep = doc.QxeMisurazioni().QxeElencoPrezzi();
  for (std::size_t n = 1; n <= 40; ++n) {
    for (std::size_t i = 0; i < n; ++i) {
      for (const char speciale : {'\x01', '\xE8', '\r'}) {
        std::string testo(n, 'a' + static_cast<char>(n % 26));
        testo[i] = speciale;
        std::string atteso = testo;
        if (speciale == '\x01') atteso.erase(i, 1);
        if (speciale == '\r') atteso[i] = '\n';
        SCOPED_TRACE(std::to_string(n) + " bytes, at " + std::to_string(i));
        auto item = ep.Add();
        item.SetTariffa(testo);
        EXPECT_EQ(item.Tariffa(), atteso);
        item.SetTariffa(std::string(n, 'z'));
        item.SetTariffa(testo);
        EXPECT_EQ(item.Tariffa(), atteso);
        if (speciale == '\xE8') EXPECT_EQ(item.TariffaUtf8().size(), n + 1);
      }
    }
  }
}

TEST(BindingXQXE, ReservedCharactersAreEscapedAndReadBackUnchanged) {
  auto doc = NewQxeDocumento();
  auto item = doc.QxeMisurazioni().QxeElencoPrezzi().Add();
  const std::string testo = "a & b < c > d \"e\" 'f' ]]>";
  item.SetID(testo);
  item.SetDesEstesa(testo);
  std::string xml = doc.Xml();
  EXPECT_EQ(xml.find("a & b"), std::string::npos);
  pugi::xml_document letto;
  ASSERT_TRUE(letto.load_string(xml.c_str()));
  pugi::xml_node ep = letto.child("QxeDocumento").child("QxeMisurazioni").child("QxeElencoPrezzi").child("EPItem");
  EXPECT_EQ(std::string(ep.attribute("ID").value()), testo);
  EXPECT_EQ(std::string(ep.child_value("DesEstesa")), testo);
}

// A text written again keeps its place whether the new one is longer or
// shorter, and so does an ID; the file holds the last of each.
TEST(BindingXQXE, RewrittenTextsKeepTheirPlace) {
  auto doc = NewQxeDocumento();
  auto item = doc.QxeMisurazioni().QxeElencoPrezzi().Add();
  item.SetTariffa("A");
  item.SetUnMisura("m");
  item.SetID("7");
  item.SetTariffa("una tariffa molto piu' lunga");
  item.SetID("12345");
  item.SetPrezzo1("1");
  EXPECT_EQ(item.Xml(),
            "<EPItem ID=\"12345\"><Tariffa>una tariffa molto piu' lunga</Tariffa><UnMisura>m</UnMisura>"
            "<Prezzo1>1</Prezzo1></EPItem>");
  item.SetTariffa("B");
  item.SetID("");
  item.SetUnMisura("");
  EXPECT_EQ(item.Xml(), "<EPItem ID=\"\"><Tariffa>B</Tariffa><UnMisura/><Prezzo1>1</Prezzo1></EPItem>");
  EXPECT_EQ(item.Tariffa(), "B");
}

// Every Windows-1252 byte, in a text and in the ID, reaches the file as
// well-formed UTF-8 markup that reads back as the cleaned text.
TEST(BindingXQXE, EveryByteReadsBackFromTheMarkup) {
  std::string tutti;
  for (int b = 1; b < 256; ++b) tutti += static_cast<char>(b);
  tutti += "\r\nfine\r";
  std::string atteso;  // control bytes dropped, CR LF and CR made LF
  for (std::size_t i = 0; i < tutti.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(tutti[i]);
    if (c == '\r') {
      atteso += '\n';
      if (i + 1 < tutti.size() && tutti[i + 1] == '\n') ++i;
    } else if (c >= 0x20 || c == '\t' || c == '\n') {
      atteso += static_cast<char>(c);
    }
  }
  auto doc = NewQxeDocumento();
  auto item = doc.QxeMisurazioni().QxeElencoPrezzi().Add();
  item.SetDesEstesa(tutti);
  item.SetID(tutti);
  EXPECT_EQ(item.DesEstesaUtf8(), Cp1252ToUtf8(atteso));
  EXPECT_EQ(item.DesEstesa(), atteso);
  pugi::xml_document letto;
  ASSERT_TRUE(letto.load_string(doc.Xml().c_str()));
  pugi::xml_node ep = letto.child("QxeDocumento").child("QxeMisurazioni").child("QxeElencoPrezzi").child("EPItem");
  EXPECT_EQ(Utf8ToCp1252(ep.child_value("DesEstesa")), atteso);
  EXPECT_EQ(Utf8ToCp1252(ep.attribute("ID").value()), atteso);
}

// Fills a price list with items of every shape the binding can hold: IDs,
// texts to convert, clean and escape, a text held twice by one item, a text
// rewritten longer and shorter,
// an empty item, nested lists read back while the item is filled, and one
// text larger than the writing buffer. The markup of both documents is
// compared after every item, while the last one is still being filled.
TEST(BindingXQXE, ItemsWrittenAsTheyComeGiveTheMarkupOfTheTree) {
  auto albero = NewQxeDocumento();
  auto flusso = NewQxeDocumento();
  for (auto& doc : {albero, flusso}) doc.SetTipoFormato("XMLQxe");
  flusso.QxeMisurazioni().QxeElencoPrezzi().ScriviVociSubito();
  std::string enorme(3 << 20, 'x');
  for (std::size_t i = 0; i < enorme.size(); i += 1000) enorme[i] = '&';
  const std::string lunga(900, 'l');
  int confronti = 0;
  for (int i = 0; i < 3000; ++i) {
    for (auto& doc : {albero, flusso}) {
      auto ep = doc.QxeMisurazioni().QxeElencoPrezzi();
      auto item = ep.Add();
      if (i % 500 == 7) continue;  // an empty item
      const std::string n = std::to_string(i);
      item.SetTariffa("T");
      const std::string estesa = i == 1234 ? enorme : lunga + " citt\xE0 <" + n + ">\r\n\x01 & \"fine\"";
      item.SetDesEstesa(estesa);
      if (i % 2) item.SetDesRidotta(estesa);  // a text the item already holds
      item.SetDesBreve(i % 5 ? "breve e lunga " + n : estesa.substr(0, 15));
      item.SetTariffa("01.A." + n);  // rewritten longer: a new leaf in its place
      item.SetUnMisura("m\xB3");
      item.SetUnMisura("m");  // shorter: in place
      item.SetID(std::to_string(i + 2));
      // The same text item after item, and now and then missing: written as
      // the item before held it.
      if (i % 4) item.SetFlags("512");
      if (i % 3 == 0) {
        // A text under the item, in the place the unit has in the item.
        item.QxeEPAnalisi().SetOneri("10");
        auto righi = item.QxeEPAnalisi().QxeEPAR();
        for (int r = 1; r <= 3; ++r) righi.Add().SetID(std::to_string(r));
        EXPECT_EQ(righi.Count(), 3);
        righi.Items(1).SetDescrizione("rigo " + n);
        righi.Delete(0);
        EXPECT_EQ(righi.Count(), 2);
      }
      item.SetPrezzo1(std::to_string(i % 97) + ".5");
    }
    if (i % 250 == 0 || i == 1234 || i == 2999) {
      ASSERT_EQ(flusso.Xml(), albero.Xml()) << "after item " << i;
      ++confronti;
    }
  }
  // After the list, the rest of the document.
  for (auto& doc : {albero, flusso}) doc.QxeMisurazioni().QxeVociComputo().Add().SetID("1");
  const std::string atteso = albero.Xml();
  EXPECT_GT(atteso.size(), std::size_t{6} << 20);  // beyond the first block of markup
  EXPECT_EQ(flusso.Xml(), atteso);
  EXPECT_EQ(confronti, 14);
}

// The items of a list written as they come are markup: whatever would reach
// them throws, and so does asking it of a list that cannot be so.
TEST(BindingXQXE, ListWrittenAsItComesCannotReachItsItems) {
  auto doc = NewQxeDocumento();
  auto ep = doc.QxeMisurazioni().QxeElencoPrezzi();
  ep.ScriviVociSubito();
  ep.ScriviVociSubito();  // said again: nothing changes
  auto primo = ep.Add();
  primo.SetTariffa("A");
  ep.Add().SetTariffa("B");
  const std::function<void()> rifiutati[] = {
      [&] { (void)ep.Count(); },
      [&] { (void)ep.Items(0); },
      [&] { (void)ep.Insert(0); },
      [&] { ep.Delete(0); },
      [&] { ep.Remove(primo); },
      [&] { ep.Clear(); },
      // a list with items already, a hosted list, a second list
      [&] {
        auto firme = doc.QxeDatiGenerali().QxeDGConfigurazione().QxeDGFirme();
        firme.Add();
        firme.ScriviVociSubito();
      },
      [&] { doc.QxeStampe().QxeStSommarioRegistroContabilita().ScriviVociSubito(); },
      [&] { doc.QxeMisurazioni().QxeVociComputo().ScriviVociSubito(); },
  };
  for (std::size_t i = 0; i < std::size(rifiutati); ++i) EXPECT_THROW(rifiutati[i](), TarivoxError) << "case " << i;
  EXPECT_EQ(doc.Xml(),
            "<QxeDocumento><QxeMisurazioni><QxeElencoPrezzi><EPItem><Tariffa>A</Tariffa></EPItem>"
            "<EPItem><Tariffa>B</Tariffa></EPItem></QxeElencoPrezzi><QxeVociComputo/></QxeMisurazioni>"
            "<QxeDatiGenerali><QxeDGConfigurazione><QxeDGFirme><DGFirmeItem/></QxeDGFirme></QxeDGConfigurazione>"
            "</QxeDatiGenerali><QxeStampe/></QxeDocumento>");
}

// One step of filling an item: a text (or the ID) of the open element, an
// element child opened, an item of the open list opened, the open element
// closed.
struct Passo {
  enum { Testo, Apri, ApriVoce, Chiudi } tipo;
  int k = 0;
  std::string testo;
};

template <class Voce>
void Esegui(const Voce& v, const std::vector<Passo>& passi) {
  for (const Passo& p : passi) {
    switch (p.tipo) {
      case Passo::Testo: v.Testo(p.k, p.testo); break;
      case Passo::Apri: v.Apri(p.k); break;
      case Passo::ApriVoce: v.ApriVoce(); break;
      case Passo::Chiudi: v.Chiudi(); break;
    }
  }
}

// Every text child of the item, in declared order, with the text t(place).
std::vector<Passo> OgniTesto(const std::function<std::string(int)>& t) {
  std::vector<Passo> passi;
  const auto figli = TXMLEPItemType::Schema().children;
  for (std::size_t i = 0; i < figli.size(); ++i)
    if (figli[i].kind == ChildKind::Text) passi.push_back({Passo::Testo, static_cast<int>(i), t(static_cast<int>(i))});
  return passi;
}

// Items made straight in compact form, one after the other in one list, and
// the same calls on items of the tree: the markup is the same after each.
// The items follow each other so that a text the item before held in the
// same place, and one the item holds twice, are written as such.
TEST(BindingXQXE, ItemsMadeStraightInCompactFormGiveTheMarkupOfTheTree) {
  using E = TXMLEPItemType;
  using A = TXMLQxeEPAnalisiType;
  using R = TXMLEPARItemType;
  const std::string lunga = "Scavo a sezione obbligata fino a 2 m";  // 16 bytes or more
  const std::string markup = "a & b <c> \"d\" 'e' \x01 fine\r\nriga\rriga";
  auto analisi = [&](const std::string& tariffa) {
    std::vector<Passo> p = {{Passo::Testo, E::k_Tariffa, tariffa}, {Passo::Apri, E::k_QxeEPAnalisi},
                            {Passo::Testo, A::k_IDEP, "7"},         {Passo::Testo, A::k_Spese, "0"},
                            {Passo::Apri, A::k_QxeEPAR}};
    for (int r = 1; r <= 3; ++r) {
      p.push_back({Passo::ApriVoce});
      p.push_back({Passo::Testo, R::k_ID, std::to_string(r)});
      p.push_back({Passo::Testo, R::k_Descrizione, r == 2 ? markup : lunga});  // a long text held twice
      p.push_back({Passo::Testo, R::k_Misura, lunga});
      p.push_back({Passo::Testo, R::k_Qt, ""});
      p.push_back({Passo::Chiudi});
    }
    p.push_back({Passo::Chiudi});
    p.push_back({Passo::Testo, A::k_Utili, "0"});  // back in the analysis after its list
    p.push_back({Passo::Chiudi});
    p.push_back({Passo::Testo, E::k_ID, "9"});
    p.push_back({Passo::Testo, E::k_Prezzo1, "0"});
    return p;
  };
  const struct {
    const char* caso;
    std::vector<Passo> passi;
    bool albero;  // made in the tree in both documents
  } voci[] = {
      {"every text, then the ID", [] {
         auto p = OgniTesto([](int i) { return "testo " + std::to_string(i); });
         p.push_back({Passo::Testo, E::k_ID, "2"});
         return p;
       }(), false},
      {"the same item again", [] {
         auto p = OgniTesto([](int i) { return "testo " + std::to_string(i); });
         p.push_back({Passo::Testo, E::k_ID, "2"});
         return p;
       }(), false},
      {"every text empty", OgniTesto([](int) { return std::string(); }), false},
      {"every text again after empty ones", OgniTesto([](int i) { return "testo " + std::to_string(i); }), false},
      {"nothing at all", {}, false},
      {"a long text held twice, the ID first",
       {{Passo::Testo, E::k_ID, "5"},
        {Passo::Testo, E::k_DesEstesa, lunga},
        {Passo::Testo, E::k_DesRidotta, lunga},
        {Passo::Testo, E::k_DesBreve, lunga.substr(0, 15)},
        {Passo::Testo, E::k_UnMisura, "m\xB2"}},
       false},
      {"the same again: texts of the item before",
       {{Passo::Testo, E::k_DesEstesa, lunga},
        {Passo::Testo, E::k_DesRidotta, lunga},
        {Passo::Testo, E::k_UnMisura, "m\xB2"},
        {Passo::Testo, E::k_ID, "6"},
        {Passo::Testo, E::k_ID, "6 bis"}},
       false},
      {"markup, control bytes and line ends, in texts and in the ID",
       {{Passo::Testo, E::k_ID, markup}, {Passo::Testo, E::k_DesEstesa, markup}, {Passo::Testo, E::k_UnMisura, markup}},
       false},
      {"the same markup in the same places",
       {{Passo::Testo, E::k_DesEstesa, markup}, {Passo::Testo, E::k_UnMisura, markup}},
       false},
      // "\xC3\xA9" is how the first text's UTF-8 reads in Windows-1252.
      {"an accented text", {{Passo::Testo, E::k_UnMisura, "\xE9"}}, false},
      {"its UTF-8 bytes as a text of their own", {{Passo::Testo, E::k_UnMisura, "\xC3\xA9"}}, false},
      {"an item kept in the tree between them", {{Passo::Testo, E::k_DesEstesa, markup}}, true},
      {"an analysis with its rows", analisi("A.1"), false},
      {"the same analysis again", analisi("A.1"), false},
      {"an item with a place of the analysis rows as its own",
       {{Passo::Testo, E::k_Tariffa, std::to_string(R::k_Descrizione)}, {Passo::Testo, R::k_Descrizione, lunga}},
       false},
  };
  auto albero = NewQxeDocumento();
  auto flusso = NewQxeDocumento();
  auto epFlusso = flusso.QxeMisurazioni().QxeElencoPrezzi();
  epFlusso.ScriviVociSubito();
  TXMLVoceCompatta compatta(epFlusso);
  for (const auto& v : voci) {
    SCOPED_TRACE(v.caso);
    Esegui(TXMLVoceAlbero(albero.QxeMisurazioni().QxeElencoPrezzi().Add()), v.passi);
    if (v.albero) {
      Esegui(TXMLVoceAlbero(epFlusso.Add()), v.passi);
    } else {
      compatta.Inizia();
      Esegui(compatta, v.passi);
      compatta.Fine();
    }
    ASSERT_EQ(flusso.Xml(), albero.Xml());
  }
  EXPECT_NE(albero.Xml().find("<EPItem ID=\"a &amp; b &lt;c> &quot;d&quot; 'e'  fine&#10;riga&#10;riga\">"),
            std::string::npos);
}

// What the tree would hold otherwise, or a call out of place, is refused;
// the item being made is dropped and the list keeps the items before it.
TEST(BindingXQXE, ItemMadeStraightInCompactFormRefusesWhatItCannotHold) {
  using E = TXMLEPItemType;
  using A = TXMLQxeEPAnalisiType;
  using R = TXMLEPARItemType;
  const struct {
    const char* caso;
    std::vector<Passo> passi;
  } rifiutati[] = {
      {"a place filled twice", {{Passo::Testo, E::k_Tariffa, "A"}, {Passo::Testo, E::k_Tariffa, "B"}}},
      {"an element opened twice",
       {{Passo::Apri, E::k_QxeEPAnalisi}, {Passo::Chiudi}, {Passo::Apri, E::k_QxeEPAnalisi}}},
      {"the ID of a row after its texts",
       {{Passo::Apri, E::k_QxeEPAnalisi},
        {Passo::Apri, A::k_QxeEPAR},
        {Passo::ApriVoce},
        {Passo::Testo, R::k_Tipo, "1"},
        {Passo::Testo, R::k_ID, "1"}}},
      {"an element as a text", {{Passo::Testo, E::k_QxeEPAnalisi, "x"}}},
      {"a text as an element", {{Passo::Apri, E::k_Tariffa}}},
      {"a place the class does not have", {{Passo::Testo, 1000, "x"}}},
      {"an item of an element that is no list", {{Passo::ApriVoce}}},
      {"a text in a list", {{Passo::Apri, E::k_QxeEPAnalisi}, {Passo::Apri, A::k_QxeEPAR}, {Passo::Testo, 0, "x"}}},
      {"the item closed as an element", {{Passo::Chiudi}}},
  };
  auto doc = NewQxeDocumento();
  auto ep = doc.QxeMisurazioni().QxeElencoPrezzi();
  EXPECT_THROW(TXMLVoceCompatta{ep}, TarivoxError);  // not written as it comes
  ep.ScriviVociSubito();
  TXMLVoceCompatta v(ep);
  EXPECT_THROW(v.Testo(E::k_Tariffa, "x"), TarivoxError);  // no item begun
  v.Inizia();
  v.Testo(E::k_Tariffa, "prima");
  v.Fine();
  const std::string prima = doc.Xml();
  for (const auto& r : rifiutati) {
    SCOPED_TRACE(r.caso);
    v.Inizia();
    EXPECT_THROW(Esegui(v, r.passi), TarivoxError);
    EXPECT_THROW(v.Fine(), TarivoxError);
    EXPECT_EQ(doc.Xml(), prima);
  }
  // An element left open, and an item begun anew: the one unfinished goes.
  v.Inizia();
  v.Apri(E::k_QxeEPAnalisi);
  EXPECT_THROW(v.Fine(), TarivoxError);
  v.Inizia();
  v.Testo(E::k_Tariffa, "abbandonata");
  v.Inizia();
  v.Testo(E::k_Tariffa, "seconda");
  v.Fine();
  EXPECT_EQ(doc.Xml(),
            "<QxeDocumento><QxeMisurazioni><QxeElencoPrezzi><EPItem><Tariffa>prima</Tariffa></EPItem>"
            "<EPItem><Tariffa>seconda</Tariffa></EPItem></QxeElencoPrezzi></QxeMisurazioni></QxeDocumento>");
}

TEST(BindingXQXE, DocumentsAreIndependentAndLiveWhileAnyHandleDoes) {
  TXMLQxeDGAnalisiType analisi;
  {
    auto a = NewQxeDocumento();
    auto b = NewQxeDocumento();
    a.SetFgs("1");
    EXPECT_EQ(b.Xml(), "<QxeDocumento/>");
    analisi = a.QxeDatiGenerali().QxeDGModuli().QxeDGAnalisi();
  }
  analisi.SetSpeseUtili("-1");
  EXPECT_EQ(analisi.SpeseUtili(), "-1");
  EXPECT_EQ(analisi.Xml(), "<QxeDGAnalisi><SpeseUtili>-1</SpeseUtili></QxeDGAnalisi>");
}

}  // namespace
}  // namespace tarivox
