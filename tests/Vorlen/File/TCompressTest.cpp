/*
 * Checks a compressed format from both sides: the bytes the compressor writes and what the decoder
 * makes of sound, damaged and random streams. A stream is a header followed by commands, each
 * either a run of literal bytes or a copy from earlier output. Expected commands come from small
 * hand-written cases and from a plain second compressor, whose output must agree byte for byte.
 * Helpers read the header first and then walk or unpack the commands, since both steps need the
 * file positioned behind it. The byte order of headers is a process-wide flag, so a test that
 * changes it has to restore it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Fixtures/MemoryFile.h"
#include "Fixtures/RNKZStream.h"
#include "File/TCompress.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;
using fixtures::MemoryFile;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes FromText(const std::string& a_rText)
{
  return Bytes(a_rText.begin(), a_rText.end());
}

// Bytes in which no 3-byte sequence occurs twice.
Bytes Unrepeating(size_t a_uiSize, uint32_t a_uiSeed)
{
  // The generator's sequence is fixed by the standard, so a seed gives the same bytes on each run.
  std::mt19937 oRandom(a_uiSeed);
  // One flag for each possible 3-byte value, 2^24 in all.
  std::vector<bool> oSeen(1 << 24);
  Bytes oData;
  oData.reserve(a_uiSize);
  while (oData.size() < a_uiSize)
  {
    const uint8_t uiNext = uint8_t(oRandom());
    if (oData.size() >= 2)
    {
      // The last two bytes and the candidate form the key. If that triple has occurred, the
      // candidate is dropped and another is drawn. As copies need at least three equal bytes, the
      // compressor can only write literals for such data.
      const uint32_t uiKey = uint32_t(oData[oData.size() - 2]) << 16 | uint32_t(oData.back()) << 8 | uiNext;
      if (oSeen[uiKey]) continue;
      oSeen[uiKey] = true;
    }
    oData.push_back(uiNext);
  }
  return oData;
}

// One decoded command. For a literal run the distance is 0, and for a copy it counts back from the
// current output position, starting at 1.
struct Command
{
  bool bLiteral;
  uint32_t uiLength;
  int32_t iDistance;
};

// The commands of a stream, read with GetCommand.
std::vector<Command> Commands(const Bytes& a_rStream)
{
  MemoryFile oFile(a_rStream);
  TCompress::Header oHeader;
  EXPECT_EQ(TCompress::GetHeader(&oFile, oHeader), 0);
  std::vector<Command> oCommands;
  // The header has just been read, so the commands start at the current position and take up the
  // packed size.
  const TUINT32 uiEnd = oFile.Tell() + oHeader.CompressedSize;
  while (oFile.Tell() < uiEnd)
  {
    Command oCommand;
    TBOOL bLiteral;
    // A result of 0 means no whole command could be read. Stopping here keeps a cut stream from
    // looping forever.
    if (TCompress::GetCommand(&oFile, bLiteral, oCommand.uiLength, oCommand.iDistance) == 0) break;
    oCommand.bLiteral = bLiteral;
    // Literal bytes follow their command in the stream and must be skipped to reach the next one.
    // A copy has no such data.
    if (bLiteral) oFile.Seek(TINT32(oCommand.uiLength), TSEEK_CUR);
    oCommands.push_back(oCommand);
  }
  return oCommands;
}

// Decompresses a whole stream into a buffer of a_uiCapacity bytes (the
// unpacked size when 0); returns Decompress's result.
TUINT32 Decompress(const Bytes& a_rStream, Bytes& a_rOut, TUINT32 a_uiCapacity = 0, MemoryFile* a_pFile = nullptr)
{
  MemoryFile oFile(a_rStream);
  // A caller that passes its own file can check afterwards how far it was read. Its old content is
  // replaced by the stream.
  MemoryFile* pFile = a_pFile ? a_pFile : &oFile;
  if (a_pFile) *a_pFile = MemoryFile(a_rStream);
  TCompress::Header oHeader;
  // A value of its own, so a refused header can be told from the error codes Decompress returns.
  if (TCompress::GetHeader(pFile, oHeader) != 0) return TUINT32(-100);
  // The filler makes it visible whether a failed call wrote to the destination.
  a_rOut.assign(a_uiCapacity ? a_uiCapacity : oHeader.Size, 0xEE);
  return TCompress::Decompress(pFile, &oHeader, a_rOut.data(), TUINT32(a_rOut.size()));
}

// Fields are 32-bit words: 0 is the magic, 1 the version, 2 the packed size and 3 the unpacked
// size. They are read in the machine's own byte order.
TUINT32 HeaderField(const Bytes& a_rStream, int a_iField)
{
  TUINT32 uiValue;
  memcpy(&uiValue, a_rStream.data() + 4 * a_iField, 4);
  return uiValue;
}

// The compressor, written plainly: two levels of 256 buckets
// (2-byte and 4-byte substrings), each bucket a list of positions oldest
// first. Returns the command bytes.
Bytes ReferenceCommands(const Bytes& a_rInput)
{
  const uint32_t uiSize = uint32_t(a_rInput.size());
  // Each bucket: its positions and the index of the oldest still in the window.
  std::vector<uint32_t> aBuckets[2][256];
  // Positions that leave the window are passed over by moving a front index, which keeps the rest
  // of the bucket in order, oldest first.
  size_t aiFront[2][256] = {};
  // The latest position of each byte value, or -1 if it has not occurred yet.
  int64_t aiLast[256];
  for (int64_t& riLast : aiLast) riLast = -1;
  uint32_t uiWindowStart = 0;
  uint32_t uiCursor = 0;

  // Mixes the bytes into a rotating 32-bit value and keeps the low 8 bits. For "ab" that is 0x61,
  // then 0x62 ^ 0xC20 = 0xC42, so bucket 0x42. Different substrings can share a bucket, so Find
  // compares the bytes as well.
  auto Bucket = [&](uint32_t a_uiPos, uint32_t a_uiLength) {
    uint32_t uiHash = 0;
    for (uint32_t i = 0; i < a_uiLength; i++) uiHash = a_rInput[a_uiPos + i] ^ (uiHash >> 27) ^ (uiHash << 5);
    return uiHash % 256;
  };
  // Moves the cursor and enters each position it passes into the buckets, including those inside a
  // copy, so later searches can find them.
  auto Advance = [&](uint32_t a_uiStep) {
    const uint32_t uiNew = std::min(uiCursor + a_uiStep, uiSize);
    if (uiNew - uiWindowStart > 32768)
    {
      // The window ends at the new cursor: at 40000 it starts at 7232, which limits later
      // distances to 32768.
      uiWindowStart = uiNew - 32768;
      for (int iLevel = 0; iLevel < 2; iLevel++)
        for (int iBucket = 0; iBucket < 256; iBucket++)
        {
          const auto& rBucket = aBuckets[iLevel][iBucket];
          size_t& riFront = aiFront[iLevel][iBucket];
          while (riFront < rBucket.size() && rBucket[riFront] < uiWindowStart) riFront++;
        }
    }
    for (uint32_t uiPos = uiCursor; uiPos < uiNew; uiPos++)
    {
      aiLast[a_rInput[uiPos]] = uiPos;
      // A position is entered only if 2 or 4 bytes remain from it, because the hash would
      // otherwise read past the input.
      for (uint32_t uiLevel = 0; uiLevel < 2; uiLevel++)
        if (uiSize - uiPos >= (2u << uiLevel)) aBuckets[uiLevel][Bucket(uiPos, 2u << uiLevel)].push_back(uiPos);
    }
    uiCursor = uiNew;
  };
  // Returns the longest match length and its position. The result is 0 if the current byte is not
  // in the window and 1 if only that byte is; the position is not set in either case, and the main
  // loop then writes a literal.
  auto Find = [&](uint32_t a_uiLongest, uint32_t& a_ruiPos) -> uint32_t {
    if (a_uiLongest == 0 || aiLast[a_rInput[uiCursor]] < int64_t(uiWindowStart)) return 0;
    int iLevel = -1;
    size_t uiStart = 0;
    for (uint32_t uiLevel = 0; uiLevel < 2; uiLevel++)
    {
      const uint32_t uiLength = 2u << uiLevel;
      if (a_uiLongest < uiLength) break;
      const uint32_t uiBucket = Bucket(uiCursor, uiLength);
      const auto& rBucket = aBuckets[uiLevel][uiBucket];
      // Skips colliding entries up to the oldest real match of this length. Finding none ends the
      // climb, and the shorter level found before, if any, is used.
      size_t i = aiFront[uiLevel][uiBucket];
      while (i < rBucket.size() && memcmp(&a_rInput[rBucket[i]], &a_rInput[uiCursor], uiLength) != 0) i++;
      if (i == rBucket.size()) break;
      iLevel = int(uiLevel);
      uiStart = i;
    }
    if (iLevel < 0) return 1;
    // At the 2-byte level there is no match of four bytes, so three is the most that can be
    // reached.
    const uint32_t uiLimit = iLevel == 1 ? a_uiLongest : std::min(a_uiLongest, 3u);
    const auto& rBucket = aBuckets[iLevel][Bucket(uiCursor, 2u << iLevel)];
    uint32_t uiBest = 0;
    for (size_t i = uiStart; i < rBucket.size(); i++)
    {
      uint32_t uiCount = 0;
      while (uiCount < uiLimit && a_rInput[rBucket[i] + uiCount] == a_rInput[uiCursor + uiCount]) uiCount++;
      // Only a longer match replaces the best one, so among equal lengths the oldest, farthest
      // position wins. Reaching the limit ends the search early. The compressor must settle ties
      // the same way for the bytes to agree.
      if (uiCount > uiBest)
      {
        uiBest = uiCount;
        a_ruiPos = rBucket[i];
        if (uiCount == uiLimit) break;
      }
    }
    return uiBest;
  };

  Bytes oOut;
  uint32_t uiLiteralStart = 0;
  uint32_t uiLiteralLength = 0;
  // Writes the pending literals. The length is stored less one: up to 64 in one byte, above that
  // in two. A run of 65 gives code 64 and the bytes 0xC0 0x40, and 16384 gives 0xFF 0xFF, the
  // largest the 14 bits can hold.
  auto Flush = [&] {
    const uint32_t uiCode = uiLiteralLength - 1;
    if (uiCode < 64)
      oOut.push_back(uint8_t(0x80 | uiCode));
    else
      oOut.insert(oOut.end(), {uint8_t(0xC0 | (uiCode >> 8)), uint8_t(uiCode)});
    oOut.insert(oOut.end(), a_rInput.begin() + uiLiteralStart, a_rInput.begin() + uiLiteralStart + uiLiteralLength);
    uiLiteralLength = 0;
  };
  while (uiCursor < uiSize)
  {
    uint32_t uiPos = 0;
    // Copy lengths share that 14-bit limit, hence 16384 here.
    const uint32_t uiMatch = Find(std::min(uiSize - uiCursor, 16384u), uiPos);
    if (uiMatch >= 3)
    {
      // Literals in front of the copy have to be written first, or the output order would change.
      if (uiLiteralLength) Flush();
      // Length and distance are both stored less one, and the top bits tell the short form from
      // the long. Length 65 at distance 129 gives codes 64 and 128, and so 0x40 0x40 0x80 0x80.
      const uint32_t uiLength = uiMatch - 1;
      const uint32_t uiDistance = uiCursor - uiPos - 1;
      if (uiLength <= 63)
        oOut.push_back(uint8_t(uiLength));
      else
        oOut.insert(oOut.end(), {uint8_t(0x40 | (uiLength >> 8)), uint8_t(uiLength)});
      if (uiDistance <= 127)
        oOut.push_back(uint8_t(uiDistance));
      else
        oOut.insert(oOut.end(), {uint8_t(0x80 | (uiDistance >> 8)), uint8_t(uiDistance)});
      Advance(uiMatch);
    }
    else
    {
      if (uiLiteralLength == 0) uiLiteralStart = uiCursor;
      // A full run is written at once and the next literal starts a new one.
      if (++uiLiteralLength == 16384) Flush();
      Advance(1);
    }
  }
  // Input that ends in literals still has a run pending.
  if (uiLiteralLength) Flush();
  return oOut;
}

}  // namespace

TEST(TCompressTest, TheCompressorWritesTheExpectedCommands)
{
  const Bytes oUnique129 = Unrepeating(129, 5);
  Bytes oDistant = oUnique129;
  // Repeating the first four bytes right after the 129 unique ones forces a copy of 4 at distance
  // 129, the first distance that needs two bytes.
  oDistant.insert(oDistant.end(), oUnique129.begin(), oUnique129.begin() + 4);
  const Bytes oUnique20000 = Unrepeating(20000, 6);

  struct Case
  {
    const char* szName;
    Bytes oInput;
    Bytes oHead;  // the first command bytes
    Bytes oTail;  // the last command bytes
    TUINT32 uiPacked;
  };
  // In the first case one literal 'a' is followed by 0x08 0x00, a copy of 9 at distance 1 that
  // overlaps the bytes it is producing. The sizes 64 and 65 sit on both sides of the step from one
  // length byte to two.
  const Case aCases[] = {
      {"ten a", Bytes(10, 'a'), {0x80, 'a', 0x08, 0x00}, {}, 4},
      {"abc four times", FromText("abcabcabcabc"), {0x82, 'a', 'b', 'c', 0x08, 0x02}, {}, 6},
      {"empty", {}, {}, {}, 0},
      {"one byte", {'z'}, {0x80, 'z'}, {}, 2},
      {"64 literals", Unrepeating(64, 1), {0xBF}, {}, 65},
      {"65 literals", Unrepeating(65, 2), {0xC0, 0x40}, {}, 67},
      {"copy of 64", Bytes(65, 'q'), {0x80, 'q', 0x3F, 0x00}, {}, 4},
      {"copy of 65", Bytes(66, 'q'), {0x80, 'q', 0x40, 0x40, 0x00}, {}, 5},
      {"distance 129", oDistant, {0xC0, 0x80}, {0x03, 0x80, 0x80}, 2 + 129 + 3},
      {"longest literal runs", oUnique20000, {0xFF, 0xFF}, {}, 2 + 16384 + 2 + 3616},
  };
  for (const Case& rCase : aCases)
  {
    const Bytes oStream = fixtures::CompressRNKZ(rCase.oInput);
    ASSERT_EQ(oStream.size(), 16 + rCase.uiPacked) << rCase.szName;
    EXPECT_EQ(memcmp(oStream.data(), "RNKZ", 4), 0);
    EXPECT_EQ(HeaderField(oStream, 1), 0x10002u);
    EXPECT_EQ(HeaderField(oStream, 2), rCase.uiPacked) << rCase.szName;
    EXPECT_EQ(HeaderField(oStream, 3), rCase.oInput.size()) << rCase.szName;
    const Bytes oCommands(oStream.begin() + 16, oStream.end());
    // Only the listed bytes are compared, so an empty head or tail passes. The unpacking below
    // covers the rest.
    EXPECT_EQ(Bytes(oCommands.begin(), oCommands.begin() + long(rCase.oHead.size())), rCase.oHead) << rCase.szName;
    EXPECT_EQ(Bytes(oCommands.end() - long(rCase.oTail.size()), oCommands.end()), rCase.oTail) << rCase.szName;

    Bytes oOut;
    EXPECT_EQ(Decompress(oStream, oOut), rCase.oInput.size()) << rCase.szName;
    EXPECT_EQ(oOut, rCase.oInput) << rCase.szName;
  }

  // The second literal run of the 20000 bytes starts with 0xCE 0x1F (3616).
  const Bytes oStream = fixtures::CompressRNKZ(oUnique20000);
  // The offset skips the header, the first command and its 16384 literals. The code is 3616 - 1 =
  // 0xE1F, whose high part 0x0E joins 0xC0.
  EXPECT_EQ(oStream[16 + 2 + 16384], 0xCE);
  EXPECT_EQ(oStream[16 + 2 + 16384 + 1], 0x1F);
  const std::vector<Command> oRuns = Commands(oStream);
  ASSERT_EQ(oRuns.size(), 2u);
  EXPECT_EQ(oRuns[0].uiLength, 16384u);
  EXPECT_EQ(oRuns[1].uiLength, 3616u);
}

TEST(TCompressTest, TheCompressorMatchesAPlainBucketSearch)
{
  // Inputs with many near matches, hash collisions and a sliding window.
  std::mt19937 oRandom(4);
  std::vector<Bytes> oInputs;
  // Small alphabets fill the buckets with near matches, while 256 values give few. At 70000 bytes
  // each input outgrows the 32768-byte window.
  for (int iAlphabet : {2, 3, 5, 30, 256})
  {
    Bytes oData(70000);
    for (uint8_t& ruiByte : oData) ruiByte = uint8_t('a' + oRandom() % iAlphabet);
    oInputs.push_back(oData);
  }
  Bytes oWords;
  while (oWords.size() < 120000)
  {
    const std::string oWord = std::to_string(oRandom() % 5000) + (oRandom() % 3 ? " " : "\n");
    oWords.insert(oWords.end(), oWord.begin(), oWord.end());
  }
  oInputs.push_back(oWords);
  Bytes oRuns;
  while (oRuns.size() < 60000) oRuns.insert(oRuns.end(), 1 + oRandom() % 20000, uint8_t(oRandom() % 4));
  oInputs.push_back(oRuns);

  for (const Bytes& rInput : oInputs)
  {
    const Bytes oStream = fixtures::CompressRNKZ(rInput);
    // The 16 header bytes are left out, because the reference produces commands only.
    ASSERT_TRUE(Bytes(oStream.begin() + 16, oStream.end()) == ReferenceCommands(rInput)) << rInput.size();
  }
}

TEST(TCompressTest, BigEndianHeaders)
{
  const Bytes oLittle = fixtures::CompressRNKZ(Bytes(10, 'a'));
  const Bytes oBig = fixtures::CompressRNKZ(Bytes(10, 'a'), true);
  const Bytes oExpectedHeader = {'Z', 'K', 'N', 'R', 0, 1, 0, 2, 0, 0, 0, 4, 0, 0, 0, 10};
  EXPECT_EQ(Bytes(oBig.begin(), oBig.begin() + 16), oExpectedHeader);
  // Byte order touches the header fields alone. Commands are written byte by byte and stay the
  // same.
  EXPECT_EQ(Bytes(oBig.begin() + 16, oBig.end()), Bytes(oLittle.begin() + 16, oLittle.end()));

  // Headers are read in the process-wide byte order.
  MemoryFile oFile(oBig);
  TCompress::Header oHeader;
  EXPECT_EQ(TCompress::GetHeader(&oFile, oHeader), TCompress::ERROR_MAGIC);
  EXPECT_EQ(oFile.Tell(), 0u);
  // The flag is set only around this call, so the tests that follow read headers in the usual
  // order again. Decompress works from the header already read and needs no flag for the commands.
  TCompress::ms_bIsBigEndian = TTRUE;
  EXPECT_EQ(TCompress::GetHeader(&oFile, oHeader), 0);
  TCompress::ms_bIsBigEndian = TFALSE;
  EXPECT_EQ(oFile.Tell(), 16u);
  EXPECT_EQ(oHeader.Version, 0x10002u);
  EXPECT_EQ(oHeader.CompressedSize, 4u);
  EXPECT_EQ(oHeader.Size, 10u);
  Bytes oOut(10);
  EXPECT_EQ(TCompress::Decompress(&oFile, &oHeader, oOut.data(), 10), 10u);
  EXPECT_EQ(oOut, Bytes(10, 'a'));
}

TEST(TCompressTest, HeaderAndDecompressResults)
{
  const Bytes oCommands = {0x80, 'a', 0x08, 0x00};

  // Version 1.3 XORs the low 8 bits of its value into every byte.
  Bytes oOut;
  EXPECT_EQ(Decompress(fixtures::MakeRNKZ(oCommands, 10, 0x10003, 0xFF), oOut), 10u);
  EXPECT_EQ(oOut, Bytes(10, uint8_t(~'a')));
  // The low byte of 0x100 is zero, so the output stays plain.
  EXPECT_EQ(Decompress(fixtures::MakeRNKZ(oCommands, 10, 0x10003, 0x100), oOut), 10u);
  EXPECT_EQ(oOut, Bytes(10, 'a'));

  // One byte short: -3, the destination untouched, nothing read after the header.
  MemoryFile oFile;
  EXPECT_EQ(Decompress(fixtures::MakeRNKZ(oCommands, 10), oOut, 9, &oFile), TUINT32(TCompress::ERROR_CAPACITY));
  EXPECT_EQ(oOut, Bytes(9, 0xEE));
  EXPECT_EQ(oFile.Tell(), TCompress::HEADER_SIZE_12);
  // The position alone would not show bytes that were read ahead and then given back, so the count
  // of bytes read is checked as well.
  EXPECT_EQ(oFile.BytesRead(), TCompress::HEADER_SIZE_12);

  // A sound stream is read exactly, whatever follows it.
  Bytes oFollowed = fixtures::MakeRNKZ(oCommands, 10);
  oFollowed.insert(oFollowed.end(), 3000, 0x55);
  EXPECT_EQ(Decompress(oFollowed, oOut, 10, &oFile), 10u);
  // 16 header bytes and 4 command bytes, with none of the 3000 that follow.
  EXPECT_EQ(oFile.Tell(), 20u);
  EXPECT_EQ(oFile.BytesRead(), 20u);

  // Decompress checks magic, then version, then size.
  TCompress::Header oHeader = {0x5A4B4E52u, 0x10002, 4, 10, 0};
  MemoryFile oCommandFile(oCommands);
  // Magic, version and capacity are all wrong at first. Correcting them one at a time shows the
  // order of the checks, and no command byte is read in any of the calls.
  oHeader.Magic = 0;
  oHeader.Version = 7;
  EXPECT_EQ(TCompress::Decompress(&oCommandFile, &oHeader, oOut.data(), 0), TUINT32(TCompress::ERROR_MAGIC));
  oHeader.Magic = 0x5A4B4E52u;
  EXPECT_EQ(TCompress::Decompress(&oCommandFile, &oHeader, oOut.data(), 0), TUINT32(TCompress::ERROR_VERSION));
  oHeader.Version = 0x10003;
  EXPECT_EQ(TCompress::Decompress(&oCommandFile, &oHeader, oOut.data(), 0), TUINT32(TCompress::ERROR_CAPACITY));
  EXPECT_EQ(oCommandFile.Tell(), 0u);

  // GetHeader: short reads and wrong magics put the file back.
  const Bytes oStream13 = fixtures::MakeRNKZ(oCommands, 10, 0x10003, 0x42);
  struct Case
  {
    Bytes oBytes;
    TINT8 iResult;
  };
  Bytes oWrongMagic = oStream13;
  oWrongMagic[0] = 'r';
  // 15 bytes miss the end of the 16-byte header. 19 bytes hold that part but lack the last byte of
  // the XOR value, which version 0x10003 adds for a total of 20.
  const Case aCases[] = {
      {Bytes(oStream13.begin(), oStream13.begin() + 15), TCompress::ERROR_SHORTREAD},
      {Bytes(oStream13.begin(), oStream13.begin() + 19), TCompress::ERROR_SHORTREAD},
      {oWrongMagic, TCompress::ERROR_MAGIC},
      {oStream13, 0},
  };
  for (const Case& rCase : aCases)
  {
    // The header starts at offset 3, so putting the file back must mean the position before the
    // call and not the start of the file. Success ends at 3 + 20 = 23.
    MemoryFile oHeaderFile(Bytes(3, 0));
    oHeaderFile.Seek(3, TSEEK_SET);
    oHeaderFile.Write(rCase.oBytes.data(), TUINT32(rCase.oBytes.size()));
    oHeaderFile.Seek(3, TSEEK_SET);
    EXPECT_EQ(TCompress::GetHeader(&oHeaderFile, oHeader), rCase.iResult);
    EXPECT_EQ(oHeaderFile.Tell(), rCase.iResult == 0 ? 23u : 3u);
  }
  // The sound stream is the last case, so its values are the ones left in the header.
  EXPECT_EQ(oHeader.Version, 0x10003u);
  EXPECT_EQ(oHeader.XorValue, 0x42u);
}

TEST(TCompressTest, GetCommandReadsEachForm)
{
  struct Case
  {
    Bytes oBytes;
    bool bLiteral;
    TUINT32 uiLength;
    TINT32 iDistance;
    TUINT32 uiRead;
  };
  // Each form with its smallest and largest values. The last case stores distance 1 in the long
  // form, which the reader must accept although the compressor would use one byte.
  const Case aCases[] = {
      {{0x80}, true, 1, 0, 1},
      {{0xBF}, true, 64, 0, 1},
      {{0xC0, 0x40}, true, 65, 0, 2},
      {{0xFF, 0xFF}, true, 16384, 0, 2},
      {{0x00, 0x00}, false, 1, 1, 2},
      {{0x3F, 0x7F}, false, 64, 128, 2},
      {{0x40, 0x40, 0x80, 0x80}, false, 65, 129, 4},
      {{0x7F, 0xFF, 0xFF, 0xFF}, false, 16384, 32768, 4},
      {{0x02, 0x80, 0x00}, false, 3, 1, 3},
  };
  for (const Case& rCase : aCases)
  {
    MemoryFile oFile(rCase.oBytes);
    // The outputs start with values that no case expects, so one that is left unset shows up. This
    // includes the distance, which must become 0 for literals.
    TBOOL bLiteral = !rCase.bLiteral;
    TUINT32 uiLength = 0;
    TINT32 iDistance = -1;
    EXPECT_EQ(TCompress::GetCommand(&oFile, bLiteral, uiLength, iDistance), rCase.uiRead);
    EXPECT_EQ(bLiteral, rCase.bLiteral);
    EXPECT_EQ(uiLength, rCase.uiLength);
    EXPECT_EQ(iDistance, rCase.iDistance);
  }
  // The byte announces a second length byte that is not there, so the result is 0.
  MemoryFile oCut(Bytes{0x40});
  TBOOL bLiteral;
  TUINT32 uiLength;
  TINT32 iDistance;
  EXPECT_EQ(TCompress::GetCommand(&oCut, bLiteral, uiLength, iDistance), 0u);
}

TEST(TCompressTest, RoundTrips)
{
  // The generators below share this one sequence, so adding or moving a case changes the data of
  // those after it.
  std::mt19937 oRandom(1);
  auto Random = [&](size_t a_uiSize) {
    Bytes oData;
    oData.reserve(a_uiSize);
    while (oData.size() < a_uiSize) oData.push_back(uint8_t(oRandom()));
    return oData;
  };
  auto Text = [&](size_t a_uiSize) {
    static const char* const s_aWords[] = {"turnip ", "barn ", "the ", "cow ", "rain ", "market ", "seeds, ", "autumn.\n"};
    Bytes oData;
    while (oData.size() < a_uiSize)
    {
      const char* szWord = s_aWords[oRandom() % 8];
      oData.insert(oData.end(), szWord, szWord + strlen(szWord));
    }
    oData.resize(a_uiSize);
    return oData;
  };
  auto Periodic = [&](size_t a_uiSize, size_t a_uiPeriod) {
    const Bytes oPattern = Random(a_uiPeriod);
    Bytes oData;
    oData.reserve(a_uiSize);
    for (size_t i = 0; i < a_uiSize; i++) oData.push_back(oPattern[i % a_uiPeriod]);
    return oData;
  };
  auto Mixed = [&](size_t a_uiSize) {
    Bytes oData;
    while (oData.size() < a_uiSize)
    {
      const size_t uiPiece = 1 + oRandom() % 5000;
      Bytes oPiece = oRandom() % 3 == 0 ? Random(uiPiece) : oRandom() % 2 ? Text(uiPiece) : Periodic(uiPiece, 1 + oRandom() % 300);
      // Repeat an older part from far back now and then.
      if (oData.size() > 40000 && oRandom() % 4 == 0)
      {
        // The repeated part begins 31001 to 33000 bytes back, on both sides of the 32768 limit. A
        // piece has at most 5000 bytes and the data more than 40000, so the range stays inside it.
        const size_t uiFrom = oData.size() - 33000 + oRandom() % 2000;
        oPiece.assign(oData.begin() + long(uiFrom), oData.begin() + long(uiFrom + uiPiece));
      }
      oData.insert(oData.end(), oPiece.begin(), oPiece.end());
    }
    oData.resize(a_uiSize);
    return oData;
  };

  struct Case
  {
    std::string oName;
    Bytes oData;
  };
  std::vector<Case> oCases;
  // Very short inputs, and sizes just below, at and just above the window size.
  for (size_t uiSize : {1, 2, 3, 4, 5, 17, 32767, 32768, 32769, 100000}) oCases.push_back({"random " + std::to_string(uiSize), Random(uiSize)});
  oCases.push_back({"random 4 MiB", Random(4 << 20)});
  oCases.push_back({"zeros 4 MiB", Bytes(4 << 20, 0)});
  oCases.push_back({"text 1 MiB", Text(1 << 20)});
  oCases.push_back({"period 7", Periodic(50000, 7)});
  // At period 32768 the repeat lies just inside the window, and at 32769 just outside it.
  oCases.push_back({"period 32768", Periodic(100000, 32768)});
  oCases.push_back({"period 32769", Periodic(100000, 32769)});
  oCases.push_back({"mixed 4 MiB", Mixed(4 << 20)});

  for (const Case& rCase : oCases)
  {
    const Bytes oStream = fixtures::CompressRNKZ(rCase.oData);
    Bytes oOut;
    ASSERT_EQ(Decompress(oStream, oOut), rCase.oData.size()) << rCase.oName;
    ASSERT_TRUE(oOut == rCase.oData) << rCase.oName;
    int32_t iFarthest = 0;
    for (const Command& rCommand : Commands(oStream)) iFarthest = std::max(iFarthest, rCommand.iDistance);
    EXPECT_LE(iFarthest, 32768) << rCase.oName;
    if (rCase.oName == "zeros 4 MiB") {
      // 256 copies of at most four bytes, a two-byte literal command and the 16-byte header come
      // to 1042 bytes at most.
      EXPECT_LT(oStream.size(), 1100u);
    }
    if (rCase.oName == "period 32768") {
      // The long repeat is exactly one period back, so the compressor has to use the farthest
      // distance allowed.
      EXPECT_EQ(iFarthest, 32768);
    }
    if (rCase.oName == "random 4 MiB") {
      // Random data grows slightly: a chance copy of three bytes from far away takes three bytes
      // itself and splits a literal run, which costs another command.
      EXPECT_LT(oStream.size(), (4u << 20) + (4u << 20) / 100);
    }
  }
}

TEST(TCompressTest, RandomBytesIntoTheDecoder)
{
  testsupport::TAssertCounter oCounter;
  std::mt19937 oRandom(9);
  const Bytes oSound = fixtures::CompressRNKZ(FromText("the barn, the barn, the cow and the barn; rain on the barn roof"));
  // One file whose bytes are replaced each round (no heap traffic per round).
  MemoryFile oFile;
  Bytes& rStream = oFile.Data();
  // The longest random stream has 20 + 63 = 83 bytes, so the buffer need not grow in those rounds.
  rStream.reserve(256);
  int iDecoded = 0;
  for (int i = 0; i < 20000; i++)
  {
    rStream.clear();
    if (i % 2 == 0)
    {
      // Random commands behind a plausible header.
      const uint32_t auiHeader[5] = {0x5A4B4E52u, i % 4 ? 0x10002u : 0x10003u, uint32_t(oRandom() % 64), uint32_t(oRandom() % 200),
                                     uint32_t(oRandom())};
      const uint8_t* p = reinterpret_cast<const uint8_t*>(auiHeader);
      // The fifth word, the XOR value, is written only for version 0x10003, whose header has 20
      // bytes instead of 16.
      rStream.insert(rStream.end(), p, p + (i % 4 ? 16 : 20));
      for (uint32_t j = 0; j < auiHeader[2]; j++) rStream.push_back(uint8_t(oRandom()));
      // About one stream in eight is cut at a random place, which may fall inside the header.
      if (oRandom() % 8 == 0) rStream.resize(oRandom() % rStream.size());
    }
    else
    {
      // A sound stream with a few bytes changed (the header included).
      rStream = oSound;
      for (int j = 1 + int(oRandom() % 3); j > 0; j--) rStream[oRandom() % rStream.size()] = uint8_t(oRandom());
    }
    oFile.Seek(0, TSEEK_SET);
    TCompress::Header oHeader;
    // A changed header can claim a huge unpacked size. The limit keeps the test from allocating
    // it.
    if (TCompress::GetHeader(&oFile, oHeader) != 0 || oHeader.Size > 4096) continue;
    // Memory of exactly the unpacked size from the C library, which the
    // sanitizer fences in: an overrun is caught.
    uint8_t* pOut = static_cast<uint8_t*>(malloc(oHeader.Size ? oHeader.Size : 1));
    const TUINT32 uiResult = TCompress::Decompress(&oFile, &oHeader, pOut, oHeader.Size);
    free(pOut);
    // A result is either a byte count within the buffer or an error code, which is negative when
    // seen as signed: -3 arrives as 0xFFFFFFFD.
    EXPECT_TRUE(uiResult <= oHeader.Size || TINT32(uiResult) < 0);
    EXPECT_LE(oFile.Tell(), rStream.size());
    iDecoded++;
  }
  // More than half of the rounds must get past the header, otherwise the decoder itself would
  // hardly be tried.
  EXPECT_GT(iDecoded, 10000);
}
