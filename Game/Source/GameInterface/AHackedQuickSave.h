// The quick save of the running game: a game-system manager object, and the
// byte buffer that units, steers and components save into and load from.
// Least version: only what its callers need so far.
#pragma once

#include "Math/TVector4.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"

class PPropertyValue;

class AHackedQuickSave : public Vorlen::TObject, public Vorlen::TSingleton<AHackedQuickSave>
{
  TDECLARE_CLASS(AHackedQuickSave, Vorlen::TObject)

public:
  // Property-value type codes of the records.
  enum ValueCode : Vorlen::TUINT32
  {
    VALUECODE_EMPTY = 0,
    VALUECODE_INT = 1,
    VALUECODE_UINT32 = 2,
    VALUECODE_FLOAT = 3,
    VALUECODE_BOOL = 4,
    VALUECODE_TPSTRING8 = 5,
    VALUECODE_OTHER = 0xFFFFFFFF,
  };

  // Values are written and read at a cursor that then advances, little-endian.
  // A value that does not fit in the rest of the buffer is not written (or
  // reads as zero) and the buffer remembers the overflow.
  class Buffer
  {
  public:
    Buffer(Vorlen::TUINT8* a_pData, Vorlen::TUINT32 a_uiSize) : m_pData(a_pData), m_uiSize(a_uiSize), m_uiCursor(0), m_bOverflow(TFALSE) {}

    void WriteInt32(Vorlen::TINT32 a_iValue);
    void WriteUInt32(Vorlen::TUINT32 a_uiValue);
    void WriteUInt16(Vorlen::TUINT16 a_uiValue);
    void WriteUInt8(Vorlen::TUINT8 a_uiValue);
    void WriteBool(Vorlen::TBOOL a_bValue);
    void WriteFloat(Vorlen::TFLOAT a_fValue);
    // The four components as four floats.
    void WriteVector4(const Vorlen::TVector4& a_rValue);
    // The pooled string's text and its zero byte.
    void WritePString(const Vorlen::TPString8& a_rString);
    // The text and its zero byte (null: the empty text).
    void WriteString(const char* a_szText);
    // A type code, then the value (integers, floats, bools and pooled
    // strings; any other kind is only its code).
    void WriteValue(const PPropertyValue& a_rValue);

    Vorlen::TINT32 ReadInt32();
    Vorlen::TUINT32 ReadUInt32();
    Vorlen::TUINT16 ReadUInt16();
    Vorlen::TINT16 ReadInt16();
    Vorlen::TUINT8 ReadUInt8();
    Vorlen::TBOOL ReadBool();
    Vorlen::TFLOAT ReadFloat();
    void ReadVector4(Vorlen::TVector4& a_rOut);
    // A text up to its zero byte, kept to its first 1023 characters, as a
    // pooled string; a text that runs past the end of the buffer is an
    // overflow and reads as far as it goes.
    void ReadPString(Vorlen::TPString8& a_rOut);
    // The text up to its zero byte into a_szOut, cut to a_uiCapacity - 1
    // characters; the cursor moves past the whole text. False when the text
    // was cut or ran past the end of the buffer.
    Vorlen::TBOOL ReadString(char* a_szOut, Vorlen::TUINT32 a_uiCapacity);
    // Copies until a zero byte has been copied (true) or a_uiMax characters
    // or the rest of the buffer are used (false); the cursor stays.
    Vorlen::TBOOL PeekString(char* a_szOut, Vorlen::TUINT32 a_uiMax) const;
    // Reads a text; true when it is a_szTag exactly.
    Vorlen::TBOOL ReadTag(const char* a_szTag);
    // An unknown code leaves the value as it was; a bool comes back as an
    // integer 0 or 1.
    void ReadValue(PPropertyValue& a_rOut);

    Vorlen::TUINT32 GetCursor() const { return m_uiCursor; }
    void SetCursor(Vorlen::TUINT32 a_uiCursor) { m_uiCursor = a_uiCursor < m_uiSize ? a_uiCursor : m_uiSize; }
    Vorlen::TUINT32 GetSize() const { return m_uiSize; }
    Vorlen::TBOOL HasOverflowed() const { return m_bOverflow; }

  private:
    Vorlen::TBOOL Write(const void* a_pValue, Vorlen::TUINT32 a_uiSize);
    Vorlen::TBOOL Read(void* a_pOut, Vorlen::TUINT32 a_uiSize);

    Vorlen::TUINT8* m_pData;
    Vorlen::TUINT32 m_uiSize;
    Vorlen::TUINT32 m_uiCursor;
    Vorlen::TBOOL m_bOverflow;
  };

  AHackedQuickSave() = default;
  ~AHackedQuickSave() override = default;

  // The day phase at the last capture (4 is "night"); -1 before any.
  Vorlen::TINT32 GetDayPhase() const { return m_iDayPhase; }
  void SetDayPhase(Vorlen::TINT32 a_iDayPhase) { m_iDayPhase = a_iDayPhase; }

  // The day's and the profile's state into their buffers, which come later.
  Vorlen::TBOOL SaveDayState() { return TTRUE; }
  Vorlen::TBOOL SaveProfileState() { return TTRUE; }

private:
  Vorlen::TINT32 m_iDayPhase = -1;
};
