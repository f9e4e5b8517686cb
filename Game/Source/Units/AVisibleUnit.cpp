#include "Units/AVisibleUnit.h"

#include "Assets/AModelInstance.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AVisibleUnit, AUnit, 1, 1)

TBOOL AVisibleUnit::IsModelVisible()
{
  AModelInstance* pInstance = GetModelInstance();
  return pInstance && pInstance->IsVisible();
}
