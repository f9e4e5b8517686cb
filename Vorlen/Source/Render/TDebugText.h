// On-screen debug text: short strings put on the screen for one frame. Each
// call packs an entry (position, colour, placement, text) into a fixed byte
// buffer; once per frame the back end draws the entries and empties the
// buffer. A full buffer drops new entries.
#pragma once

#include "Core/Types.h"

namespace Vorlen {

class TRenderD3DInterface;

class TDebugText
{
public:
  enum FLAGS : TUINT16
  {
    FLAGS_NONE = 0,
    // The next line of the list down the left edge; the position is ignored.
    FLAGS_LIST = 1,
    // Centred on the position.
    FLAGS_CENTRE = 2,
  };

  // Entries lie back to back in the buffer: this header, then the text and
  // its terminator.
  struct __attribute__((packed)) Entry
  {
    TINT16 m_iX;
    TINT16 m_iY;
    TUINT16 m_uiLength;  // characters, without the terminator
    TUINT16 m_uiFlags;
    TUINT32 m_uiColour;  // D3DCOLOR: A, R, G, B from the high byte down

    char* GetText() { return reinterpret_cast<char*>(this) + sizeof(Entry); }
    const char* GetText() const { return reinterpret_cast<const char*>(this) + sizeof(Entry); }
    TUINT32 GetSize() const { return TUINT32(sizeof(Entry)) + m_uiLength + 1; }
  };
  static_assert(sizeof(Entry) == 12, "a debug-text entry header is 12 bytes");

  // The longest text an entry can hold (its size must fit 16 bits).
  static constexpr TUINT32 MAX_TEXT_LENGTH = 0xFFFE;

  TDebugText();

  virtual void Reset() = 0;
  virtual void Destroy() = 0;
  virtual void Render() = 0;
  // a_uiSize bytes after the header; null when the buffer has no room.
  virtual Entry* AllocateEntry(TUINT16 a_uiSize) = 0;
  virtual ~TDebugText() = default;

  // The next line of the left-hand list.
  Entry* AddString(const char* a_szText, TUINT32 a_uiColour);
  // Null when the entry does not fit (nothing is reported).
  Entry* PrintString(TINT32 a_iX, TINT32 a_iY, const char* a_szText, TUINT32 a_uiColour, TUINT16 a_uiFlags);

  TBOOL IsEnabled() const { return m_bEnabled; }
  void SetEnabled(TBOOL a_bEnabled) { m_bEnabled = a_bEnabled; }
  TRenderD3DInterface* GetRenderer() const { return m_pRenderer; }
  TUINT32 GetBufferSize() const { return m_uiBufferSize; }

protected:
  TRenderD3DInterface* m_pRenderer;
  TUINT32 m_uiBufferSize;
  // First free byte of the entry storage.
  TUINT8* m_pCursor;
  TBOOL m_bEnabled;
};

}  // namespace Vorlen
