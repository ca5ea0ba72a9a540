/*
 * Describes the exception first, then shows that description in a modal box.
 */
#include "widgets/ErrorReport.h"

#include "core/Exceptions.h"
#include "widgets/MessageBox.h"

namespace pw {

void reportFailure(const std::exception& failure) { MessageBox::showFailure(describeFailure(failure)); }

} // namespace pw
