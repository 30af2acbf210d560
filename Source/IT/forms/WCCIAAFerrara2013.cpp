/*
 * Builds a wizard that only forwards owner and caption to the base converter, then registers
 * nothing else.
 */
#include "IT/forms/WCCIAAFerrara2013.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinCCIAA_Ferrara2013::TWinCCIAA_Ferrara2013(QWidget* owner, const std::string& caption)
    : TWinConvertitore(owner, caption) {
}

TARIVOX_FORM_CONVERTITORE(TWinCCIAA_Ferrara2013)

}  // namespace tarivox
