/*
 * Maps clipboard-format indexes 99..161 to names and back through one table, in which each name
 * sits at its index minus 99.
 */
#include "Shared/core/ClpbrdFormatNames.h"

#include <iterator>

namespace tarivox {

namespace {
// In index order from 99; the estimating product knows them by these names.
const char* const kNomi[] = {
    "CF_TEXT",
    "XMLFormat", "XMLAnagrafica", "XMLCommittente", "XMLProgrammaKavro", "XMLOrdineKavro",
    "XMLQxe", "XMLQxe_EP", "XMLQxe_VC", "XMLQxe_RG", "KavroDragDrop Voci EP",
    "Rich Text Format", "XMLDatiGenerali", "XMLQuadroEconomico", "XMLImportiRibassi", "XMLContrattiAtti",
    "XMLDate", "XMLSuperCapitoli", "XMLCapitoli", "XMLSubCapitoli", "XMLSuperCategorie",
    "XMLCategorie", "XMLSubCategorie", "XMLModuloAnalisi", "XMLModuloImpianti", "XMLModuloIncManodopera",
    "XMLPassword", "XMLConfigurazione", "XMLConfigurazioneAvanzate", "XMLIntestazioneTabulati", "XMLFirme",
    "XMLVarie", "XMLFinestraEP", "XMLFinestraVC", "XMLFinestraRG", "XMLFinestraAN",
    "XMLRZM_EP", "XMLRZM_VC", "XMLRZM_RG", "XMLRZMDatiGenerali", "XMLRZMQuadroEconomico",
    "XMLRZMImportiRibassi", "XMLRZMContrattiAtti", "XMLRZMDate", "XMLRZMSuperCapitoli", "XMLRZMCapitoli",
    "XMLRZMSubCapitoli", "XMLRZMSuperCategorie", "XMLRZMCategorie", "XMLRZMSubCategorie", "XMLRZMModuloAnalisi",
    "XMLRZMModuloImpianti", "XMLRZMModuloIncManodopera", "XMLRZMPassword", "XMLRZMConfigurazione",
    "XMLRZMConfigurazioneAvanzate", "XMLRZMIntestazioneTabulati", "XMLRZMFirme", "XMLRZMVarie",
    "XMLRZMFinestraEP", "XMLRZMFinestraVC", "XMLRZMFinestraRG", "XMLRZMFinestraAN",
};
// The build fails unless the table has exactly one name per index, 63 in all, so both lookups stay
// within bounds.
static_assert(std::size(kNomi) == kUltimoFormatoAppunti - kPrimoFormatoAppunti + 1);
}  // namespace

const char* NomeFormatoAppunti(int indice) {
  // Both bounds are inclusive, so 161 is valid and 162 is not.
  if (indice < kPrimoFormatoAppunti || indice > kUltimoFormatoAppunti) return nullptr;
  return kNomi[indice - kPrimoFormatoAppunti];
}

int IndiceFormatoAppunti(const std::string& nome) {
  // The scan runs in index order and compares exactly and case-sensitively. The first match wins,
  // so "CF_TEXT" gives 99.
  for (int i = kPrimoFormatoAppunti; i <= kUltimoFormatoAppunti; ++i) {
    if (nome == kNomi[i - kPrimoFormatoAppunti]) return i;
  }
  return -1;
}

}  // namespace tarivox
