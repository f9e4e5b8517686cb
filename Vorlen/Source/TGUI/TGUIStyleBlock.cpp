/*
 * Moves styles between definition files and the style manager. Read has TGUIBlockFields build an
 * object and its property list, lets the style install that list, then registers it; Write hands
 * the manager's styles to the shared object writer.
 */
#include "TGUI/TGUIStyleBlock.h"

#include "TGUI/TGUIBlockFields.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUIStyle.h"

namespace Vorlen {

TDEFINE_CLASS_NORUNTIME(TGUIStyleBlock, PPropertyBlock, 0, 1)

TGUIStyleBlock::TGUIStyleBlock() : PPropertyBlock(TPString8("style"), 1) {}

TBOOL TGUIStyleBlock::Read(PPropertyReader* a_pReader)
{
  PProperties* pList = TNULL;
  TGUIBlockFields::Token oStart;
  TGUIDeserialisable* pObject = TGUIBlockFields::ReadObject(a_pReader, pList, oStart);
  if (!pList) return TTRUE;
  if (!pObject || !pObject->IsA(&TGetClass(TGUIStyle)))
  {
    TGUIBlockFields::Report(a_pReader, oStart, TString8("Top-level style is not a TGUIStyle!"));
    if (pObject) pObject->Delete();
    delete pList;
    return TFALSE;
  }
  TGUIStyle* pStyle = static_cast<TGUIStyle*>(pObject);
  TGUIManager* pManager = TGUIManager::GetSingleton();
  // Only a style that installed in full reaches the manager; otherwise it is deleted here, and the
  // block still counts as read.
  if (pStyle->InstallProperties(pList) && pManager)
    pManager->AddStyle(pStyle);
  else
    pStyle->Delete();
  delete pList;
  return TTRUE;
}

TBOOL TGUIStyleBlock::Write(PPropertyWriter* a_pWriter)
{
  TGUIManager* pManager = TGUIManager::GetSingleton();
  return !pManager || TGUIBlockFields::WriteObjects(a_pWriter, GetName(), pManager->GetStyles());
}

}  // namespace Vorlen
