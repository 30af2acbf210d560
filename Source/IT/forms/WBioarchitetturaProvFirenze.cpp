/*
 * Builds a wizard with no pages, controls or overrides of its own on top of the base converter,
 * and hands the class to TARIVOX_FORM_CONVERTITORE.
 */
#include "IT/forms/WBioarchitetturaProvFirenze.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinBioArchitetturaProvFirenze::TWinBioArchitetturaProvFirenze(QWidget* owner, const std::string& caption)
    : TWinConvertitore(owner, caption) {
}

TARIVOX_FORM_CONVERTITORE(TWinBioArchitetturaProvFirenze)

}  // namespace tarivox
