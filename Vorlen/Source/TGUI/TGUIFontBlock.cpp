/*
 * Reads one font definition into the GUI manager and writes the manager's fonts back out. Reading
 * takes an object and its property list from TGUIBlockFields, checks the object's class, lets the
 * font install the list and gives it to the manager if its name is new.
 */
#include "TGUI/TGUIFontBlock.h"

#include "TGUI/TGUIBlockFields.h"
#include "TGUI/TGUIFont.h"
#include "TGUI/TGUIManager.h"

namespace Vorlen {

TDEFINE_CLASS_NORUNTIME(TGUIFontBlock, PPropertyBlock, 0, 1)

TGUIFontBlock::TGUIFontBlock() : PPropertyBlock(TPString8("font"), 1) {}

TBOOL TGUIFontBlock::Read(PPropertyReader* a_pReader)
{
  PProperties* pList = TNULL;
  TGUIBlockFields::Token oStart;
  TGUIDeserialisable* pObject = TGUIBlockFields::ReadObject(a_pReader, pList, oStart);
  if (!pList) return TTRUE;
  if (!pObject)
  {
    // The list belongs to this method from here on, so each later way out deletes it.
    delete pList;
    return TFALSE;
  }
  if (!pObject->IsA(&TGetClass(TGUIFont)))
  {
    TGUIBlockFields::Report(a_pReader, oStart, TString8("Font is not a TGUIFont!"));
    pObject->Delete();
    delete pList;
    return TFALSE;
  }
  TGUIFont* pFont = static_cast<TGUIFont*>(pObject);
  TGUIManager* pManager = TGUIManager::GetSingleton();
  // A font dropped here or as a duplicate still makes the block return true, because its body has
  // been consumed.
  if (!pFont->InstallProperties(pList) || !pManager)
  {
    pFont->Delete();
  }
  else if (pManager->FindFont(pFont->GetName()))
  {
    TGUIBlockFields::Report(a_pReader, oStart, TString8::VarArgs("TGUIFontBlock::Load(): ignoring duplicate font '%s'", pFont->GetName().GetString()));
    pFont->Delete();
  }
  else
  {
    pManager->AddFont(pFont);
  }
  delete pList;
  return TTRUE;
}

TBOOL TGUIFontBlock::Write(PPropertyWriter* a_pWriter)
{
  TGUIManager* pManager = TGUIManager::GetSingleton();
  return !pManager || TGUIBlockFields::WriteObjects(a_pWriter, GetName(), pManager->GetFonts());
}

}  // namespace Vorlen
