// The engine's byte-oriented LZ compression ("RNKZ" streams).
//
// A stream is a header (magic, version, packed size, unpacked size and, in
// version 1.3, a XOR value) followed by commands. A command's first byte C:
// bit 7 set = literal run, clear = back-reference; bit 6 set = a second
// length byte follows; the length n is C & 0x3F (or ((C & 0x3F) << 8) | next)
// and the run or copy has n + 1 bytes. A back-reference carries an offset
// byte D (bit 7: a second byte follows); the distance is o + 1. Copies go one
// byte at a time in increasing order, so short distances repeat bytes.
//
// Both directions work on an engine file at its current position. The class
// carries no state.
#pragma once

#include <atomic>

#include "Core/Types.h"

namespace Vorlen {

class TFile;

class TCompress
{
public:
  struct Header
  {
    TUINT32 Magic;
    TUINT32 Version;
    // Command bytes behind the header.
    TUINT32 CompressedSize;
    // Bytes the stream decompresses to.
    TUINT32 Size;
    // Version 1.3: its low 8 bits are XORed into every output byte.
    TUINT32 XorValue;
  };

  static constexpr TUINT32 HEADER_SIZE_12 = 16;
  static constexpr TUINT32 HEADER_SIZE_13 = 20;
  static constexpr TUINT32 VERSION_12 = 0x10002;
  static constexpr TUINT32 VERSION_13 = 0x10003;
  static constexpr TUINT32 maxlength = 0x4000;

  // Result codes of GetHeader and Decompress (Decompress hands them back as
  // unsigned values).
  static constexpr TINT32 ERROR_MAGIC = -1;
  static constexpr TINT32 ERROR_VERSION = -2;
  static constexpr TINT32 ERROR_CAPACITY = -3;
  static constexpr TINT32 ERROR_SHORTREAD = -4;
  // The command stream is broken: it reaches before the output's start or
  // past its unpacked size, ends inside a command, or the file ends first.
  static constexpr TINT32 ERROR_CORRUPT = -5;

  // The byte order in which headers are read (false: little-endian).
  static std::atomic<TBOOL> ms_bIsBigEndian;
  // The longest distance the compressor may use.
  static TINT32 usemaxoffset;

  // Reads the header at the current position (byte-reversed when
  // ms_bIsBigEndian is set): 0 with the file behind the header; -4 on a
  // short read, -1 on a wrong magic, the file put back in both cases.
  static TINT8 GetHeader(TFile* a_pFile, Header& a_rHeader);

  // Decompresses the stream whose header was just read into a_pDestination.
  // Returns the bytes written (the unpacked size for a sound stream) or, as
  // unsigned values, -1 (magic), -2 (version), -3 (unpacked size above
  // a_uiCapacity; nothing read) or -5 (broken stream; nothing outside the
  // first unpacked-size bytes of the destination is written).
  static TUINT32 Decompress(TFile* a_pFile, Header* a_pHeader, void* a_pDestination, TUINT32 a_uiCapacity);

  // Reads one command from the file: the literal flag, its length and, for a
  // back-reference, the distance (0 for a literal run). Returns the bytes
  // read (1 to 4), 0 when the file ended first.
  static TUINT32 GetCommand(TFile* a_pFile, TBOOL& a_rbLiteral, TUINT32& a_ruiLength, TINT32& a_riDistance);

  // Writes a version 1.2 stream of a_uiSize bytes at the current position
  // (header byte-reversed when a_bBigEndian is set) and leaves the file
  // behind it. Returns the packed size (the header not counted).
  static TUINT32 Compress(TFile* a_pFile, const void* a_pData, TUINT32 a_uiSize, TUINT32 a_uiUnused, TBOOL a_bBigEndian);

private:
  class Output;

  static TUINT32 Write(TUINT32 a_uiLength, const TUINT8*& a_rpData, Output& a_rOutput);
  static TUINT32 WriteOffset(TUINT32 a_uiLength, TUINT32 a_uiOffset, const TUINT8*& a_rpData, Output& a_rOutput);
};

}  // namespace Vorlen
