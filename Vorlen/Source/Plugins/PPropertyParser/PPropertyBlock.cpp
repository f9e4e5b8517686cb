/*
 * Defines the class data of the section base, whose own methods are inline or pure virtual.
 */
#include "Plugins/PPropertyParser/PPropertyBlock.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(PPropertyBlock, TObject, 0, 1)
