#include "Assets/AModelRepos.h"

using namespace Vorlen;

TDEFINE_CLASS(AModelRepos, TObject, 0, 1)
