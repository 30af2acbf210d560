/*
 * Registers a converter form that uses the base wizard without extra controls.
 */
#include "IT/forms/WTrento.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinTrento::TWinTrento(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {}

TARIVOX_FORM_CONVERTITORE(TWinTrento)

}  // namespace tarivox
