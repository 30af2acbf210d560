/*
 * A converter wizard that adds nothing to the shared converter form; its constructor only forwards
 * owner and caption.
 */
#include "IT/forms/WMolise2000.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinMolise2000::TWinMolise2000(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {}

TARIVOX_FORM_CONVERTITORE(TWinMolise2000)

}  // namespace tarivox
