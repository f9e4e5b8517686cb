/*
 * Builds and destroys the descriptor arrays that the base layout class hands out. They are created
 * from a null descriptor list, and the pointers are null until InitialiseClass has run.
 */
#include "TGUI/TGUILayoutManager.h"

namespace Vorlen {

TDEFINE_CLASS_NOCREATE(TGUILayoutManager)
TDEFINE_CLASS_RECORD(TGUILayoutManager, TGUIDeserialisable, 0, 1)

TGUIDeserialisable::t_SpecArray* TGUILayoutManager::ms_pPropertySpecs = TNULL;
TGUIDeserialisable::t_SpecArray* TGUILayoutManager::ms_pSortedPropertySpecs = TNULL;

void TGUILayoutManager::InitialiseClass()
{
  CreatePropertySpecArrays(ms_pPropertySpecs, ms_pSortedPropertySpecs, TNULL);
}

void TGUILayoutManager::DeinitialiseClass()
{
  DestroyPropertySpecArrays(ms_pPropertySpecs, ms_pSortedPropertySpecs);
}

}  // namespace Vorlen
