// The schema table against the format's own description: every class, the
// number of text children each declares, its ID attribute, and its element
// children in declaration order; plus the odd spellings and the places where
// one tag means different things under different parents.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Shared/document/XMLQxe.h"

namespace tarivox {
namespace {

// Checks the schema table of the document format against expectations written out by hand here.
// For each class it checks whether it has an ID attribute, how many text children it declares and
// its element children in order. It also checks what each collection holds, how classes are named
// after their tags, whether every class can be reached from the root, and a few exact orderings
// and spellings. The helpers each boil a class's children down to one of the properties that gets
// compared. All checks read the schema through the same lookups, SchemaXQXE() and
// TrovaClasseXQXE(), so no test depends on another or on the order they run in.
struct AttesaNodo {
  const char* classe;
  bool attributoID;
  int testi;
  std::vector<std::string> elementi;  // element children and hosted lists, in order
};

// One expected row for a collection class: the class's name, the tag each repeated item is written
// under, and the name of the class that describes that item.
struct AttesaElenco {
  const char* classe;
  const char* tagVoce;
  const char* classeVoce;
};

// Adds the bool of each kind test as 0 or 1, so the result is the number of Text children; for
// TXMLEPItemType the table expects 51.
int ContaTesti(const SchemaClass& c) {
  int n = 0;
  for (const SchemaChild& f : c.children) n += f.kind == ChildKind::Text;
  return n;
}

// Only the first Attribute child is looked at: the result says whether that one is tagged "ID". A
// class with no attribute at all gives false.
bool HaAttributoID(const SchemaClass& c) {
  for (const SchemaChild& f : c.children)
    if (f.kind == ChildKind::Attribute) return std::string(f.tag) == "ID";
  return false;
}

// Hosted lists are counted with element children, and both keep their declaration order, so
// comparing the vectors checks order as well as membership.
std::vector<std::string> Elementi(const SchemaClass& c) {
  std::vector<std::string> v;
  for (const SchemaChild& f : c.children)
    if (f.kind == ChildKind::Element || f.kind == ChildKind::HostedList) v.push_back(f.tag);
  return v;
}

// Looks the class up by name and returns its text tags in declaration order, which lets the later
// tests compare whole ordered lists.
std::vector<std::string> Testi(const char* classe) {
  std::vector<std::string> v;
  for (const SchemaChild& f : TrovaClasseXQXE(classe)->children)
    if (f.kind == ChildKind::Text) v.push_back(f.tag);
  return v;
}

// Every row must name a Node class; together with the two counts at the end, the table covers all
// node classes.
TEST(SchemaXQXE, EveryNodeClassHasTheDeclaredChildren) {
  const std::vector<AttesaNodo> attese = {
      {"TXMLQxeDocumentoType", false, 8, {"QxeDatiGenerali", "QxeMisurazioni", "QxeStampe"}},
      {"TXMLQxeMisurazioniType", false, 0, {"QxeElencoPrezzi", "QxeVociComputo"}},
      {"TXMLEPItemType", true, 51, {"QxeEPAnalisi", "QxeEPImpianti"}},
      {"TXMLQxeEPAnalisiType", false, 11, {"QxeEPAR"}},
      {"TXMLEPARItemType", true, 7, {}},
      {"TXMLQxeEPImpiantiType", false, 23, {}},
      {"TXMLVCItemType", true, 21, {"QxeVCMisure", "QxeVCSottoComputo"}},
      {"TXMLRGItemType", true, 10, {}},
      {"TXMLVCSCItemType", true, 21, {"QxeVCMisure"}},
      {"TXMLQxeDatiGeneraliType", false, 0, {"QxeDGProgetto", "QxeDGContabilita", "QxeDGCapitoliCategorie", "QxeDGConfigurazione", "QxeDGModuli", "QxeDGInterfaccia"}},
      {"TXMLQxeDGProgettoType", false, 0, {"QxeDGDatiGenerali", "QxeDGQuadroEconomico"}},
      {"TXMLQxeDGDatiGeneraliType", false, 9, {"QxeDGConcessioni"}},
      {"TXMLDGConcessioniItemType", true, 3, {}},
      {"TXMLQxeDGQuadroEconomicoType", false, 2, {"QxeDGQE"}},
      {"TXMLDGQEItemType", true, 3, {}},
      {"TXMLQxeDGContabilitaType", false, 0, {"QxeAttiContabili", "QxeDGImportiRibassi", "QxeDGContratti", "QxeDGDate"}},
      {"TXMLQxeAttiContabiliType", false, 10, {}},
      {"TXMLQxeDGImportiRibassiType", false, 8, {"QxeDGIR"}},
      {"TXMLDGIRItemType", true, 24, {}},
      {"TXMLDGContrattiItemType", true, 7, {}},
      {"TXMLQxeDGDateType", false, 9, {"QxeDGAltreDate"}},
      {"TXMLDGAltreDateItemType", true, 2, {}},
      {"TXMLQxeDGCapitoliCategorieType", false, 0, {"QxeDGSuperCategorie", "QxeDGCategorie", "QxeDGSubCategorie", "QxeDGSuperCapitoli", "QxeDGCapitoli", "QxeDGSubCapitoli"}},
      {"TXMLDGSuperCategorieItemType", true, 11, {}},
      {"TXMLDGCategorieItemType", true, 11, {}},
      {"TXMLDGSubCategorieItemType", true, 11, {}},
      {"TXMLDGSuperCapitoliItemType", true, 11, {}},
      {"TXMLDGCapitoliItemType", true, 11, {}},
      {"TXMLDGSubCapitoliItemType", true, 11, {}},
      {"TXMLQxeDGConfigurazioneType", false, 0, {"QxeDGPassword", "QxeDGConfigNumeri", "QxeDGConfigAvanzata", "QxeDGIntestazioneTabulati", "QxeDGFirme", "QxeDGVarie"}},
      {"TXMLQxeDGPasswordType", false, 5, {}},
      {"TXMLQxeDGConfigNumeriType", false, 16, {}},
      {"TXMLQxeDGConfigAvanzataType", false, 8, {"QxeDGArrotondamenti"}},
      {"TXMLDGArrotondamentiItemType", true, 2, {}},
      {"TXMLQxeDGIntestazioneTabulatiType", false, 9, {}},
      {"TXMLDGFirmeItemType", true, 2, {}},
      {"TXMLQxeDGVarieType", false, 7, {}},
      {"TXMLQxeDGModuliType", false, 0, {"QxeDGAnalisi", "QxeDGImpiantisti", "QxeDGIncidenzaMDO"}},
      {"TXMLQxeDGAnalisiType", false, 5, {}},
      {"TXMLQxeDGImpiantistiType", false, 17, {}},
      {"TXMLQxeDGIncidenzaMDOType", false, 4, {}},
      {"TXMLQxeDGInterfacciaType", false, 0, {"QxeDGWinDocumento", "QxeDGWinElencoPrezzi", "QxeDGWinVociComputo", "QxeDGWinRighi", "QxeDGWinAnalisi", "QxeDGWinIncidenzaMDO"}},
      {"TXMLQxeDGWinDocumentoType", false, 8, {}},
      {"TXMLQxeDGWinElencoPrezziType", false, 7, {"QxeDGWinFontZoomDesEst", "QxeDGWinImportExport", "QxeDGWinFontTitolo", "QxeDGWinFontRighe"}},
      {"TXMLDGWinImportExportItemType", true, 1, {}},
      {"TXMLQxeDGWinVociComputoType", false, 7, {"QxeDGWinFontTitolo", "QxeDGWinFontRighe"}},
      {"TXMLQxeDGWinRighiType", false, 12, {"QxeDGWinFontTitolo", "QxeDGWinFontRighe"}},
      {"TXMLQxeDGWinAnalisiType", false, 1, {"QxeDGWinFontTitolo", "QxeDGWinFontRighe"}},
      {"TXMLQxeDGWinIncidenzaMDOType", false, 1, {"QxeDGWinFontTitolo", "QxeDGWinFontRighe"}},
      {"TXMLQxeDGWinFontZoomDesEstType", false, 4, {}},
      {"TXMLQxeDGWinFontTitoloType", false, 4, {}},
      {"TXMLQxeDGWinFontRigheType", false, 4, {}},
      {"TXMLQxeStampeType", false, 0, {"QxeStAnalisiPrezzi", "QxeStFabbisogno", "QxeStElencoPrezzi", "QxeStEPCorpoMisura", "QxeStComputoMetrico", "QxeStStimaLavori", "QxeStRichiestaOfferta", "QxeStQuadroComparativoStandard", "QxeStQuadroComparativoEnhanced", "QxeStModulistica", "QxeStSottoComputo", "QxeStStimaIncidenzeMDO", "QxeStStimaIncidenzeSIC", "QxeStLibrettoMisure", "QxeStRegistroContabilita", "QxeStSommarioRegistroContabilita", "QxeStSAL", "QxeStCertificatoStandard", "QxeStCertificatoBIS", "QxeStListeSettimanali", "QxeStLibrettoFerri", "QxeStVidimazioneRC", "QxeStSituazioneContabile"}},
      {"TXMLStAnalisiPrezziItemType", true, 4, {"QxeStDati"}},
      {"TXMLQxeStDatiType", false, 82, {"QxeStMargini", "QxeStColonne", "QxeStFirme", "QxeStBloccoEvid", "QxeStSuperCapitoli", "QxeStCapitoli", "QxeStSubCapitoli", "QxeStSuperCategorie", "QxeStCategorie", "QxeStSubCategorie", "QxeStPUTInit", "QxeStPUTEnd", "QxeStAumentiDiminuzioni", "QxeStStoricoPagine"}},
      {"TXMLQxeStMarginiType", false, 4, {}},
      {"TXMLStColonneItemType", true, 1, {}},
      {"TXMLQxeStFirmeType", false, 0, {"StFirmeItem"}},
      {"TXMLStFirmeItemType", true, 0, {}},
      {"TXMLQxeStBloccoEvidType", false, 0, {"StBloccoEvidItem"}},
      {"TXMLStBloccoEvidItemType", true, 0, {}},
      {"TXMLQxeStSuperCapitoliType", false, 10, {"QxeStCapCat"}},
      {"TXMLQxeStCapCatType", false, 0, {"StCapCatItem"}},
      {"TXMLStCapCatItemType", true, 0, {}},
      {"TXMLQxeStCapitoliType", false, 10, {"QxeStCapCat"}},
      {"TXMLQxeStSubCapitoliType", false, 11, {}},
      {"TXMLQxeStSuperCategorieType", false, 11, {}},
      {"TXMLQxeStCategorieType", false, 11, {}},
      {"TXMLQxeStSubCategorieType", false, 11, {}},
      {"TXMLQxeStPUTInitType", false, 0, {"StPUTInitItem"}},
      {"TXMLStPUTInitItemType", true, 0, {}},
      {"TXMLQxeStPUTEndType", false, 0, {"StPUTEndItem"}},
      {"TXMLStPUTEndItemType", true, 0, {}},
      {"TXMLStAumentiDiminuzioniItemType", true, 3, {}},
      {"TXMLQxeStStoricoPagineType", false, 4, {}},
      {"TXMLStFabbisognoItemType", true, 3, {}},
      {"TXMLStElencoPrezziItemType", true, 4, {}},
      {"TXMLStEPCorpoMisuraItemType", true, 5, {}},
      {"TXMLStComputoMetricoItemType", true, 1, {}},
      {"TXMLStStimaLavoriItemType", true, 1, {}},
      {"TXMLStRichiestaOffertaItemType", true, 2, {}},
      {"TXMLStQuadroComparativoStandardItemType", true, 5, {"QxeStQCComputi"}},
      {"TXMLStQCComputiItemType", true, 8, {}},
      {"TXMLStQuadroComparativoEnhancedItemType", true, 5, {}},
      {"TXMLStModulisticaItemType", true, 1, {"QxeStModelli"}},
      {"TXMLStModelliItemType", false, 1, {"QxeStMargini"}},
      {"TXMLStSottoComputoItemType", true, 1, {}},
      {"TXMLStStimaIncidenzeMDOItemType", true, 2, {}},
      {"TXMLStStimaIncidenzeSICItemType", true, 2, {}},
      {"TXMLQxeStLibrettoMisureItemType", true, 1, {}},
      {"TXMLStRegistroContabilitaItemType", true, 1, {}},
      {"TXMLQxeStSommarioRegistroContabilitaType", false, 1, {}},
      {"TXMLStSALItemType", true, 1, {}},
      {"TXMLStCertificatoStandardItemType", true, 1, {"QxeStDatiCertificato"}},
      {"TXMLQxeStDatiCertificatoType", false, 54, {"QxeStCertificatiPrec"}},
      {"TXMLStCertificatiPrecItemType", true, 2, {}},
      {"TXMLStCertificatoBISItemType", true, 2, {}},
      {"TXMLStListeSettimanaliItemType", true, 1, {}},
      {"TXMLStLibrettoFerriItemType", true, 3, {}},
      {"TXMLStVidimazioneRCItemType", true, 3, {}},
      {"TXMLStSituazioneContabileItemType", true, 1, {}},
  };
  // A set rather than a counter, so a row written twice still counts as one name and the final
  // size check catches it.
  std::set<std::string> viste;
  for (const AttesaNodo& a : attese) {
    SCOPED_TRACE(a.classe);
    const SchemaClass* c = TrovaClasseXQXE(a.classe);
    // ASSERT inside the loop leaves the whole test, so a misspelled class name stops the check of
    // every row after it.
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->kind, ClassKind::Node);
    // A false here with attributoID true can also mean an attribute other than ID is declared
    // first, because the helper only reads the first attribute.
    EXPECT_EQ(HaAttributoID(*c), a.attributoID);
    EXPECT_EQ(ContaTesti(*c), a.testi);
    // Exact order matters: in TXMLQxeStampeType, swapping two print sections in the schema fails
    // this line even though the same tags are there.
    EXPECT_EQ(Elementi(*c), a.elementi);
    // Where the attribute is declared it comes first.
    if (a.attributoID) {
      // Combined with the check above, the ID attribute is the first child of every class that has
      // one, ahead of texts and elements.
      EXPECT_EQ(c->children[0].kind, ChildKind::Attribute);
    }
    viste.insert(a.classe);
  }
  int nodi = 0;
  for (const SchemaClass* c : SchemaXQXE()) nodi += c->kind == ClassKind::Node;
  // The schema must hold exactly 101 node classes, and the 101 distinct names in viste were each
  // found as a node, so no node class is left out of the table.
  EXPECT_EQ(nodi, 101);
  EXPECT_EQ(viste.size(), 101u);
}

// Collections are checked separately from nodes: each must name the tag its items are written
// under and the class describing them.
TEST(SchemaXQXE, EveryCollectionNamesItsItem) {
  const std::vector<AttesaElenco> attese = {
      {"TXMLQxeElencoPrezziType", "EPItem", "TXMLEPItemType"},
      {"TXMLQxeEPARType", "EPARItem", "TXMLEPARItemType"},
      {"TXMLQxeVociComputoType", "VCItem", "TXMLVCItemType"},
      {"TXMLQxeVCMisureType", "RGItem", "TXMLRGItemType"},
      {"TXMLQxeVCSottoComputoType", "VCSCItem", "TXMLVCSCItemType"},
      {"TXMLQxeDGConcessioniType", "DGConcessioniItem", "TXMLDGConcessioniItemType"},
      {"TXMLQxeDGQEType", "DGQEItem", "TXMLDGQEItemType"},
      {"TXMLQxeDGIRType", "DGIRItem", "TXMLDGIRItemType"},
      {"TXMLQxeDGContrattiType", "DGContrattiItem", "TXMLDGContrattiItemType"},
      {"TXMLQxeDGAltreDateType", "DGAltreDateItem", "TXMLDGAltreDateItemType"},
      {"TXMLQxeDGSuperCategorieType", "DGSuperCategorieItem", "TXMLDGSuperCategorieItemType"},
      {"TXMLQxeDGCategorieType", "DGCategorieItem", "TXMLDGCategorieItemType"},
      {"TXMLQxeDGSubCategorieType", "DGSubCategorieItem", "TXMLDGSubCategorieItemType"},
      {"TXMLQxeDGSuperCapitoliType", "DGSuperCapitoliItem", "TXMLDGSuperCapitoliItemType"},
      {"TXMLQxeDGCapitoliType", "DGCapitoliItem", "TXMLDGCapitoliItemType"},
      {"TXMLQxeDGSubCapitoliType", "DGSubCapitoliItem", "TXMLDGSubCapitoliItemType"},
      {"TXMLQxeDGArrotondamentiType", "DGArrotondamentiItem", "TXMLDGArrotondamentiItemType"},
      {"TXMLQxeDGFirmeType", "DGFirmeItem", "TXMLDGFirmeItemType"},
      {"TXMLQxeDGWinImportExportType", "DGWinImportExportItem", "TXMLDGWinImportExportItemType"},
      {"TXMLQxeStAnalisiPrezziType", "StAnalisiPrezziItem", "TXMLStAnalisiPrezziItemType"},
      {"TXMLQxeStColonneType", "StColonneItem", "TXMLStColonneItemType"},
      {"TXMLQxeStAumentiDiminuzioniType", "StAumentiDiminuzioniItem", "TXMLStAumentiDiminuzioniItemType"},
      {"TXMLQxeStFabbisognoType", "StFabbisognoItem", "TXMLStFabbisognoItemType"},
      {"TXMLQxeStElencoPrezziType", "StElencoPrezziItem", "TXMLStElencoPrezziItemType"},
      {"TXMLQxeStEPCorpoMisuraType", "StEPCorpoMisuraItem", "TXMLStEPCorpoMisuraItemType"},
      {"TXMLQxeStComputoMetricoType", "StComputoMetricoItem", "TXMLStComputoMetricoItemType"},
      {"TXMLQxeStStimaLavoriType", "StStimaLavoriItem", "TXMLStStimaLavoriItemType"},
      {"TXMLQxeStRichiestaOffertaType", "StRichiestaOffertaItem", "TXMLStRichiestaOffertaItemType"},
      {"TXMLQxeStQuadroComparativoStandardType", "StQuadroComparativoStandardItem", "TXMLStQuadroComparativoStandardItemType"},
      {"TXMLQxeStQCComputiType", "StQCComputiItem", "TXMLStQCComputiItemType"},
      {"TXMLQxeStQuadroComparativoEnhancedType", "StQuadroComparativoEnhancedItem", "TXMLStQuadroComparativoEnhancedItemType"},
      {"TXMLQxeStModulisticaType", "StModulisticaItem", "TXMLStModulisticaItemType"},
      {"TXMLQxeStModelliType", "StModelliItem", "TXMLStModelliItemType"},
      {"TXMLQxeStSottoComputoType", "StSottoComputoItem", "TXMLStSottoComputoItemType"},
      {"TXMLQxeStStimaIncidenzeMDOType", "StStimaIncidenzeMDOItem", "TXMLStStimaIncidenzeMDOItemType"},
      {"TXMLQxeStStimaIncidenzeSICType", "StStimaIncidenzeSICItem", "TXMLStStimaIncidenzeSICItemType"},
      {"TXMLQxeStLibrettoMisureType", "QxeStLibrettoMisureItem", "TXMLQxeStLibrettoMisureItemType"},
      {"TXMLQxeStRegistroContabilitaType", "StRegistroContabilitaItem", "TXMLStRegistroContabilitaItemType"},
      {"TXMLQxeStSALType", "StSALItem", "TXMLStSALItemType"},
      {"TXMLQxeStCertificatoStandardType", "StCertificatoStandardItem", "TXMLStCertificatoStandardItemType"},
      {"TXMLQxeStCertificatiPrecType", "StCertificatiPrecItem", "TXMLStCertificatiPrecItemType"},
      {"TXMLQxeStCertificatoBISType", "StCertificatoBISItem", "TXMLStCertificatoBISItemType"},
      {"TXMLQxeStListeSettimanaliType", "StListeSettimanaliItem", "TXMLStListeSettimanaliItemType"},
      {"TXMLQxeStLibrettoFerriType", "StLibrettoFerriItem", "TXMLStLibrettoFerriItemType"},
      {"TXMLQxeStVidimazioneRCType", "StVidimazioneRCItem", "TXMLStVidimazioneRCItemType"},
      {"TXMLQxeStSituazioneContabileType", "StSituazioneContabileItem", "TXMLStSituazioneContabileItemType"},
  };
  for (const AttesaElenco& a : attese) {
    SCOPED_TRACE(a.classe);
    const SchemaClass* c = TrovaClasseXQXE(a.classe);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->kind, ClassKind::Collection);
    EXPECT_STREQ(c->itemTag, a.tagVoce);
    // Asserted before the next line dereferences it, so a collection without an item class ends
    // the test instead of reading through null.
    ASSERT_NE(c->itemClass, nullptr);
    EXPECT_STREQ(c->itemClass->name, a.classeVoce);
    // A collection declares no children of its own; everything under it is the repeated item.
    EXPECT_TRUE(c->children.empty());
  }
  int elenchi = 0;
  for (const SchemaClass* c : SchemaXQXE()) elenchi += c->kind == ClassKind::Collection;
  // Exactly 46 collection classes; with the 101 nodes above, the 148 checked below leave one class
  // that is neither.
  EXPECT_EQ(elenchi, 46);
}

TEST(SchemaXQXE, ClassesAreNamedAfterTheirTagsAndReachableFromTheRoot) {
  auto tutte = SchemaXQXE();
  // 148 is the full count of classes of every kind, the hosted list included.
  EXPECT_EQ(tutte.size(), 148u);
  std::set<std::string> nomi;
  for (const SchemaClass* c : tutte) {
    SCOPED_TRACE(c->name);
    // insert returns false for a name already seen, which reports a class listed twice in the
    // schema.
    EXPECT_TRUE(nomi.insert(c->name).second) << "class listed twice";
    // A hosted list is named after its item tag: item tag QxeStSommarioRegistroContabilita gives
    // TXMLQxeStSommarioRegistroContabilitaTypeList, the class checked at the end of the file.
    if (c->kind == ClassKind::HostedList) {
      EXPECT_EQ(std::string(c->name), std::string("TXML") + c->itemTag + "TypeList");
    } else {
      // Every other class is named after its own tag: tag EPItem gives TXMLEPItemType, and
      // QxeElencoPrezzi gives TXMLQxeElencoPrezziType.
      EXPECT_EQ(std::string(c->name), std::string("TXML") + c->tag + "Type");
    }
    if (c->kind != ClassKind::Node) {
      // For collections and hosted lists, the item class's own tag must equal the tag the items
      // are written under, so the item element has a single name.
      EXPECT_STREQ(c->itemClass->tag, c->itemTag);
    }
    for (const SchemaChild& f : c->children) {
      if (f.kind == ChildKind::Element) {
        // An element child points to a class whose tag equals the child's tag, so the element name
        // written matches the class that describes it.
        EXPECT_STREQ(f.cls->tag, f.tag) << f.tag;
      } else if (f.kind != ChildKind::HostedList) {
        // Text and attribute children carry no class; hosted-list children are left unchecked here
        // and may carry one, which the walk below follows.
        EXPECT_EQ(f.cls, nullptr) << f.tag;
      }
    }
    std::set<std::string> tags;
    // Tags are unique within a class, so a lookup of a child by tag, as ChildIndex is used in
    // later tests, has only one answer.
    for (const SchemaChild& f : c->children) EXPECT_TRUE(tags.insert(f.tag).second) << "tag twice: " << f.tag;
  }
  // Walk down from the root: every class is reached, each under some parent.
  std::set<const SchemaClass*> raggiunte;
  // Depth-first walk with an explicit stack, starting from the root document class.
  std::vector<const SchemaClass*> pila = {&TXMLQxeDocumentoType::Schema()};
  while (!pila.empty()) {
    const SchemaClass* c = pila.back();
    pila.pop_back();
    // Classes are shared by several parents, such as TXMLQxeStMarginiType under both
    // TXMLQxeStDatiType and TXMLStModelliItemType, so each is expanded only the first time it is
    // popped.
    if (!raggiunte.insert(c).second) continue;
    // Both links are followed: a collection's item class and the class of each child that has one.
    if (c->itemClass) pila.push_back(c->itemClass);
    for (const SchemaChild& f : c->children)
      if (f.cls) pila.push_back(f.cls);
  }
  // Equal sizes mean the walk from the root reaches as many distinct classes as the schema lists,
  // so no listed class is orphaned.
  EXPECT_EQ(raggiunte.size(), tutte.size());
  // The root must come first in the list returned by SchemaXQXE().
  EXPECT_EQ(tutte[0], &TXMLQxeDocumentoType::Schema());
}

// Here the full child order of the root is compared, not just the elements.
TEST(SchemaXQXE, RootDeclaresFgsAfterItsElementChildren) {
  std::vector<std::string> ordine;
  for (const SchemaChild& f : TXMLQxeDocumentoType::Schema().children) ordine.push_back(f.tag);
  // Eight texts, matching the count of 8 in the node table, with Fgs declared after the three
  // element children instead of among the other texts.
  EXPECT_EQ(ordine, (std::vector<std::string>{"CopyRight", "TipoDocumento", "TipoFormato", "Versione", "SourceNome",
                                              "SourceVersione", "Comando", "QxeDatiGenerali", "QxeMisurazioni",
                                              "QxeStampe", "Fgs"}));
}

TEST(SchemaXQXE, PriceListItemDeclaresItsTextsInOrder) {
  // All 51 text tags of the price list item in declaration order; one moved tag fails this even if
  // the count still matches.
  EXPECT_EQ(Testi("TXMLEPItemType"),
            (std::vector<std::string>{
                "Tariffa",      "TipoEP",         "Articolo",       "DesRidotta",         "DesEstesa",   "DesBreve",
                "UnMisura",     "Prezzo1",        "Prezzo2",        "Prezzo3",            "Prezzo4",     "Prezzo5",
                "QtProgetto",   "CnfQt",          "CodiceFase",     "IDSpCap",            "IDCap",       "IDSbCap",
                "Ribasso",      "Flags",          "TipoLavoro",     "Ricalcolo",          "PrNetto",     "Fabbis",
                "Data",         "Percentuale",    "PercentualeTariffa", "AdrInternet",    "ObjData",     "ICodBridge",
                "ITempoEsec",   "ISiglaDitta",    "IFamigliaSconto", "Blocco",            "TipoRisorsa", "Aliquota",
                "PrezzoProgetto", "PrezzoMDO",    "PrNettoMDO",     "IncSIC",             "IncMDO",      "MDODati",
                "PrezzoDefault", "QtSommario",    "ImportoSommario", "Disp1a",            "Disp1n",      "Disp1s",
                "Disp1i",       "Disp1b",         "IsEvidenziato"}));
  // Seven texts for an analysis row, matching the count of 7 in the node table.
  EXPECT_EQ(Testi("TXMLEPARItemType"),
            (std::vector<std::string>{"IDEP", "Tipo", "Descrizione", "Misura", "Qt", "Prezzo", "FieldCTL"}));
  // Eleven texts for the analysis block, matching the count of 11 in the node table; IDEP is
  // declared here as well as in the row.
  EXPECT_EQ(Testi("TXMLQxeEPAnalisiType"),
            (std::vector<std::string>{"IDEP", "SpeseDef", "UtiliDef", "OneriDef", "CnfQTDef", "Spese", "Utili",
                                      "Oneri", "CnfQT", "TipoArrot", "ArrotValue"}));
}

TEST(SchemaXQXE, OddSpellingsAreKeptVerbatim) {
  // These tags are lowercase in the schema and must stay so.
  EXPECT_EQ(Testi("TXMLDGConcessioniItemType"), (std::vector<std::string>{"numero", "data", "importo"}));
  // LogoHedear and the Aligment tags keep their spelling exactly as declared.
  EXPECT_EQ(Testi("TXMLQxeDGIntestazioneTabulatiType"),
            (std::vector<std::string>{"LogoTestate", "LogoHedear", "AligmentLogoH", "NRighiLogoH", "IntestazioneRg1",
                                      "IntestazioneRg2", "LogoFooter", "AligmentLogoF", "NRighiLogoF"}));
  // Only the first and last text tags of a measurement row are checked, and they differ in case:
  // IDVV against IdCad.
  auto rg = Testi("TXMLRGItemType");
  EXPECT_EQ(rg.front(), "IDVV");
  EXPECT_EQ(rg.back(), "IdCad");
  EXPECT_EQ(Testi("TXMLQxeStMarginiType"), (std::vector<std::string>{"Left", "Top", "Bottom", "Right"}));
  // Unlike its siblings, this collection's items are written under a tag that keeps the Qxe
  // prefix, while the next one does not.
  EXPECT_STREQ(TXMLQxeStLibrettoMisureType::Schema().itemTag, "QxeStLibrettoMisureItem");
  EXPECT_STREQ(TXMLQxeStRegistroContabilitaType::Schema().itemTag, "StRegistroContabilitaItem");
  // Tag lookup is case-sensitive: Numero is not found although numero is declared.
  EXPECT_EQ(TrovaClasseXQXE("TXMLDGConcessioniItemType")->ChildIndex("Numero"), -1);
}

// Each case must find its tag under that class, as a Text, Element, Attribute or HostedList child.
TEST(SchemaXQXE, OneTagMeansDifferentThingsUnderDifferentParents) {
  struct Caso {
    const char* classe;
    const char* tag;
    ChildKind tipo;
  };
  const Caso casi[] = {
      {"TXMLStAnalisiPrezziItemType", "QxeStDati", ChildKind::Element},
      {"TXMLStComputoMetricoItemType", "QxeStDati", ChildKind::Text},
      {"TXMLQxeStSommarioRegistroContabilitaType", "QxeStDati", ChildKind::Text},
      {"TXMLQxeStSuperCapitoliType", "QxeStCapCat", ChildKind::Element},
      {"TXMLQxeStCapitoliType", "QxeStCapCat", ChildKind::Element},
      {"TXMLQxeStSubCapitoliType", "QxeStCapCat", ChildKind::Text},
      {"TXMLQxeStSuperCategorieType", "QxeStCapCat", ChildKind::Text},
      {"TXMLQxeStCategorieType", "QxeStCapCat", ChildKind::Text},
      {"TXMLQxeStSubCategorieType", "QxeStCapCat", ChildKind::Text},
      {"TXMLStQuadroComparativoStandardItemType", "QxeStQCComputi", ChildKind::Element},
      {"TXMLStQuadroComparativoEnhancedItemType", "QxeStQCComputi", ChildKind::Text},
      {"TXMLStCertificatoStandardItemType", "QxeStDatiCertificato", ChildKind::Element},
      {"TXMLStCertificatoBISItemType", "QxeStDatiCertificato", ChildKind::Text},
      {"TXMLQxeStDatiType", "ID", ChildKind::Text},
      {"TXMLQxeStStoricoPagineType", "ID", ChildKind::Text},
      {"TXMLStColonneItemType", "ID", ChildKind::Attribute},
      {"TXMLQxeStDatiType", "BloccoEvid", ChildKind::Text},
      {"TXMLQxeStDatiType", "QxeStBloccoEvid", ChildKind::Element},
      {"TXMLQxeStampeType", "QxeStSommarioRegistroContabilita", ChildKind::HostedList},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.classe) + "/" + c.tag);
    const SchemaClass* k = TrovaClasseXQXE(c.classe);
    ASSERT_NE(k, nullptr);
    // A negative index means the tag is missing; it is asserted first because the next line
    // indexes children with it.
    int i = k->ChildIndex(c.tag);
    ASSERT_GE(i, 0);
    EXPECT_EQ(k->children[static_cast<std::size_t>(i)].kind, c.tipo);
  }
  // TXMLStModelliItemType is the item of a collection, yet the node table also expects it to have
  // no ID attribute.
  EXPECT_FALSE(HaAttributoID(*TrovaClasseXQXE("TXMLStModelliItemType")));
  EXPECT_FALSE(HaAttributoID(*TrovaClasseXQXE("TXMLQxeStSommarioRegistroContabilitaType")));
  // A sub-computo item nests only measurements, although TXMLVCItemType also declares
  // QxeVCSottoComputo.
  EXPECT_EQ(TrovaClasseXQXE("TXMLVCSCItemType")->ChildIndex("QxeVCSottoComputo"), -1);
  // The class behind the hosted-list child of TXMLQxeStampeType is itself of HostedList kind, the
  // one class counted as neither node nor collection.
  EXPECT_EQ(TrovaClasseXQXE("TXMLQxeStSommarioRegistroContabilitaTypeList")->kind, ClassKind::HostedList);
}

}  // namespace
}  // namespace tarivox
