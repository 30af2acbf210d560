/*
 * Builds a wizard that only forwards owner and caption to the base converter, then registers
 * nothing else.
 */
#include "IT/forms/WBresciaprov2011.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinBresciaProv2011::TWinBresciaProv2011(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {}

TARIVOX_FORM_CONVERTITORE(TWinBresciaProv2011)

}  // namespace tarivox
