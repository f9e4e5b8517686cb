// Where the data-driven GUI's textures come from: 16-bit IDs handed out for
// texture names (0xFFFF: none). The host supplies the implementation.
#pragma once

#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"

namespace Vorlen {

class TGUITextureFactory : public TObject
{
  TDECLARE_CLASS(TGUITextureFactory, TObject)

public:
  static constexpr TUINT16 NO_TEXTURE = 0xFFFF;

  // The ID of the texture; a name not seen yet is registered. NO_TEXTURE
  // when the factory cannot give one.
  virtual TUINT16 GetTextureID(const TPString8& a_rName) = 0;
  // NO_TEXTURE for an unregistered name; registers nothing.
  virtual TUINT16 FindTextureID(const TPString8& a_rName) = 0;
  virtual const TPString8& GetTextureName(TUINT16 a_uiID) = 0;
  virtual TUINT16 GetTextureWidth(TUINT16 a_uiID) = 0;
  virtual TUINT16 GetTextureHeight(TUINT16 a_uiID) = 0;
  virtual TBOOL TestTextureFlags(TUINT16 a_uiID, TUINT32 a_uiMask) = 0;
  virtual void SetTextureFlags(TUINT16 a_uiID, TUINT32 a_uiMask, TBOOL a_bOn) = 0;
  // Registration order; NO_TEXTURE at the end.
  virtual TUINT16 GetFirstTextureID() = 0;
  virtual TUINT16 GetNextTextureID(TUINT16 a_uiID) = 0;
};

}  // namespace Vorlen
