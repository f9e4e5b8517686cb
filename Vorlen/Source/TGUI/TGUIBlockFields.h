// What the definition-file blocks share: positional fields read one token
// at a time and written tab-separated, objects read from property lists and
// written as them, and their messages.
#pragma once

#include "Plugins/PPropertyParser/PPropertyReader.h"
#include "Plugins/PPropertyParser/PPropertyWriter.h"
#include "Vorlen/TNodeList.h"

namespace Vorlen {

class TClass;
class TGUIDeserialisable;
class TGUIManager;
class TGUITextureFactory;
class TGUITextureSection;

class TGUIBlockFields
{
public:
  typedef PPropertyReader::Token Token;

  // Whether the next token starts an entry (a quoted string or an
  // identifier); a_rToken is that token.
  static TBOOL PeekEntry(PPropertyReader* a_pReader, Token& a_rToken);
  // Takes one token and converts it: "true" and "false" to booleans, other
  // identifiers and strings to pooled strings, numbers to their kinds, any
  // other token to the empty value.
  static void TakeValue(PPropertyReader* a_pReader, PPropertyValue& a_rValue);
  // Takes one token; whether it was ";".
  static TBOOL TakeEnd(PPropertyReader* a_pReader);
  // Reported at the token, with its line.
  static void Report(PPropertyReader* a_pReader, const Token& a_rToken, const TString8& a_rMessage);
  // A property list read into a new tree, and the object its "type" names;
  // a_rpList is null at the end of the file.
  static TGUIDeserialisable* ReadObject(PPropertyReader* a_pReader, PProperties*& a_rpList, Token& a_rStart);

  // A section's name and texture name, the duration when given, then its
  // rectangle, rotation and three flags, tab-separated.
  static void WriteSectionFields(PPropertyWriter* a_pWriter, const TGUITextureSection* a_pSection, TGUITextureFactory* a_pFactory,
                                 const TFLOAT* a_pDuration);
  // The block's header once, then one entry, written by a_fEntry and ended,
  // for each registered section whose class is exactly a_pClass; false when
  // the header or an entry cannot be written.
  typedef TBOOL (*t_EntryFunc)(PPropertyWriter* a_pWriter, const TGUITextureSection* a_pSection, TGUITextureFactory* a_pFactory);
  static TBOOL WriteEntries(PPropertyWriter* a_pWriter, const TPString8& a_rLabel, const TClass* a_pClass, t_EntryFunc a_fEntry);

  // A block of a_rLabel for each object of the list, holding what its
  // Serialise puts; false when a header or a list cannot be written.
  template <class T>
  static TBOOL WriteObjects(PPropertyWriter* a_pWriter, const TPString8& a_rLabel, TNodeList<T>& a_rObjects)
  {
    for (T* pObject = a_rObjects.Begin(); pObject != a_rObjects.End(); pObject = pObject->Next())
    {
      if (!a_pWriter->WriteSection(a_rLabel)) return TFALSE;
      PProperties* pList = new PProperties;
      if (!pList) return TFALSE;
      pObject->Serialise(pList);
      const TBOOL bWritten = a_pWriter->WriteProperties(pList);
      delete pList;
      if (!bWritten) return TFALSE;
    }
    return TTRUE;
  }
};

}  // namespace Vorlen
