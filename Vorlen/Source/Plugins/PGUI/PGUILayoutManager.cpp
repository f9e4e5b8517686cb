/*
 * Registers the spacing, common size and fill settings as named properties, so that layouts
 * derived from this class can start from its spec list. The class is defined without creation, and
 * its record lives from InitialiseClass to DeinitialiseClass.
 */
#include "Plugins/PGUI/PGUILayoutManager.h"

using namespace Vorlen;

TDEFINE_CLASS_NOCREATE(PGUILayoutManager)
TDEFINE_CLASS_RECORD(PGUILayoutManager, TGUILayoutManager, 0, 1)

PGUIClassRecord PGUILayoutManager::ms_oRecord;

const char* const g_apPGUIJustifyHorizNames[3] = {"left", "center", "right"};
const char* const g_apPGUIJustifyVertNames[3] = {"top", "center", "bottom"};

void PGUILayoutManager::InitialiseClass()
{
  TClass::TryInitialize(&TGetClass(TGUILayoutManager));
  // The list starts from the parent's specs, which is why the parent is initialised above; the six
  // properties added below extend the inherited ones.
  ms_oRecord.BeginLists(&ms_oClass, TGUILayoutManager::GetClassPropertySpecs());
  ms_oRecord.AddProperty("padx", &PPropertyValue::TYPE_INT, PGUI_FIELD_ACCESSORS(PGUILayoutManager, m_iPadX));
  ms_oRecord.AddProperty("pady", &PPropertyValue::TYPE_INT, PGUI_FIELD_ACCESSORS(PGUILayoutManager, m_iPadY));
  ms_oRecord.AddProperty("samewidth", &PPropertyValue::TYPE_BOOL, PGUI_FIELD_ACCESSORS(PGUILayoutManager, m_bSameWidth));
  ms_oRecord.AddProperty("sameheight", &PPropertyValue::TYPE_BOOL, PGUI_FIELD_ACCESSORS(PGUILayoutManager, m_bSameHeight));
  ms_oRecord.AddProperty("fillhorizontal", &PPropertyValue::TYPE_BOOL, PGUI_FIELD_ACCESSORS(PGUILayoutManager, m_bFillHorizontal));
  ms_oRecord.AddProperty("fillvertical", &PPropertyValue::TYPE_BOOL, PGUI_FIELD_ACCESSORS(PGUILayoutManager, m_bFillVertical));
}

void PGUILayoutManager::DeinitialiseClass()
{
  ms_oRecord.Destroy();
}
