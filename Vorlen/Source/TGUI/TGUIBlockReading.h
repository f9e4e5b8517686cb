// What the definition-file blocks share: positional fields read one token
// at a time, objects read from property lists, and their messages.
#pragma once

#include "Plugins/PPropertyParser/PPropertyReader.h"

namespace Vorlen {

class TGUIDeserialisable;
class TGUIManager;

class TGUIBlockReading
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
};

}  // namespace Vorlen
