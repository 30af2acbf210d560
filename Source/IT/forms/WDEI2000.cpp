/*
 * Builds a wizard that adds nothing to the base converter and registers its class.
 */
#include "IT/forms/WDEI2000.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinDei2000::TWinDei2000(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {}

TARIVOX_FORM_CONVERTITORE(TWinDei2000)

}  // namespace tarivox
