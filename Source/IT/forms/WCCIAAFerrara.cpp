/*
 * Builds a wizard that adds nothing to the base converter and passes its class to
 * TARIVOX_FORM_CONVERTITORE.
 */
#include "IT/forms/WCCIAAFerrara.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinCCIAA_Ferrara::TWinCCIAA_Ferrara(QWidget* owner, const std::string& caption)
    : TWinConvertitore(owner, caption) {
}

TARIVOX_FORM_CONVERTITORE(TWinCCIAA_Ferrara)

}  // namespace tarivox
