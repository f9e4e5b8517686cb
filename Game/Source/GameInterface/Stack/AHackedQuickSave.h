// The quick save of the running world: seven fixed-size byte buffers that
// the managers owning the farm's state write, in a fixed order, whenever the
// main game is left, and read back when it is entered again. A save slot
// stores the buffers' image (46,648 bytes). A game-system manager object.
//
// Buffers: 0 the world (25,600 bytes), 1 the day (1,024), 2 the profile
// (14,336), 3 and 4 mini-game data (1,024, 512), 5 and 6 barn regrowth
// (2,560, 1,536). Bit 0 of a buffer's flags: it holds a record not loaded
// since.
#pragma once

#include "Math/TVector3.h"
#include "Math/TVector4.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TString16.h"

class PPropertyValue;

class AHackedQuickSave : public Vorlen::TObject, public Vorlen::TSingleton<AHackedQuickSave>
{
  TDECLARE_CLASS(AHackedQuickSave, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 NUM_BUFFERS = 7;
  static constexpr Vorlen::TUINT32 SLOT_DATA_SIZE = 46648;
  static const Vorlen::TUINT32 ms_auiBufferSizes[NUM_BUFFERS];

  enum BufferIndex : Vorlen::TINT32
  {
    BUFFER_WORLD = 0,
    BUFFER_DAY = 1,
    BUFFER_PROFILE = 2,
    BUFFER_GOPHERSHOP = 3,
    BUFFER_MINIGAME = 4,
    BUFFER_REGROWTH = 5,
    BUFFER_REGROWTH_VARIANT = 6,
  };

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

  // Values are written and read at a cursor that then moves on: packed,
  // little-endian. The buffer keeps to its storage: a value that does not
  // fit in the rest is refused (a read yields 0 or the empty text), the
  // buffer is marked overrun and its cursor goes to the end, so that
  // nothing more is written or read until the cursor is set again.
  class Buffer
  {
  public:
    // Zeroed storage of its own.
    explicit Buffer(Vorlen::TUINT32 a_uiSize);
    // Over the caller's storage, which outlives the buffer.
    Buffer(Vorlen::TUINT8* a_pData, Vorlen::TUINT32 a_uiSize);
    virtual ~Buffer();
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    Buffer& WriteInt32(Vorlen::TINT32 a_iValue);
    Buffer& WriteUInt32(Vorlen::TUINT32 a_uiValue);
    void WriteFloat(Vorlen::TFLOAT a_fValue);
    Buffer& WriteUInt16(Vorlen::TUINT16 a_uiValue);
    Buffer& WriteUInt8(Vorlen::TUINT8 a_uiValue);
    void WriteBool(Vorlen::TBOOL a_bValue);
    void WriteVector3(const Vorlen::TVector3& a_rValue);
    void WriteVector4(const Vorlen::TVector4& a_rValue);
    // The text and its zero byte.
    Buffer& WriteString(const char* a_szText);
    void WritePString(const Vorlen::TPString8& a_rString);
    // 16-bit characters and a 16-bit zero.
    void WriteWString(const Vorlen::TWCHAR* a_wszText);
    void WriteTString16(const Vorlen::TString16& a_rText);
    void WriteValue(const PPropertyValue& a_rValue);

    Vorlen::TINT32 ReadInt32();
    Vorlen::TUINT32 ReadUInt32();
    Vorlen::TFLOAT ReadFloat();
    Vorlen::TUINT16 ReadUInt16();
    Vorlen::TINT16 ReadInt16();
    Vorlen::TUINT8 ReadUInt8();
    Vorlen::TBOOL ReadBool();
    void ReadVector3(Vorlen::TVector3& a_rOut);
    void ReadVector4(Vorlen::TVector4& a_rOut);
    // The text up to its zero byte into a_szOut, cut to a_uiCapacity - 1
    // characters; the cursor moves past the whole text. False when the text
    // was cut or ran past the end of the buffer (which leaves the empty
    // text).
    Vorlen::TBOOL ReadString(char* a_szOut, Vorlen::TUINT32 a_uiCapacity);
    // Copies until a zero byte has been copied (true) or a_uiMax characters
    // or the rest of the buffer are used (false); the cursor stays.
    Vorlen::TBOOL PeekString(char* a_szOut, Vorlen::TUINT32 a_uiMax) const;
    // A text of at most 1023 characters (a longer one is cut).
    void ReadPString(Vorlen::TPString8& a_rOut);
    // Reads a text; true when it is a_szTag exactly and ended in the buffer.
    Vorlen::TBOOL ReadTag(const char* a_szTag);
    Vorlen::TBOOL ReadPStringEquals(const Vorlen::TPString8& a_rString);
    // At most 512 characters with the zero; a longer text is cut to 511, one
    // that runs past the end is the empty text.
    void ReadTString16(Vorlen::TString16& a_rOut);
    // An unknown code leaves the value as it was; a bool comes back as an
    // integer 0 or 1.
    void ReadValue(PPropertyValue& a_rOut);

    // Flags 0, cursor 0.
    void Clear();
    Vorlen::TUINT8* GetData() const { return m_pData; }
    Vorlen::TUINT32 GetSize() const { return m_uiSize; }
    Vorlen::TUINT32 GetCursor() const { return m_uiCursor; }
    // Kept within the size; the overrun mark goes.
    void SetCursor(Vorlen::TUINT32 a_uiCursor);
    Vorlen::TUINT32 GetFlags() const { return m_uiFlags; }
    void SetFlags(Vorlen::TUINT32 a_uiFlags) { m_uiFlags = a_uiFlags; }
    Vorlen::TBOOL IsFull() const { return (m_uiFlags & 1) != 0; }
    void SetFull(Vorlen::TBOOL a_bFull);
    // A value did not fit since the cursor was last set.
    Vorlen::TBOOL HasOverrun() const { return m_bOverrun; }
    Vorlen::TBOOL HasOverflowed() const { return m_bOverrun; }
    void MarkOverrun();

  private:
    Vorlen::TBOOL Write(const void* a_pValue, Vorlen::TUINT32 a_uiSize);
    Vorlen::TBOOL Read(void* a_pOut, Vorlen::TUINT32 a_uiSize);
    // A text into the shared scratch area (cut to 1023 characters); false
    // when it ran past the end, which leaves the empty text.
    Vorlen::TBOOL ReadScratchString();

    Vorlen::TUINT8* m_pData;
    Vorlen::TUINT32 m_uiSize;
    Vorlen::TUINT32 m_uiFlags;
    Vorlen::TUINT32 m_uiCursor;
    Vorlen::TBOOL m_bOwned;
    Vorlen::TBOOL m_bOverrun;
  };

  AHackedQuickSave();
  ~AHackedQuickSave() override;

  Buffer* GetBuffer(Vorlen::TINT32 a_iIndex) const;
  Buffer* GetCurrentBuffer() const { return m_apBuffers[m_iCurrentBuffer]; }
  Vorlen::TINT32 GetCurrentBufferIndex() const { return m_iCurrentBuffer; }
  void SetCurrentBufferIndex(Vorlen::TINT32 a_iIndex);

  // The slot image: each buffer's flags, cursor and data. A length other
  // than SLOT_DATA_SIZE is refused (the destination is zeroed first); an
  // image whose cursors or flags no buffer can hold is refused whole.
  Vorlen::TBOOL SaveToSlotData(void* a_pDestination, Vorlen::TUINT32 a_uiLength) const;
  Vorlen::TBOOL LoadFromSlotData(const void* a_pSource, Vorlen::TUINT32 a_uiLength);
  // Checks an image without taking it; the problem, or null.
  static const char* CheckSlotData(const void* a_pSource, Vorlen::TUINT32 a_uiLength);
  // Buffers 0 to 2, and 3 to 6 with a_bAll; buffer 0 becomes current.
  void ResetBuffers(Vorlen::TBOOL a_bAll);
  // Where buffer n's data starts in the slot image.
  static Vorlen::TINT32 GetSlotDataOffset(Vorlen::TINT32 a_iIndex);

  Vorlen::TBOOL SaveDayState();
  Vorlen::TBOOL LoadDayState();
  Vorlen::TBOOL SaveProfileState();
  Vorlen::TBOOL LoadProfileState();
  // Into and from the current buffer; the load is false when the saved
  // unit type is not the player's.
  Vorlen::TBOOL SavePlayerUnit();
  Vorlen::TBOOL LoadPlayerUnit();
  Vorlen::TBOOL SaveWorld();
  Vorlen::TBOOL LoadWorld();
  // Buffer 6 for a_bVariant, else 5. Both return false.
  Vorlen::TBOOL SaveRegrowth(Vorlen::TBOOL a_bVariant);
  Vorlen::TBOOL LoadRegrowth(Vorlen::TBOOL a_bVariant);

  // The day phase of the last day save (4 is night); -1 before any. The
  // asset loader reads it.
  Vorlen::TINT32 GetDayPhase() const { return m_iDayPhase; }
  void SetDayPhase(Vorlen::TINT32 a_iDayPhase) { m_iDayPhase = a_iDayPhase; }

private:
  // A load that met an overrun or a bad record: logged once per sequence.
  static void WarnIfOverrun(Buffer* a_pBuffer, const char* a_szWhat);

  Buffer* m_apBuffers[NUM_BUFFERS];
  Vorlen::TINT32 m_iCurrentBuffer;
  Vorlen::TINT32 m_iDayPhase;
};
