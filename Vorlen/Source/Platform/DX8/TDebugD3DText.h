// The Direct3D 8 debug text: the entry storage follows the object in the
// same memory block, and the entries are drawn with the debug font.
#pragma once

#include "Render/TDebugText.h"

namespace Vorlen {

class TDebugD3DTextFont;

class TDebugD3DText : public TDebugText
{
public:
  static constexpr TUINT32 DEFAULT_BUFFER_SIZE = 5120;
  // Line spacing of the left-hand list.
  static constexpr TINT32 LIST_LINE_HEIGHT = 11;

  void Reset() override;
  // Deletes the font and frees the whole block (this object included).
  void Destroy() override;
  // Draws every entry and empties the buffer; a lost device or a disabled
  // text only empties it.
  void Render() override;
  // Granted while used + 12 + a_uiSize < buffer size.
  Entry* AllocateEntry(TUINT16 a_uiSize) override;

  // Around a device reset: the font's draw resources go and come back.
  TBOOL OnDeviceLost();
  TBOOL OnDeviceReset();

  TDebugD3DTextFont* GetFont() const { return m_pFont; }
  TUINT32 GetUsedSize() const { return TUINT32(m_pCursor - GetStorage()); }
  TUINT8* GetStorage() const { return reinterpret_cast<TUINT8*>(const_cast<TDebugD3DText*>(this) + 1); }

private:
  friend class TRenderD3DInterface;

  // Made only in a block with room for the storage after it (InitDebugText).
  TDebugD3DText();
  ~TDebugD3DText() override;

  TDebugD3DTextFont* m_pFont;
};

}  // namespace Vorlen
