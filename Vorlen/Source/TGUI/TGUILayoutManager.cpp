#include "TGUI/TGUILayoutManager.h"

namespace Vorlen {

TDEFINE_CLASS_NOCREATE(TGUILayoutManager)
TDEFINE_CLASS_RECORD(TGUILayoutManager, TGUIDeserialisable, 0, 1)

TGUIDeserialisable::t_DescriptorArray* TGUILayoutManager::ms_pPropertyDescriptors = TNULL;
TGUIDeserialisable::t_DescriptorArray* TGUILayoutManager::ms_pSortedPropertyDescriptors = TNULL;

void TGUILayoutManager::InitialiseClass()
{
  CreatePropertyDescriptorArrays(ms_pPropertyDescriptors, ms_pSortedPropertyDescriptors, TNULL);
}

void TGUILayoutManager::DeinitialiseClass()
{
  DestroyPropertyDescriptorArrays(ms_pPropertyDescriptors, ms_pSortedPropertyDescriptors);
}

}  // namespace Vorlen
