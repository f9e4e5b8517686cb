/*
 * Reads and writes animated texture sections as a flat run of entries. Each entry gives a name, a
 * texture, nine fixed fields and a list of frame rectangles. Read checks an entry completely
 * before it builds the animation and registers it with the manager; Write filters the sections by
 * class and emits each through WriteEntry.
 */
#include "TGUI/TGUITextureAnimationBlock.h"

#include <initializer_list>

#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "Plugins/PPropertyParser/PPropertyWriter.h"
#include "TGUI/TGUIBlockFields.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUITextureAnimation.h"
#include "TGUI/TGUITextureFactory.h"

namespace Vorlen {

TDEFINE_CLASS_NORUNTIME(TGUITextureAnimationBlock, PPropertyBlock, 0, 1)

TGUITextureAnimationBlock::TGUITextureAnimationBlock() : PPropertyBlock(TPString8("textureanimations"), 1) {}

namespace guianimationblock {

// Every element a list of four values that read as integers.
TBOOL IsFrame(const PPropertyValue* a_pValue)
{
  if (!a_pValue->IsType(&PPropertyValue::TYPE_PROPARRAY) || !a_pValue->GetArray()) return TFALSE;
  const PProperties::PPropertyValueArray* pFrame = a_pValue->GetArray();
  if (pFrame->GetSize() != 4) return TFALSE;
  for (TINT32 i = 0; i < 4; i++)
    if (!pFrame->GetValue(i)->CanConvertTo(&PPropertyValue::TYPE_INT)) return TFALSE;
  return TTRUE;
}

}  // namespace guianimationblock

// Loops until PeekEntry finds no further entry, which is the normal end. Any failure returns at
// once, and animations registered from earlier entries stay with the manager.
TBOOL TGUITextureAnimationBlock::Read(PPropertyReader* a_pReader)
{
  TGUIManager* pManager = TGUIManager::GetSingleton();
  if (!pManager) return TFALSE;
  for (;;)
  {
    // Remembers where the entry starts, so that every report about it points to its beginning and
    // not to the value last parsed.
    TGUIBlockFields::Token oFirst;
    if (!TGUIBlockFields::PeekEntry(a_pReader, oFirst)) return TTRUE;
    PPropertyValue oName;
    PPropertyValue oTexture;
    TGUIBlockFields::TakeValue(a_pReader, oName);
    TGUIBlockFields::TakeValue(a_pReader, oTexture);
    // The texture has to be known to the manager already, as the animation stores its ID and not
    // its name.
    const TUINT16 uiTexture = pManager->GetTextureID(oTexture.GetTPString8());
    if (uiTexture == TGUITextureFactory::NO_TEXTURE)
    {
      TGUIBlockFields::Report(a_pReader, oFirst, TString8("Couldn't find texture named '") + oTexture.GetTPString8().GetString() + "'");
      return TFALSE;
    }
    // The name is checked against texture sections in general, not just animations, because both
    // are registered through the same call.
    if (pManager->FindTextureSection(oName.GetTPString8()))
    {
      TGUIBlockFields::Report(a_pReader, oFirst, TString8::VarArgs("Texture section '%s' already declared!", oName.GetTPString8().GetString()));
      return TFALSE;
    }
    // duration, x, y, width, height, rotation, reserved, flip x, flip y
    PPropertyValue aFields[9];
    // Values are taken strictly by position, so the order of this array is part of the file
    // format.
    for (PPropertyValue& rField : aFields) TGUIBlockFields::TakeValue(a_pReader, rField);

    PPropertyValue oFrames;
    const TBOOL bList = a_pReader->ParseValue(oFrames) && oFrames.IsType(&PPropertyValue::TYPE_PROPARRAY) && oFrames.GetArray();
    // The array belongs to the parsed value, so oFrames has to stay alive until the last frame has
    // been copied.
    const PProperties::PPropertyValueArray* pFrames = bList ? oFrames.GetArray() : TNULL;
    // Starts out true for a list with no elements, so an empty list passes and gives an animation
    // without frames, which shows its own rectangle.
    TBOOL bListOfLists = pFrames != TNULL;
    for (TINT32 i = 0; pFrames && i < pFrames->GetSize(); i++)
      if (!pFrames->GetValue(i)->IsType(&PPropertyValue::TYPE_PROPARRAY)) bListOfLists = TFALSE;
    if (!bListOfLists)
    {
      TGUIBlockFields::Report(a_pReader, oFirst, TString8("Expected list of texture coordinates!"));
      return TFALSE;
    }
    // The end of the entry is consumed before the single frames are checked, so a malformed frame
    // is reported with the entry already fully read.
    if (!TGUIBlockFields::TakeEnd(a_pReader)) return TFALSE;
    for (TINT32 i = 0; i < pFrames->GetSize(); i++)
    {
      if (guianimationblock::IsFrame(pFrames->GetValue(i))) continue;
      TGUIBlockFields::Report(a_pReader, oFirst, TString8("Expected a set of texture coordinates!"));
      return TFALSE;
    }

    // The constructor makes as many zero frames as the list has elements, and the loop below fills
    // them. The rotation keeps its low two bits, so 5 becomes 1.
    TGUITextureAnimation* pAnimation =
        new TGUITextureAnimation(uiTexture, oName.GetTPString8(), pFrames->GetSize(), aFields[0].GetFloat(), TUINT16(aFields[1].GetInteger()),
                                 TUINT16(aFields[2].GetInteger()), TUINT16(aFields[3].GetInteger()), TUINT16(aFields[4].GetInteger()),
                                 TUINT32(aFields[5].GetInteger()) & 3, aFields[6].GetBoolean(), aFields[7].GetBoolean(), aFields[8].GetBoolean());
    for (TINT32 i = 0; i < pFrames->GetSize(); i++)
    {
      const PProperties::PPropertyValueArray* pFrame = pFrames->GetValue(i)->GetArray();
      // Frame 0 would be the section's own rectangle, already set by the constructor, so list
      // element i goes to frame i + 1.
      pAnimation->SetFrameRect(TUINT16(pFrame->GetValue(0)->GetInteger()), TUINT16(pFrame->GetValue(1)->GetInteger()),
                               TUINT16(pFrame->GetValue(2)->GetInteger()), TUINT16(pFrame->GetValue(3)->GetInteger()), i + 1);
    }
    // Registering inside the loop puts this animation in the manager before the next entry's name
    // is checked.
    pManager->AddTextureSection(pAnimation);
  }
}

namespace guianimationblock {

// One animation's fields, then its frames as a list of four-integer lists.
TBOOL WriteEntry(PPropertyWriter* a_pWriter, const TGUITextureSection* a_pSection, TGUITextureFactory* a_pFactory)
{
  // The cast relies on Write passing the animation class to WriteEntries as the filter.
  const TGUITextureAnimation* pAnimation = static_cast<const TGUITextureAnimation*>(a_pSection);
  // An animation without frames still asks for room for one element; its list is simply written
  // empty.
  PProperties::PPropertyValueArray* pFrames = new (std::nothrow) PProperties::PPropertyValueArray(pAnimation->GetNumFrames() > 0 ? pAnimation->GetNumFrames() : 1);
  if (!pFrames) return TFALSE;
  const PPropertyValue oFrames(pFrames);
  // Counts from 1 because frame 0 is the section's own rectangle and not part of the list.
  for (TINT32 i = 1; i <= pAnimation->GetNumFrames(); i++)
  {
    TUINT16 uiX, uiY, uiWidth, uiHeight;
    pAnimation->GetFrameRect(uiX, uiY, uiWidth, uiHeight, i);
    PProperties::PPropertyValueArray* pFrame = new (std::nothrow) PProperties::PPropertyValueArray(4);
    if (!pFrame) return TFALSE;
    // The order x, y, width, height is the one Read expects when it fills a frame.
    for (TUINT16 uiValue : {uiX, uiY, uiWidth, uiHeight}) pFrame->PushBack(PPropertyValue(int(uiValue)));
    pFrames->PushBack(PPropertyValue(pFrame));
  }

  const TFLOAT fDuration = pAnimation->GetDuration();
  TGUIBlockFields::WriteSectionFields(a_pWriter, pAnimation, a_pFactory, &fDuration);
  a_pWriter->WriteTab();
  // The frame list goes last, after the section fields, as Read parses it once the fixed fields
  // are taken.
  a_pWriter->WriteValue(oFrames, 0);
  return TTRUE;
}

}  // namespace guianimationblock

TBOOL TGUITextureAnimationBlock::Write(PPropertyWriter* a_pWriter)
{
  return TGUIBlockFields::WriteEntries(a_pWriter, GetName(), &TGetClass(TGUITextureAnimation), &guianimationblock::WriteEntry);
}

}  // namespace Vorlen
