// The window's state slaves in definition blocks, and its copy.
#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "Plugins/PPropertyParser/PPropertyValueArray.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUIWidgetClassInfo.h"
#include "TGUI/TGUIWindow.h"

namespace Vorlen {

// The base copy has to come first: FindChild searches the new window's own children, so the
// default focus and the links refer to them and not to the source's widgets. The remembered focus
// is not carried over and starts as null.
TGUIWindow::TGUIWindow(const TGUIWindow& a_rOther) : TGUIWidget(a_rOther), m_pDefaultFocus(TNULL), m_pRememberedFocus(TNULL), m_aFocusMap(10, 0)
{
  if (a_rOther.m_pDefaultFocus) m_pDefaultFocus = FindChild(a_rOther.m_pDefaultFocus->GetName());
  const TString8 oWindow = TString8("TGUIWindow '") + GetName().GetString() + "': ";
  for (TINT32 i = 0; i < a_rOther.m_aFocusMap.Size(); i++)
  {
    const Neighbour& rLink = a_rOther.m_aFocusMap[i];
    // Names are the only way to match a source widget with its copy, so a link with an unnamed end
    // cannot be carried over.
    if (rLink.pSource->GetName().IsEmpty())
    {
      TGUIManager::ReportRuntimeError(oWindow + "Source widget has no name!");
      continue;
    }
    if (rLink.pTarget->GetName().IsEmpty())
    {
      TGUIManager::ReportRuntimeError(oWindow + GetDirectionName(rLink.iDirection).GetString() + " neighbour of widget '" +
                                      rLink.pSource->GetName().GetString() + "' does not have a name!");
      continue;
    }
    if (TGUIWidget* pSource = FindChild(rLink.pSource->GetName())) SetNeighbour(pSource, rLink.iDirection, FindChild(rLink.pTarget->GetName()));
  }
  // Slave entries point at the copy's namesakes; an entry whose slave has
  // none here (the source window itself, an unnamed widget) is dropped so
  // that the copy never follows the source's widgets.
  ForEachWidget(
      [](TGUIWidget* a_pWidget, void* a_pWindow) {
        // The callback captures nothing, so the window arrives through the untyped argument. The
        // list accessor is const, and the cast allows its entries to be redirected or removed in
        // place.
        TGUIWindow* pWindow = static_cast<TGUIWindow*>(a_pWindow);
        TNodeList<StateSlave>& rSlaves = const_cast<TNodeList<StateSlave>&>(a_pWidget->GetStateSlaves());
        for (StateSlave* pEntry = rSlaves.Begin(); pEntry != rSlaves.End();)
        {
          // The successor is fetched first because the entry may be deleted below.
          StateSlave* pNext = pEntry->Next();
          TGUIWidget* pCopy = pEntry->pSlave->GetName().IsEmpty() ? TNULL : pWindow->FindChild(pEntry->pSlave->GetName());
          if (pCopy)
            pEntry->pSlave = pCopy;
          else
            delete rSlaves.Remove(pEntry);
          pEntry = pNext;
        }
      },
      TNULL, TNULL, this);
}

TGUIWidget* TGUIWindow::FindStateWidget(const TPString8& a_rName) const
{
  // The window's own name is tested first, so it wins over a child of the same name. This lets the
  // window be a master or a slave in its own block.
  if (a_rName == GetName()) return const_cast<TGUIWindow*>(this);
  return FindChild(a_rName);
}

// Each entry's name is the master, its sub-name the slave, and its value one state name or an
// array of them. A bad entry is reported and skipped, and the rest are still read. The widgets
// must exist by now, so InstallProperties calls this after the base class has run.
void TGUIWindow::ReadStateSlaves(const PProperties* a_pProperties)
{
  const PPropertyValue* pBlock = GetOptionalProperty(a_pProperties, ms_oStateSlaves, PPropertyValue::TYPE_PROPS());
  const PProperties* pSlaves = pBlock ? pBlock->GetProperties() : TNULL;
  if (!pSlaves) return;
  for (PProperties::Iterator it = pSlaves->Begin(); it != pSlaves->End(); ++it)
  {
    const TPString8& rMasterName = it->GetName().GetName();
    const TPString8& rSlaveName = it->GetName().GetSubName();
    TGUIWidget* pMaster = FindStateWidget(rMasterName);
    if (!pMaster)
    {
      TGUIManager::ReportRuntimeError(TString8("TGUIWidget: Unknown child widget '") + rMasterName.GetString() + "' given for master of state slave");
      continue;
    }
    TGUIWidget* pSlave = FindStateWidget(rSlaveName);
    if (!pSlave)
    {
      TGUIManager::ReportRuntimeError(TString8("TGUIWidget: Unknown child widget '") + rSlaveName.GetString() + "' given for slave of state master");
      continue;
    }
    const TGUIWidgetClassInfo* pClass = pMaster->GetWidgetClassInfo();
    // Looks up a state in the master's class. An unknown state, or a master without class info, is
    // reported and gives 0, which adds nothing to a mask.
    auto Bit = [pClass](const TPString8& a_rState) -> TUINT32 {
      const TGUIStateVarInfo* pVar = pClass ? pClass->FindStateVar(a_rState) : TNULL;
      if (!pVar) TGUIManager::ReportRuntimeError(TString8("TGUIWidget: Unknown state '") + a_rState.GetString() + "' for state slave");
      return pVar ? pVar->uiBit : 0;
    };
    const PPropertyValue* pValue = it->GetValue();
    if (pValue->IsType(&PPropertyValue::TYPE_TPSTRING8))
    {
      const TUINT32 uiBit = Bit(pValue->GetTPString8());
      // A single unknown state creates no slave entry.
      if (uiBit) pMaster->AddStateSlave(pSlave, uiBit);
    }
    else if (pValue->IsType(&PPropertyValue::TYPE_PROPARRAY) && pValue->GetArray())
    {
      const PProperties::PPropertyValueArray* pArray = pValue->GetArray();
      TUINT32 uiMask = 0;
      // States are combined into one mask: bits 1 and 4 give 5. Elements that are not strings are
      // passed over.
      for (TINT32 i = 0; i < pArray->GetSize(); i++)
        if (pArray->GetValue(i)->IsType(&PPropertyValue::TYPE_TPSTRING8)) uiMask |= Bit(pArray->GetValue(i)->GetTPString8());
      pMaster->AddStateSlave(pSlave, uiMask);
    }
    else
      TGUIManager::ReportRuntimeError(TString8("TGUIWidget: Incorrect type of 'stateslave' property"));
  }
}

// Writes the form that ReadStateSlaves reads, with the master as name and the slave as sub-name.
// The block is built apart from the caller's properties and attached only if it received an entry.
void TGUIWindow::WriteStateSlaves(PProperties* a_pProperties)
{
  PProperties* pBlock = new PProperties(a_pProperties);
  if (!pBlock) return;
  ForEachWidget(
      [](TGUIWidget* a_pWidget, void* a_pBlock) {
        PProperties* pOut = static_cast<PProperties*>(a_pBlock);
        const TNodeList<StateSlave>& rSlaves = a_pWidget->GetStateSlaves();
        if (a_pWidget->GetName().IsEmpty())
        {
          // An unnamed widget matters only if it has slaves, so others pass without a report.
          if (!rSlaves.IsEmpty()) TGUIManager::ReportRuntimeError(TString8("TGUIWindow: Can't store slave states of widget without a name!"));
          return;
        }
        for (const StateSlave* pEntry = rSlaves.Begin(); pEntry != rSlaves.End(); pEntry = pEntry->Next())
        {
          if (pEntry->pSlave->GetName().IsEmpty())
          {
            TGUIManager::ReportRuntimeError(TString8("TGUIWindow: Can't store slave widget withou a name!"));
            continue;
          }
          const TGUIWidgetClassInfo* pClass = pEntry->pSlave->GetWidgetClassInfo();
          PProperties::PPropertyValueArray* pNames = new (std::nothrow) PProperties::PPropertyValueArray(5);
          if (!pNames) continue;
          // Splits the mask back into names: with state bits 1, 2 and 4, a mask of 5 stores the
          // names of the first and third.
          for (TINT32 i = 0; pClass && i < pClass->GetNumStateVars(); i++)
            if (pEntry->uiMask & pClass->GetStateVar(i).uiBit) pNames->PushBack(PPropertyValue(pClass->GetStateVar(i).oName));
          pOut->SetProperty(a_pWidget->GetName(), pEntry->pSlave->GetName(), PPropertyValue(pNames));
        }
      },
      TNULL, [](TGUIWidget*, void*) { return TTRUE; }, pBlock);
  if (pBlock->GetProperties().IsEmpty())
  {
    // The block was never attached, so it is still this method's to delete.
    delete pBlock;
    return;
  }
  pBlock->Sort();
  a_pProperties->SetProperty(ms_oStateSlaves, PPropertyValue(pBlock));
}

}  // namespace Vorlen
