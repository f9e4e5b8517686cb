/*
 * Packs memory into a stream of literal runs and back references behind a small header, and
 * unpacks such a stream from a file. For reading, GetHeader must come first: it leaves the file at
 * the first command, where Decompress goes on through a chunked input. Compress asks a sliding
 * window for the longest earlier match at each position, gathers unmatched bytes into runs, and
 * sends both kinds of command through a buffered output. It fills in the header last, when the
 * packed size is known. Reading takes its byte order from a shared flag, while Compress is told
 * its own by parameter.
 */
#include "File/TCompress.h"

#include <cstring>

#include "Core/TMemory.h"
#include "File/TFile.h"
#include "File/TJWF.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

std::atomic<TBOOL> TCompress::ms_bIsBigEndian{TFALSE};
// Equals the window size and the farthest distance a command can express: a 15-bit code of 0x7FFF
// stands for 0x8000 bytes back.
TINT32 TCompress::usemaxoffset = 0x8000;

namespace {

constexpr TUINT32 kMagic = TFourCC("RNKZ");
constexpr TUINT32 kInputChunk = 1024;

// Reads a_uiSize bytes; a short read (or a file's -1) gives 0.
TUINT32 ReadWhole(TFile* a_pFile, void* a_pDst, TUINT32 a_uiSize)
{
  TUINT32 uiRead = a_pFile->Read(a_pDst, a_uiSize);
  return uiRead == a_uiSize ? uiRead : 0;
}

// The packed bytes of one stream, fetched in chunks of at most 1024 bytes so
// that nothing behind the stream is read.
class TPackedInput
{
public:
  // The buffer starts out empty, so the first read triggers the first fetch.
  TPackedInput(TFile* a_pFile, TUINT32 a_uiPackedSize)
      : m_pFile(a_pFile), m_uiUnfetched(a_uiPackedSize), m_uiPos(0), m_uiEnd(0)
  {
  }

  // Also true after a failed fetch, which clears the unfetched count while the buffer is used up.
  TBOOL IsEmpty() const { return m_uiPos == m_uiEnd && m_uiUnfetched == 0; }
  TUINT32 Held() const { return m_uiEnd - m_uiPos; }
  const TUINT8* Current() const { return m_aBuffer + m_uiPos; }
  // Unchecked, as is Current: the caller must compare with Held first.
  void Skip(TUINT32 a_uiCount) { m_uiPos += a_uiCount; }

  TBOOL GetByte(TUINT8& a_ruiByte)
  {
    if (m_uiPos == m_uiEnd && !Fetch()) return TFALSE;
    a_ruiByte = m_aBuffer[m_uiPos++];
    return TTRUE;
  }

  // A run may span several chunks: 2000 bytes with 24 left in the buffer are copied as 24, 1024
  // and 952. On failure the bytes copied so far stay in the destination.
  TBOOL Copy(TUINT8* a_pDst, TUINT32 a_uiCount)
  {
    while (a_uiCount != 0)
    {
      if (m_uiPos == m_uiEnd && !Fetch()) return TFALSE;
      TUINT32 uiCopy = m_uiEnd - m_uiPos;
      if (uiCopy > a_uiCount) uiCopy = a_uiCount;
      memcpy(a_pDst, m_aBuffer + m_uiPos, uiCopy);
      m_uiPos += uiCopy;
      a_pDst += uiCopy;
      a_uiCount -= uiCopy;
    }
    return TTRUE;
  }

private:
  // Refills from the start of the buffer, so it may be called only when all held bytes are used.
  TBOOL Fetch()
  {
    if (m_uiUnfetched == 0) return TFALSE;
    const TUINT32 uiChunk = m_uiUnfetched < kInputChunk ? m_uiUnfetched : kInputChunk;
    m_uiUnfetched -= uiChunk;
    if (ReadWhole(m_pFile, m_aBuffer, uiChunk) != uiChunk)
    {
      // The file ended inside the stream.
      m_uiUnfetched = 0;
      return TFALSE;
    }
    m_uiPos = 0;
    m_uiEnd = uiChunk;
    return TTRUE;
  }

  TFile* m_pFile;
  TUINT32 m_uiUnfetched;
  TUINT32 m_uiPos;
  TUINT32 m_uiEnd;
  TUINT8 m_aBuffer[kInputChunk];
};

// Copies a_uiLength bytes from a_uiDistance bytes back, with the result of a
// byte loop in increasing order.
inline void CopyBack(TUINT8* a_pDst, TUINT32 a_uiDistance, TUINT32 a_uiLength)
{
  const TUINT8* pSrc = a_pDst - a_uiDistance;
  // Source and destination do not overlap here. When the distance is shorter than the length, the
  // copy has to read bytes it has just written: distance 3 and length 7 behind "abc" give
  // "abcabca".
  if (a_uiDistance >= a_uiLength)
  {
    memcpy(a_pDst, pSrc, a_uiLength);
  }
  else if (a_uiDistance == 1)
  {
    memset(a_pDst, *pSrc, a_uiLength);
  }
  else
  {
    // Distances of 2 to 7 take only the byte loop, because an 8-byte piece would read bytes not
    // written yet.
    if (a_uiDistance >= 8)
    {
      // Each 8-byte piece lies wholly before its destination.
      for (; a_uiLength >= 8; a_uiLength -= 8, a_pDst += 8, pSrc += 8) memcpy(a_pDst, pSrc, 8);
    }
    while (a_uiLength--) *a_pDst++ = *pSrc++;
  }
}

}  // namespace

TINT8 TCompress::GetHeader(TFile* a_pFile, Header& a_rHeader)
{
  // Each failure below returns the file to this position, so the caller can read the same bytes
  // another way.
  const TUINT32 uiStart = a_pFile->Tell();
  TUINT32 auiFields[5] = {};
  if (ReadWhole(a_pFile, auiFields, HEADER_SIZE_12) != HEADER_SIZE_12)
  {
    a_pFile->Seek(TINT32(uiStart), TSEEK_SET);
    return ERROR_SHORTREAD;
  }
  // Loaded once, so that all fields of one header are read in the same byte order even if the flag
  // changes meanwhile.
  const TBOOL bBigEndian = ms_bIsBigEndian.load(std::memory_order_relaxed);
  if (bBigEndian)
    for (TUINT32 i = 0; i < 4; i++) auiFields[i] = TJWF::ReverseBytes(auiFields[i]);
  // Tested after the swap, so a header in the other byte order than the flag says also ends here.
  if (auiFields[0] != kMagic)
  {
    a_pFile->Seek(TINT32(uiStart), TSEEK_SET);
    return ERROR_MAGIC;
  }
  // Only this version carries a fifth word. For others the field keeps the 0 it was initialised
  // with. Unknown versions pass here and are refused by Decompress.
  if (auiFields[1] == VERSION_13)
  {
    if (ReadWhole(a_pFile, &auiFields[4], 4) != 4)
    {
      a_pFile->Seek(TINT32(uiStart), TSEEK_SET);
      return ERROR_SHORTREAD;
    }
    if (bBigEndian) auiFields[4] = TJWF::ReverseBytes(auiFields[4]);
  }
  // The caller's header is written only on success.
  a_rHeader.Magic = auiFields[0];
  a_rHeader.Version = auiFields[1];
  a_rHeader.CompressedSize = auiFields[2];
  a_rHeader.Size = auiFields[3];
  a_rHeader.XorValue = auiFields[4];
  return 0;
}

// The file must stand right behind the header. Error codes come back through the same TUINT32 as
// the size, so the caller has to tell them apart. The header checks run before anything is read or
// written.
TUINT32 TCompress::Decompress(TFile* a_pFile, Header* a_pHeader, void* a_pDestination, TUINT32 a_uiCapacity)
{
  if (a_pHeader->Magic != kMagic) return TUINT32(ERROR_MAGIC);
  if (a_pHeader->Version != VERSION_12 && a_pHeader->Version != VERSION_13) return TUINT32(ERROR_VERSION);
  if (a_pHeader->Size > a_uiCapacity) return TUINT32(ERROR_CAPACITY);

  TUINT8* const pOut = static_cast<TUINT8*>(a_pDestination);
  const TUINT32 uiSize = a_pHeader->Size;
  TUINT32 uiWritten = 0;
  TPackedInput oInput(a_pFile, a_pHeader->CompressedSize);

  while (!oInput.IsEmpty())
  {
    TUINT32 uiLength;
    TUINT32 uiDistance = 0;
    TBOOL bLiteral;
    // A command's head takes at most 4 bytes: command, low length byte, offset, low offset byte.
    // With that many held, no read needs its own check.
    if (oInput.Held() >= 4)
    {
      // The whole command is in the buffer.
      const TUINT8* p = oInput.Current();
      TUINT32 uiUsed = 1;
      const TUINT8 uiCommand = p[0];
      uiLength = uiCommand & 0x3F;
      // Bit 6 announces a second length byte: 0x41 0x2C gives (1 << 8) | 0x2C = 300, which stands
      // for 301 bytes.
      if (uiCommand & 0x40) uiLength = (uiLength << 8) | p[uiUsed++];
      bLiteral = (uiCommand & 0x80) != 0;
      if (!bLiteral)
      {
        const TUINT8 uiOffset = p[uiUsed++];
        uiDistance = uiOffset & 0x7F;
        // The offset is extended likewise by its top bit: 0x81 0x00 gives 256, a distance of 257.
        if (uiOffset & 0x80) uiDistance = (uiDistance << 8) | p[uiUsed++];
        uiDistance++;
      }
      oInput.Skip(uiUsed);
    }
    else
    {
      TUINT8 uiCommand;
      TUINT8 uiByte;
      // The same decoding byte by byte, for a head that may cross a chunk border or lie at the end
      // of the stream. A stream that breaks off inside a head is corrupt.
      if (!oInput.GetByte(uiCommand)) return TUINT32(ERROR_CORRUPT);
      uiLength = uiCommand & 0x3F;
      if (uiCommand & 0x40)
      {
        if (!oInput.GetByte(uiByte)) return TUINT32(ERROR_CORRUPT);
        uiLength = (uiLength << 8) | uiByte;
      }
      bLiteral = (uiCommand & 0x80) != 0;
      if (!bLiteral)
      {
        if (!oInput.GetByte(uiByte)) return TUINT32(ERROR_CORRUPT);
        uiDistance = uiByte & 0x7F;
        if (uiByte & 0x80)
        {
          TUINT8 uiLow;
          if (!oInput.GetByte(uiLow)) return TUINT32(ERROR_CORRUPT);
          uiDistance = (uiDistance << 8) | uiLow;
        }
        uiDistance++;
      }
    }
    // Lengths are stored less one, so a command of length 0 cannot occur and 14 bits reach 16384.
    uiLength++;

    // uiWritten never exceeds uiSize, so the subtraction cannot wrap. Together with the capacity
    // check this keeps every write inside the destination.
    if (uiLength > uiSize - uiWritten) return TUINT32(ERROR_CORRUPT);
    if (bLiteral)
    {
      if (!oInput.Copy(pOut + uiWritten, uiLength)) return TUINT32(ERROR_CORRUPT);
    }
    else
    {
      // A distance may reach back to the first output byte but not before it.
      if (uiDistance > uiWritten) return TUINT32(ERROR_CORRUPT);
      CopyBack(pOut + uiWritten, uiDistance, uiLength);
    }
    uiWritten += uiLength;
  }

  if (a_pHeader->Version == VERSION_13)
  {
    // Only the low byte of the word is used. It is applied after the loop because back references
    // copy the bytes as packed: unmasking each run at once would put the XOR twice on bytes copied
    // from it.
    const TUINT8 uiXor = TUINT8(a_pHeader->XorValue);
    if (uiXor != 0)
      for (TUINT32 i = 0; i < uiWritten; i++) pOut[i] ^= uiXor;
  }

  TASSERT_TEXT(uiWritten == a_pHeader->Size, "sizeDecompressed == header->Size", "Wrong decompressed size");
  // The count actually produced, which is smaller than the header's size when the commands end
  // early.
  return uiWritten;
}

// Reads one command head straight from the file and returns its length, 1 to 4 bytes, or 0 when
// the file ends inside it. The literal bytes that follow stay unread. On 0 the literal flag and
// length may already have been set.
TUINT32 TCompress::GetCommand(TFile* a_pFile, TBOOL& a_rbLiteral, TUINT32& a_ruiLength, TINT32& a_riDistance)
{
  TUINT8 uiCommand;
  TUINT8 uiByte;
  TUINT32 uiRead = 0;
  if (ReadWhole(a_pFile, &uiCommand, 1) != 1) return 0;
  uiRead++;
  TUINT32 uiLength = uiCommand & 0x3F;
  if (uiCommand & 0x40)
  {
    if (ReadWhole(a_pFile, &uiByte, 1) != 1) return 0;
    uiRead++;
    uiLength = (uiLength << 8) | uiByte;
  }
  a_rbLiteral = (uiCommand & 0x80) != 0;
  a_ruiLength = uiLength + 1;
  // A literal command reports distance 0, which no back reference can have.
  a_riDistance = 0;
  if (!a_rbLiteral)
  {
    if (ReadWhole(a_pFile, &uiByte, 1) != 1) return 0;
    uiRead++;
    TINT32 iOffset = uiByte & 0x7F;
    if (uiByte & 0x80)
    {
      if (ReadWhole(a_pFile, &uiByte, 1) != 1) return 0;
      uiRead++;
      iOffset = (iOffset << 8) | uiByte;
    }
    a_riDistance = iOffset + 1;
  }
  return uiRead;
}

// ---------------------------------------------------------------------------
// Compression

namespace {

// The searchable past of the input: the positions from the window start up
// to the cursor - 1, keyed by their first 2 bytes (level 0) and their first
// 4 bytes (level 1).
//
// The match found is defined over 256 hash buckets per level: the oldest
// entry of the cursor's bucket whose key equals the cursor's starts a walk to
// the newest entry of that bucket, and an entry replaces the best match only
// with a strictly longer one. An entry whose key differs matches fewer bytes
// than the key's length, less than the start entry, so it never wins: the
// walk only needs the entries of the cursor's own key. Each level therefore
// chains the positions of one key (level 0: the exact 2 bytes; level 1: a
// 16-bit hash of the 4 bytes, whose chain may hold other keys, which are
// skipped), oldest first. Entries leave the window oldest first, so every
// chain is a queue, and an entry is known by its position (its slot in the
// pool is the position modulo the window size).
class SlidingWindow
{
public:
  static constexpr TUINT32 kWindowSize = 0x8000;
  static constexpr TUINT32 kNumLevels = 2;
  static constexpr TUINT32 kNumChains = 0x10000;
  static constexpr TUINT32 kNone = 0xFFFFFFFFu;

  SlidingWindow(const TUINT8* a_pData, TUINT32 a_uiSize) : m_pData(a_pData), m_uiSize(a_uiSize), m_uiWindowStart(0), m_uiCursor(0)
  {
    // One allocation serves both levels: 32768 links plus two tables of 65536 words make 163840
    // words a level, 1310720 bytes in all.
    constexpr TUINT32 uiPerLevel = kWindowSize + 2 * kNumChains;
    m_puiPool = static_cast<TUINT32*>(TMemalign(uiPerLevel * kNumLevels * sizeof(TUINT32), 16));
    if (!m_puiPool)
    {
      TDebug_FinalPrintf("SlidingWindow::AllocSubstring: No free substrings!\n");
      return;
    }
    for (TUINT32& ruiLast : m_auiLast) ruiLast = kNone;
    for (TUINT32 uiLevel = 0; uiLevel < kNumLevels; uiLevel++)
    {
      Level& rLevel = m_aLevels[uiLevel];
      rLevel.m_puiNext = m_puiPool + uiLevel * uiPerLevel;
      rLevel.m_puiHead = rLevel.m_puiNext + kWindowSize;
      rLevel.m_puiTail = rLevel.m_puiHead + kNumChains;
      // Head and tail tables lie side by side, so one fill sets both to kNone. The links need no
      // fill, as Advance writes each one when its position enters.
      memset(rLevel.m_puiHead, 0xFF, 2 * kNumChains * sizeof(TUINT32));
    }
  }

  ~SlidingWindow()
  {
    if (m_puiPool) TFree(m_puiPool);
  }

  SlidingWindow(const SlidingWindow&) = delete;
  SlidingWindow& operator=(const SlidingWindow&) = delete;

  TBOOL IsValid() const { return m_puiPool != TNULL; }

  // The longest earlier match at the cursor, at most a_uiLongest bytes;
  // below 3 means none.
  TUINT32 FindMatch(TUINT32 a_uiLongest, TUINT32& a_ruiPosition) const
  {
    if (a_uiLongest == 0) return 0;
    const TUINT8* pCursor = m_pData + m_uiCursor;
    // The newest position of each byte value is not erased when it leaves the window, hence the
    // comparison with the window start. Without the first byte in the window no longer key can
    // match either.
    const TUINT32 uiLast = m_auiLast[*pCursor];
    if (uiLast == kNone || uiLast < m_uiWindowStart) return 0;

    TINT32 iStartLevel = -1;
    TUINT32 uiStart = kNone;
    for (TUINT32 uiLevel = 0; uiLevel < kNumLevels; uiLevel++)
    {
      // Near the end of the input the longer key no longer fits. The test also keeps Chain and
      // SameKey from reading behind the data.
      if (a_uiLongest < KeyLength(uiLevel)) break;
      const Level& rLevel = m_aLevels[uiLevel];
      TUINT32 uiPos = rLevel.m_puiHead[Chain(uiLevel, pCursor)];
      while (uiPos != kNone && !SameKey(uiLevel, m_pData + uiPos, pCursor)) uiPos = rLevel.m_puiNext[uiPos & (kWindowSize - 1)];
      // No entry with these 2 bytes means none with these 4, so the longer level need not be
      // tried.
      if (uiPos == kNone) break;
      iStartLevel = TINT32(uiLevel);
      uiStart = uiPos;
    }
    // Only the first byte occurs earlier. The result 1 is below the 3 that Compress asks for, so
    // the byte becomes a literal.
    if (iStartLevel < 0)
    {
      a_ruiPosition = uiLast;
      return 1;
    }

    // If only the 2-byte level matched, no entry shares 4 bytes with the cursor, so 3 is the most
    // to be found. With "abcx" in the past and "abcy" at the cursor, the walk can stop at "abc".
    const TUINT32 uiLimit = iStartLevel == TINT32(kNumLevels) - 1 ? a_uiLongest : (a_uiLongest < 3 ? a_uiLongest : 3);
    const TUINT32* puiNext = m_aLevels[iStartLevel].m_puiNext;
    TUINT32 uiBest = 0;
    for (TUINT32 uiPos = uiStart; uiPos != kNone; uiPos = puiNext[uiPos & (kWindowSize - 1)])
    {
      const TUINT32 uiCount = MatchLength(m_pData + uiPos, pCursor, uiLimit);
      // Strictly longer, so of equal matches the oldest and farthest one is kept.
      if (uiCount > uiBest)
      {
        uiBest = uiCount;
        a_ruiPosition = uiPos;
        if (uiCount == uiLimit) break;
      }
    }
    return uiBest;
  }

  // Moves the cursor by a_uiCount, dropping what falls out of the window and
  // entering the positions passed over.
  void Advance(TUINT32 a_uiCount)
  {
    // Compared by subtraction, so a count reaching beyond the end is clamped without overflow.
    TUINT32 uiNewCursor = m_uiSize - m_uiCursor < a_uiCount ? m_uiSize : m_uiCursor + a_uiCount;
    // The window spans at most 32768 positions, so each has a pool slot of its own. Old entries
    // must leave before new ones enter, since position p + 32768 reuses the slot of p. A cursor
    // moving to 40000 puts the start at 7232. a_uiCount must not exceed the window size, or
    // positions not yet entered would be dropped.
    if (uiNewCursor - m_uiWindowStart > kWindowSize)
    {
      const TUINT32 uiNewStart = uiNewCursor - kWindowSize;
      for (TUINT32 uiPos = m_uiWindowStart; uiPos < uiNewStart; uiPos++)
      {
        for (TUINT32 uiLevel = 0; uiLevel < kNumLevels; uiLevel++)
        {
          // The same test as on entering, so only levels that hold the position are touched.
          if (m_uiSize - uiPos < KeyLength(uiLevel)) break;
          Level& rLevel = m_aLevels[uiLevel];
          const TUINT32 uiChain = Chain(uiLevel, m_pData + uiPos);
          // The oldest entry of the window heads its chain.
          rLevel.m_puiHead[uiChain] = rLevel.m_puiNext[uiPos & (kWindowSize - 1)];
          // An emptied chain must lose its tail too, or the next entry would be linked behind one
          // that has left and the head would stay empty.
          if (rLevel.m_puiHead[uiChain] == kNone) rLevel.m_puiTail[uiChain] = kNone;
        }
      }
      m_uiWindowStart = uiNewStart;
    }
    for (TUINT32 uiPos = m_uiCursor; uiPos < uiNewCursor; uiPos++)
    {
      m_auiLast[m_pData[uiPos]] = uiPos;
      for (TUINT32 uiLevel = 0; uiLevel < kNumLevels; uiLevel++)
      {
        if (m_uiSize - uiPos < KeyLength(uiLevel)) break;
        Level& rLevel = m_aLevels[uiLevel];
        const TUINT32 uiChain = Chain(uiLevel, m_pData + uiPos);
        // The new entry ends its chain, so the stale link in the reused slot has to go.
        rLevel.m_puiNext[uiPos & (kWindowSize - 1)] = kNone;
        if (rLevel.m_puiTail[uiChain] == kNone)
          rLevel.m_puiHead[uiChain] = uiPos;
        else
          rLevel.m_puiNext[rLevel.m_puiTail[uiChain] & (kWindowSize - 1)] = uiPos;
        rLevel.m_puiTail[uiChain] = uiPos;
      }
    }
    m_uiCursor = uiNewCursor;
  }

private:
  struct Level
  {
    TUINT32* m_puiHead;  // oldest position of each chain
    TUINT32* m_puiTail;  // newest
    TUINT32* m_puiNext;  // the next newer position of the same chain
  };

  // Level i keys substrings of 2 << i bytes.
  static constexpr TUINT32 KeyLength(TUINT32 a_uiLevel) { return 2u << a_uiLevel; }

  static TUINT32 Chain(TUINT32 a_uiLevel, const TUINT8* a_pKey)
  {
    // The 2 bytes are the index themselves: "ab" gives 0x6261, and no two keys share a chain.
    if (a_uiLevel == 0) return TUINT32(a_pKey[0]) | TUINT32(a_pKey[1]) << 8;
    TUINT32 uiKey;
    memcpy(&uiKey, a_pKey, 4);
    // The upper 16 bits of the 32-bit product always lie below kNumChains.
    return (uiKey * 2654435761u) >> 16;
  }

  static TBOOL SameKey(TUINT32 a_uiLevel, const TUINT8* a_pA, const TUINT8* a_pB)
  {
    if (a_uiLevel == 0) return a_pA[0] == a_pB[0] && a_pA[1] == a_pB[1];
    TUINT32 uiA, uiB;
    memcpy(&uiA, a_pA, 4);
    memcpy(&uiB, a_pB, 4);
    return uiA == uiB;
  }

  // Both ranges lie in the input, so the earlier one may run into the cursor. Such a match is
  // longer than its distance, and CopyBack reproduces it.
  static TUINT32 MatchLength(const TUINT8* a_pA, const TUINT8* a_pB, TUINT32 a_uiLimit)
  {
    TUINT32 uiCount = 0;
    while (a_uiLimit - uiCount >= 8)
    {
      TUINT64 uiA, uiB;
      memcpy(&uiA, a_pA + uiCount, 8);
      memcpy(&uiB, a_pB + uiCount, 8);
      const TUINT64 uiDiff = uiA ^ uiB;
      // On a little-endian machine the lowest differing bit lies in the first differing byte: bit
      // 19 gives 19 >> 3 = 2 further equal bytes.
      if (uiDiff != 0) return uiCount + TUINT32(__builtin_ctzll(uiDiff) >> 3);
      uiCount += 8;
    }
    while (uiCount < a_uiLimit && a_pA[uiCount] == a_pB[uiCount]) uiCount++;
    return uiCount;
  }

  const TUINT8* m_pData;
  TUINT32 m_uiSize;
  TUINT32 m_uiWindowStart;
  TUINT32 m_uiCursor;
  TUINT32* m_puiPool;
  TUINT32 m_auiLast[256];
  Level m_aLevels[kNumLevels];
};

}  // namespace

// Gathers the command bytes and hands them to the file in large pieces.
class TCompress::Output
{
public:
  static constexpr TUINT32 kBufferSize = 0x10000;

  explicit Output(TFile* a_pFile) : m_pFile(a_pFile), m_uiUsed(0)
  {
    // If this answers null, both Put methods write straight to the file.
    m_pBuffer = static_cast<TUINT8*>(TMalloc(kBufferSize));
  }
  ~Output()
  {
    // Compress relies on this flush: it ends the object's scope before it seeks back to the
    // header.
    Flush();
    if (m_pBuffer) TFree(m_pBuffer);
  }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void Put(TUINT8 a_uiByte)
  {
    if (m_uiUsed == kBufferSize || !m_pBuffer) Flush();
    if (!m_pBuffer)
    {
      m_pFile->Write(&a_uiByte, 1);
      return;
    }
    m_pBuffer[m_uiUsed++] = a_uiByte;
  }

  void Put(const TUINT8* a_pData, TUINT32 a_uiSize)
  {
    if (!m_pBuffer || a_uiSize > kBufferSize - m_uiUsed)
    {
      Flush();
      // After the flush, a piece as large as the whole buffer or larger goes out directly. A
      // smaller one now fits.
      if (!m_pBuffer || a_uiSize >= kBufferSize)
      {
        m_pFile->Write(a_pData, a_uiSize);
        return;
      }
    }
    memcpy(m_pBuffer + m_uiUsed, a_pData, a_uiSize);
    m_uiUsed += a_uiSize;
  }

  void Flush()
  {
    if (m_uiUsed != 0) m_pFile->Write(m_pBuffer, m_uiUsed);
    m_uiUsed = 0;
  }

private:
  TFile* m_pFile;
  TUINT8* m_pBuffer;
  TUINT32 m_uiUsed;
};

// Writes a literal run, its head and then its bytes, and returns the size of both. 5 bytes give
// the head 0x84 and the result 6; 300 bytes have code 299 = 0x12B, so the head is 0xC1 0x2B and
// the result 302. The length must be at least 1, or the code wraps.
TUINT32 TCompress::Write(TUINT32 a_uiLength, const TUINT8*& a_rpData, Output& a_rOutput)
{
  TASSERT_TEXT(a_uiLength <= maxlength, "length <= maxlength", "TASSERT");
  const TUINT32 uiCode = a_uiLength - 1;
  TUINT32 uiWritten;
  if (uiCode < 64)
  {
    a_rOutput.Put(TUINT8(0x80 | uiCode));
    uiWritten = 1;
  }
  else
  {
    a_rOutput.Put(TUINT8(0xC0 | ((uiCode >> 8) & 0x3F)));
    a_rOutput.Put(TUINT8(uiCode & 0xFF));
    uiWritten = 2;
  }
  a_rOutput.Put(a_rpData, a_uiLength);
  a_rpData += a_uiLength;
  return uiWritten + a_uiLength;
}

// Writes a back reference and returns its 2 to 4 bytes. Length 10 at offset 200 gives 0x09, then
// code 199 as 0x80 0xC7, so 3 bytes. The data pointer only steps over the matched bytes, which are
// not stored. Length and offset must be at least 1.
TUINT32 TCompress::WriteOffset(TUINT32 a_uiLength, TUINT32 a_uiOffset, const TUINT8*& a_rpData, Output& a_rOutput)
{
  TASSERT_TEXT(a_uiLength <= maxlength, "length <= maxlength", "TASSERT");
  TASSERT_TEXT(a_uiOffset <= TUINT32(usemaxoffset), "offset <= usemaxoffset", "TASSERT");
  const TUINT32 uiLengthCode = a_uiLength - 1;
  const TUINT32 uiOffsetCode = a_uiOffset - 1;
  TUINT32 uiWritten;
  if (uiLengthCode <= 63)
  {
    a_rOutput.Put(TUINT8(uiLengthCode));
    uiWritten = 1;
  }
  else
  {
    a_rOutput.Put(TUINT8(0x40 | ((uiLengthCode >> 8) & 0x3F)));
    a_rOutput.Put(TUINT8(uiLengthCode & 0xFF));
    uiWritten = 2;
  }
  if (uiOffsetCode <= 127)
  {
    a_rOutput.Put(TUINT8(uiOffsetCode));
    uiWritten++;
  }
  else
  {
    a_rOutput.Put(TUINT8(0x80 | ((uiOffsetCode >> 8) & 0x7F)));
    a_rOutput.Put(TUINT8(uiOffsetCode & 0xFF));
    uiWritten += 2;
  }
  a_rpData += a_uiLength;
  return uiWritten;
}

// Returns the packed size without the header. It is 0 when the window gets no memory, with nothing
// written, and also for empty input, where a header is still written.
TUINT32 TCompress::Compress(TFile* a_pFile, const void* a_pData, TUINT32 a_uiSize, TUINT32, TBOOL a_bBigEndian)
{
  usemaxoffset = 0x8000;
  const TUINT8* const pStart = static_cast<const TUINT8*>(a_pData);
  SlidingWindow oWindow(pStart, a_uiSize);
  if (!oWindow.IsValid()) return 0;

  const TUINT32 uiHeaderPos = a_pFile->Tell();
  TUINT32 uiPacked = 0;
  {
    Output oOutput(a_pFile);
    // Room for the header, written once the sizes are known.
    static const TUINT8 s_aZeros[HEADER_SIZE_12] = {};
    oOutput.Put(s_aZeros, HEADER_SIZE_12);

    const TUINT8* pCursor = pStart;
    const TUINT8* pLiteral = TNULL;
    TUINT32 uiLiteralLength = 0;
    TUINT32 uiCursor = 0;
    while (uiCursor < a_uiSize)
    {
      // Limits the match to the rest of the input and to what one command can hold.
      const TUINT32 uiLongest = a_uiSize - uiCursor < maxlength ? a_uiSize - uiCursor : maxlength;
      TUINT32 uiMatchPos = 0;
      const TUINT32 uiMatch = oWindow.FindMatch(uiLongest, uiMatchPos);
      TUINT32 uiStep;
      // A back reference costs at least 2 bytes, so a match of 2 would gain nothing and stays
      // literal.
      if (uiMatch >= 3)
      {
        // Pending literals come before the match in the output, so their run has to be written
        // first.
        if (uiLiteralLength != 0)
        {
          uiPacked += Write(uiLiteralLength, pLiteral, oOutput);
          uiLiteralLength = 0;
        }
        uiPacked += WriteOffset(uiMatch, uiCursor - uiMatchPos, pCursor, oOutput);
        uiStep = uiMatch;
      }
      else
      {
        // Literals are not copied: the run is remembered by its start in the input and its length.
        if (uiLiteralLength == 0) pLiteral = pCursor;
        uiLiteralLength++;
        pCursor++;
        // One command holds no more than this, so a longer run is split.
        if (uiLiteralLength == maxlength)
        {
          uiPacked += Write(uiLiteralLength, pLiteral, oOutput);
          uiLiteralLength = 0;
        }
        uiStep = 1;
      }
      // Called after the search and with the same step as uiCursor, which keeps the window's own
      // cursor equal to it.
      oWindow.Advance(uiStep);
      uiCursor += uiStep;
    }
    // Input ending in unmatched bytes leaves a run open here.
    if (uiLiteralLength != 0) uiPacked += Write(uiLiteralLength, pLiteral, oOutput);
  }

  TUINT32 auiHeader[4] = {kMagic, VERSION_12, uiPacked, a_uiSize};
  // Only the header words depend on the byte order, as the commands are written byte by byte.
  if (a_bBigEndian)
    for (TUINT32& ruiField : auiHeader) ruiField = TJWF::ReverseBytes(ruiField);
  a_pFile->Seek(TINT32(uiHeaderPos), TSEEK_SET);
  a_pFile->Write(auiHeader, HEADER_SIZE_12);
  // From the end of the header over the packed bytes, so the file is left behind the stream and
  // the caller can go on writing.
  a_pFile->Seek(TINT32(uiPacked), TSEEK_CUR);
  return uiPacked;
}

}  // namespace Vorlen
