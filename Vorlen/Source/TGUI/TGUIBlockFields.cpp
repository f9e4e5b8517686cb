/*
 * Helpers for reading and writing the blocks of a GUI definition file. On the reading side a
 * caller peeks to see whether an entry follows, takes its fields one token at a time and then
 * takes the closing semicolon; blocks made of property lists are turned into objects instead. On
 * the writing side the sections registered with the GUI manager are filtered by class and written
 * one statement each, with the fields in a fixed order separated by tabs.
 */
#include "TGUI/TGUIBlockFields.h"

#include <initializer_list>

#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "TGUI/TGUIDeserialisable.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUITextureFactory.h"
#include "TGUI/TGUITextureSection.h"

namespace Vorlen {

TBOOL TGUIBlockFields::PeekEntry(PPropertyReader* a_pReader, Token& a_rToken)
{
  TFileLexerUTF8* pLexer = a_pReader->GetLexer();
  if (!pLexer) return TFALSE;
  // Peeking leaves the token in place, so the following TakeValue reads it as the entry's first
  // field.
  pLexer->PeekToken(a_rToken, 0);
  return a_rToken.GetType() == TFileLexer::TOKEN_STRING || a_rToken.GetType() == TFileLexer::TOKEN_IDENT;
}

void TGUIBlockFields::TakeValue(PPropertyReader* a_pReader, PPropertyValue& a_rValue)
{
  // Set first, so that a missing lexer or a token of another kind leaves the value empty. Such a
  // token is consumed all the same.
  a_rValue.SetNull();
  TFileLexerUTF8* pLexer = a_pReader->GetLexer();
  if (!pLexer) return;
  Token oToken;
  pLexer->GetNextToken(oToken);
  switch (oToken.GetType())
  {
    case TFileLexer::TOKEN_IDENT:
      // Only a bare word becomes a boolean; a quoted "true" arrives as a string token and stays
      // text.
      if (oToken.GetString().GetString8() == "true")
        a_rValue.SetBoolean(TTRUE);
      else if (oToken.GetString().GetString8() == "false")
        a_rValue.SetBoolean(TFALSE);
      else
        a_rValue.SetTPString8(oToken.GetString());
      break;
    case TFileLexer::TOKEN_STRING: a_rValue.SetTPString8(oToken.GetString()); break;
    case TFileLexer::TOKEN_INTEGER: a_rValue.SetInteger(oToken.GetInteger()); break;
    case TFileLexer::TOKEN_UINTEGER: a_rValue.SetUINT32(oToken.GetUInteger()); break;
    case TFileLexer::TOKEN_FLOAT: a_rValue.SetFloat(oToken.GetFloat()); break;
    default: break;
  }
}

TBOOL TGUIBlockFields::TakeEnd(PPropertyReader* a_pReader)
{
  TFileLexerUTF8* pLexer = a_pReader->GetLexer();
  if (!pLexer) return TFALSE;
  Token oToken;
  return pLexer->GetNextToken(oToken).GetType() == TFileLexer::TOKEN_SEMI;
}

void TGUIBlockFields::Report(PPropertyReader* a_pReader, const Token& a_rToken, const TString8& a_rMessage)
{
  a_pReader->Error(a_rToken, a_rMessage.GetString());
}

TGUIDeserialisable* TGUIBlockFields::ReadObject(PPropertyReader* a_pReader, PProperties*& a_rpList, Token& a_rStart)
{
  // Peeked before parsing, so the caller can report an error at the start of the list once the
  // list itself has been consumed. A list with a null result means that no object could be made
  // from it.
  if (TFileLexerUTF8* pLexer = a_pReader->GetLexer()) pLexer->PeekToken(a_rStart, 0);
  a_rpList = a_pReader->ParseProperties();
  return a_rpList ? TGUIDeserialisable::Deserialise(a_rpList) : TNULL;
}

void TGUIBlockFields::WriteSectionFields(PPropertyWriter* a_pWriter, const TGUITextureSection* a_pSection, TGUITextureFactory* a_pFactory,
                                         const TFLOAT* a_pDuration)
{
  a_pWriter->WriteString(a_pSection->GetName());
  a_pWriter->WriteTab();
  // Without a factory an empty string is written, so the fields after it keep their positions.
  a_pWriter->WriteString(a_pFactory ? a_pFactory->GetTextureName(a_pSection->GetTextureID()) : TPString8());
  if (a_pDuration)
  {
    a_pWriter->WriteTab();
    a_pWriter->WriteFloat(*a_pDuration);
  }
  for (TINT32 iField : {TINT32(a_pSection->GetX()), TINT32(a_pSection->GetY()), TINT32(a_pSection->GetWidth()), TINT32(a_pSection->GetHeight()),
                        TINT32(a_pSection->GetRotation())})
  {
    a_pWriter->WriteTab();
    a_pWriter->WriteInt(iField);
  }
  for (TBOOL bFlag : {a_pSection->IsReserved(), a_pSection->IsFlipX(), a_pSection->IsFlipY()})
  {
    a_pWriter->WriteTab();
    a_pWriter->WriteBool(bFlag);
  }
}

TBOOL TGUIBlockFields::WriteEntries(PPropertyWriter* a_pWriter, const TPString8& a_rLabel, const TClass* a_pClass, t_EntryFunc a_fEntry)
{
  if (!a_pWriter->WriteSection(a_rLabel)) return TFALSE;
  TGUIManager* pManager = TGUIManager::GetSingleton();
  // The header is already written, so without a manager the block is empty but counts as a
  // success.
  if (!pManager) return TTRUE;
  TGUITextureFactory* pFactory = pManager->GetTextureFactory();
  TNodeList<TGUITextureSection>& rSections = pManager->GetTextureSections();
  for (TGUITextureSection* pSection = rSections.Begin(); pSection != rSections.End(); pSection = pSection->Next())
  {
    // An exact match keeps a section of a derived class out of the block of its base class.
    if (!pSection->IsExactly(a_pClass)) continue;
    if (!a_fEntry(a_pWriter, pSection, pFactory)) return TFALSE;
    a_pWriter->WriteEndStatement();
  }
  return TTRUE;
}

}  // namespace Vorlen
