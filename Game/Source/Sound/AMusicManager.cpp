#include "Sound/AMusicManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AMusicManager, TTask, 0, 1)
