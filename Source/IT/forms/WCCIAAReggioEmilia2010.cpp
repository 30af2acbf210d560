/*
 * Builds a wizard that only forwards owner and caption to the base converter, then registers
 * nothing else.
 */
#include "IT/forms/WCCIAAReggioEmilia2010.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinReggioEmilia2010::TWinReggioEmilia2010(QWidget* owner, const std::string& caption)
    : TWinConvertitore(owner, caption) {
}

TARIVOX_FORM_CONVERTITORE(TWinReggioEmilia2010)

}  // namespace tarivox
