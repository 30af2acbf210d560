/*
 * Builds a wizard that only forwards owner and caption to the base converter, then registers
 * nothing else.
 */
#include "IT/forms/WBresciaProv2014.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinBresciaProv2014::TWinBresciaProv2014(QWidget* owner, const std::string& caption)
    : TWinConvertitore(owner, caption) {
}

TARIVOX_FORM_CONVERTITORE(TWinBresciaProv2014)

}  // namespace tarivox
