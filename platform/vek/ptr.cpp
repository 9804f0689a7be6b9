/*
 * Ends an object's life once its count reaches zero, and supplies the empty-name and
 * empty-reference fallbacks.
 */
#include "platform/vek/ptr.h"

#include "platform/vek/exception.h"

namespace Vek {

const Name& PtrInterface::name() const {
  static const Name none;
  return none;
}

void PtrInterface::destroy() const {
  references_ = 1;
  delete this;
}

void throwEmptyReference() { throw InternalException("use of an empty reference"); }

}  // namespace Vek
