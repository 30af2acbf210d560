/*
 * Builds a wizard that adds nothing to the base converter and registers its class.
 */
#include "IT/forms/WDEI2005.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinDEI2005::TWinDEI2005(QWidget* owner, const std::string& caption)
    : TWinConvertitore(owner, caption) {
}

TARIVOX_FORM_CONVERTITORE(TWinDEI2005)

}  // namespace tarivox
