#include "GUI/AGUISlideshow.h"

using namespace Vorlen;

TDEFINE_CLASS(AGUISlideshow, TObject, 0, 1)
