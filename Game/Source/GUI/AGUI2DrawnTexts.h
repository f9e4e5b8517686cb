// The texts the GUI draws. Every text element notes the text it draws (not
// when it is fully transparent). A drawn text holding a tag that nothing
// filled (a '%' followed by a letter, a digit or '{': "%d", "%s", "%1",
// "%{1:$}", an input tag) or a value reference without its value
// ("*ERROR*") is logged as a warning, once per text. While texts are kept
// (the development driver's marks ask for it), the texts of the last drawn
// frame are copied, each once, in drawing order; beyond the store's room
// the rest of a frame is dropped.
#pragma once

#include "Core/Types.h"

class AGUI2DrawnTexts
{
public:
  static constexpr Vorlen::TINT32 MAX_TEXTS = 256;
  static constexpr Vorlen::TINT32 MAX_CHARACTERS = 16384;
  // Distinct texts reported with an unfilled tag; later ones are not.
  static constexpr Vorlen::TINT32 MAX_REPORTED = 64;

  // An element draws the text in the colour (alpha in the top byte).
  static void Note(const Vorlen::TWCHAR* a_wszText, Vorlen::TUINT32 a_uiColour);
  // The GUI's frame: the texts noted between these are the last frame's.
  static void BeginFrame();
  static void EndFrame();

  // Keeping is off until asked for; turning it off forgets the texts.
  static void SetKeeping(Vorlen::TBOOL a_bKeeping);
  static Vorlen::TBOOL IsKeeping();
  static Vorlen::TINT32 GetNumTexts();
  // Null outside 0..GetNumTexts()-1.
  static const Vorlen::TWCHAR* GetText(Vorlen::TINT32 a_iIndex);

  static Vorlen::TBOOL HasUnfilledTag(const Vorlen::TWCHAR* a_wszText);
};
