/*
 * Maps the sub-name of a requested sound property to a cue by exact, case-sensitive comparison and
 * ignores the rest of the request.
 */
#include "GUI/AGUISoundFactory.h"

#include <cstring>

using namespace Vorlen;

TDEFINE_CLASS(AGUISoundFactory, TGUISoundFactory, 0, 1)

TUINT16 AGUISoundFactory::GetSoundID(const PProperties::PPropertyName& a_rRequest)
{
  const char* szSound = a_rRequest.GetSubName().GetString();
  if (strcmp(szSound, "navigate") == 0) return NAVIGATE_CUE;
  if (strcmp(szSound, "down") == 0) return DOWN_CUE;
  return NO_SOUND;
}
