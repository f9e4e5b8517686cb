/*
 * Builds the property lists and the descriptor that a widget or layout class hands to the GUI
 * manager. A class calls BeginWidget or BeginLists first, then the Add methods, then
 * RegisterWidget or RegisterLayout, and Destroy at deinitialisation. The Add methods share one
 * running ordinal, so the order of the calls sets the numbering of the properties.
 */
#include "Plugins/PGUI/PGUIClassRecord.h"

#include "TGUI/TGUILayoutClassInfo.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUIWidget.h"
#include "TGUI/TGUIWidgetClassInfo.h"

using namespace Vorlen;

void PGUIClassRecord::BeginLists(TClass* a_pOwner, const t_SpecArray* a_pParentSpecs)
{
  // The old pointers are overwritten, not freed, so a record that is already filled must go
  // through Destroy first.
  m_pSpecs = m_pSorted = TNULL;
  m_pWidgetInfo = TNULL;
  m_pLayoutInfo = TNULL;
  m_pOwner = a_pOwner;
  m_iOrdinal = 0;
  TGUIDeserialisable::CreatePropertySpecArrays(m_pSpecs, m_pSorted, a_pParentSpecs);
  // Own properties are numbered on from the inherited ones: after 12 copied specs, the first new
  // one gets ordinal 12.
  if (m_pSpecs) m_iOrdinal = m_pSpecs->Size();
}

void PGUIClassRecord::BeginWidget(TClass* a_pOwner, const char* a_szDisplayName, TGUIWidgetClassInfo* a_pParentInfo)
{
  BeginLists(a_pOwner, a_pParentInfo ? a_pParentInfo->GetPropertySpecs() : TNULL);
  m_pWidgetInfo = new (std::nothrow) TGUIWidgetClassInfo;
  // If the allocation fails, the property lists remain but there is no descriptor; AddStateVar,
  // AddElement and RegisterWidget then do nothing.
  if (!m_pWidgetInfo) return;
  m_pWidgetInfo->SetTypeName(TPString8(a_pOwner->GetName()));
  m_pWidgetInfo->SetDisplayName(TPString8(a_szDisplayName));
  if (!a_pParentInfo) return;
  // The parent's slots go in before the class can add its own, since code addresses slots by
  // number, as PGUIDialog does with slot 1.
  for (TINT32 i = 0; i < a_pParentInfo->GetNumComponentSlots(); i++) m_pWidgetInfo->AddComponentSlot(a_pParentInfo->GetComponentSlot(i));
  m_pWidgetInfo->AddStateVars(a_pParentInfo->GetStateVars());
}

void PGUIClassRecord::AddProperty(const char* a_szName, TClass* a_pType, t_SetFunc a_fSet, t_GetFunc a_fGet)
{
  if (!m_pSpecs) return;
  TGUIDeserialisable::AddPropertySpec(m_pSpecs, m_pSorted,
                                            new TGUIPropertySpecSimple(TPString8(a_szName), a_fSet, a_fGet, a_pType,
                                                                             TPString8(m_pOwner->GetName()), 1, m_pOwner, m_iOrdinal++));
}

void PGUIClassRecord::AddEnumProperty(const char* a_szName, t_SetFunc a_fSet, t_GetFunc a_fGet, TINT32 a_iCount, const char* const* a_ppNames)
{
  // An enum travels as an integer property; the count must match the length of the name table
  // passed with it.
  if (!m_pSpecs) return;
  TGUIDeserialisable::AddPropertySpec(
      m_pSpecs, m_pSorted,
      new TGUIPropertySpecSimple(TPString8(a_szName), a_fSet, a_fGet, &PPropertyValue::TYPE_INT, TPString8(m_pOwner->GetName()), 1, m_pOwner,
                                       m_iOrdinal++, a_iCount, a_ppNames));
}

void PGUIClassRecord::AddStyleProperty(const char* a_szName, TClass* a_pWidgetClass, t_SetFunc a_fSet, t_GetFunc a_fGet)
{
  // The value is the style's name as a string, and the widget class goes along as the last
  // argument.
  if (!m_pSpecs) return;
  TGUIDeserialisable::AddPropertySpec(m_pSpecs, m_pSorted,
                                            new TGUIPropertySpecSimple(TPString8(a_szName), a_fSet, a_fGet, &PPropertyValue::TYPE_TPSTRING8,
                                                                             TPString8(m_pOwner->GetName()), 1, m_pOwner, m_iOrdinal++, a_pWidgetClass));
}

void PGUIClassRecord::AddStateVar(const char* a_szName, TUINT32 a_uiBit)
{
  // A state variable is entered twice, in the descriptor and as a property with the same name and
  // bit, so without either target neither entry is made.
  if (!m_pSpecs || !m_pWidgetInfo) return;
  TGUIStateVarInfo oVar;
  oVar.oName = TPString8(a_szName);
  oVar.uiBit = a_uiBit;
  m_pWidgetInfo->AddStateVar(oVar);
  TGUIDeserialisable::AddPropertySpec(m_pSpecs, m_pSorted,
                                            new TGUIStateVarSpec(oVar.oName, TPString8("State"), m_pOwner, m_iOrdinal++,
                                                                       &TGUIWidget::SetStateVariable, &TGUIWidget::GetStateVariable, a_uiBit));
}

void PGUIClassRecord::AddElement(const char* a_szName)
{
  if (m_pWidgetInfo) m_pWidgetInfo->AddComponentSlot(TPString8(a_szName));
}

void PGUIClassRecord::RegisterWidget(TBOOL a_bConcrete)
{
  if (!m_pWidgetInfo) return;
  // The descriptor receives the lists here, just before it is registered, so this call belongs
  // after the Add calls.
  m_pWidgetInfo->SetPropertySpecs(m_pSpecs, m_pSorted);
  m_pWidgetInfo->SetConcrete(a_bConcrete);
  TGUIManager::RegisterWidgetClass(m_pWidgetInfo);
}

void PGUIClassRecord::RegisterLayout(const char* a_szDisplayName)
{
  m_pLayoutInfo = new TGUILayoutClassInfo(TPString8(m_pOwner->GetName()), TPString8(a_szDisplayName), m_pSpecs);
  TGUIManager::RegisterLayoutClass(m_pLayoutInfo);
}

void PGUIClassRecord::Destroy()
{
  // The descriptor was given the property lists by RegisterWidget, so it is cleared and deleted
  // before they are destroyed. A record holding only a layout, or nothing, passes through as well,
  // since deleting null does nothing.
  if (m_pWidgetInfo) m_pWidgetInfo->Clear();
  delete m_pWidgetInfo;
  m_pWidgetInfo = TNULL;
  delete m_pLayoutInfo;
  m_pLayoutInfo = TNULL;
  TGUIDeserialisable::DestroyPropertySpecArrays(m_pSpecs, m_pSorted);
}
