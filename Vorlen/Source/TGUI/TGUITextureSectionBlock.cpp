/*
 * Turns section entries into sections held by the GUI manager, and writes such sections back out.
 * Each pass of Read takes ten values and the end mark, resolves the texture, then updates or adds
 * one section. Entries take effect one by one, so those before a failing entry stay in force.
 */
#include "TGUI/TGUITextureSectionBlock.h"


#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "Plugins/PPropertyParser/PPropertyWriter.h"
#include "TGUI/TGUIBlockFields.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUITextureFactory.h"
#include "TGUI/TGUITextureSection.h"

namespace Vorlen {

TDEFINE_CLASS_NORUNTIME(TGUITextureSectionBlock, PPropertyBlock, 0, 1)

TGUITextureSectionBlock::TGUITextureSectionBlock() : PPropertyBlock(TPString8("texturesections"), 1) {}

TBOOL TGUITextureSectionBlock::Read(PPropertyReader* a_pReader)
{
  TGUIManager* pManager = TGUIManager::GetSingleton();
  if (!pManager) return TFALSE;
  for (;;)
  {
    TGUIBlockFields::Token oFirst;
    // Finding no further entry is the normal way out and counts as success. The peeked token is
    // kept for the error report below.
    if (!TGUIBlockFields::PeekEntry(a_pReader, oFirst)) return TTRUE;
    // name, texture, x, y, width, height, rotation, reserved, flip x, flip y
    PPropertyValue aFields[10];
    for (PPropertyValue& rField : aFields) TGUIBlockFields::TakeValue(a_pReader, rField);
    if (!TGUIBlockFields::TakeEnd(a_pReader)) return TFALSE;

    const TPString8& rTexture = aFields[1].GetTPString8();
    // Resolved before any section is touched, so an unknown texture leaves an existing section of
    // this name unchanged.
    const TUINT16 uiTexture = pManager->GetTextureID(rTexture);
    if (uiTexture == TGUITextureFactory::NO_TEXTURE)
    {
      TGUIBlockFields::Report(a_pReader, oFirst, TString8("Couldn't find texture named '") + rTexture.GetString() + "'");
      return TFALSE;
    }
    const TPString8& rName = aFields[0].GetTPString8();
    const TUINT16 uiX = TUINT16(aFields[2].GetInteger());
    const TUINT16 uiY = TUINT16(aFields[3].GetInteger());
    const TUINT16 uiWidth = TUINT16(aFields[4].GetInteger());
    const TUINT16 uiHeight = TUINT16(aFields[5].GetInteger());
    // Masking after the unsigned cast also handles negative turns: -1 becomes 3, the same
    // orientation.
    const TUINT32 uiRotation = TUINT32(aFields[6].GetInteger()) & 3;
    if (TGUITextureSection* pSection = pManager->FindTextureSection(rName))
    {
      // Updating in place keeps the object's address, so pointers to the section held elsewhere
      // stay valid and see the new data.
      pSection->Set(uiTexture, rName, uiX, uiY, uiWidth, uiHeight, uiRotation, aFields[7].GetBoolean(), aFields[8].GetBoolean(),
                    aFields[9].GetBoolean());
      continue;
    }
    TGUITextureSection* pSection = new TGUITextureSection(uiTexture, rName, uiX, uiY, uiWidth, uiHeight, uiRotation, aFields[7].GetBoolean(),
                                                          aFields[8].GetBoolean(), aFields[9].GetBoolean());
    pManager->AddTextureSection(pSection);
  }
}

TBOOL TGUITextureSectionBlock::Write(PPropertyWriter* a_pWriter)
{
  // The callback itself reports success for each section, so a failure can come only from
  // WriteEntries.
  return TGUIBlockFields::WriteEntries(a_pWriter, GetName(), &TGetClass(TGUITextureSection),
                                       [](PPropertyWriter* a_pEntryWriter, const TGUITextureSection* a_pSection, TGUITextureFactory* a_pFactory) {
                                         TGUIBlockFields::WriteSectionFields(a_pEntryWriter, a_pSection, a_pFactory, TNULL);
                                         return TTRUE;
                                       });
}

}  // namespace Vorlen
