// The veggie-patch defender's data.
#include "DemoWorld/DemoFamilies.h"

namespace demoworld {}  // namespace demoworld
