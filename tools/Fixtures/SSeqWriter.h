// Builds scripted-sequence files (".qmx"): a 24-byte header with two fix-up
// lists, the info record (name, track count, kinds, first-command offsets),
// the tracks' command records and their strings. Every pointer the file
// holds is listed in one of the two fix-up lists (they alternate, list B
// with a base offset of its own), so that both lists are used. Each track
// gets its end record when written.
//
//   fixtures::SSeqWriter oWriter("SS01_start");
//   int iMaster = oWriter.AddTrack(0);
//   oWriter.Wait(iMaster, 0, 2.0f);
//   oWriter.SetFlag(iMaster, 3);
//   int iFarmer = oWriter.AddTrack(16);
//   oWriter.Animation(iFarmer, "walk", 2);
//   std::vector<uint8_t> oFile = oWriter.Write();
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

class SSeqWriter
{
public:
  // A command's operand: an integer or float word, or a string (a pointer;
  // bIsNull writes a null pointer).
  struct Operand
  {
    enum Kind
    {
      INT,
      FLOAT,
      STRING,
      NONE,
    };
    Kind eKind;
    uint32_t uiBits;
    std::string oText;

    static Operand Int(int32_t a_iValue) { return {INT, uint32_t(a_iValue), {}}; }
    static Operand Float(float a_fValue);
    static Operand String(const std::string& a_rText) { return {STRING, 0, a_rText}; }
    // A null string pointer.
    static Operand Null() { return {NONE, 0, {}}; }
  };

  // Record sizes by opcode.
  static int32_t CommandSize(int32_t a_iType);

  explicit SSeqWriter(const std::string& a_rName) : m_oName(a_rName) {}

  // A track of the actor kind; its index.
  int AddTrack(int32_t a_iKind);
  // A command with its flag mode, flag number and operands (words 3 on,
  // padded with zeros to the opcode's size).
  void Add(int a_iTrack, int32_t a_iType, uint32_t a_uiFlagMode, int32_t a_iFlag, const std::vector<Operand>& a_rOperands);

  void Position(int a_iTrack, float a_fX, float a_fY, float a_fZ) { Add(a_iTrack, 0, 0, 0, {F(a_fX), F(a_fY), F(a_fZ)}); }
  void Wait(int a_iTrack, int32_t a_iFlag, float a_fSeconds) { Add(a_iTrack, 3, 0, 0, {I(a_iFlag), F(a_fSeconds)}); }
  void Animation(int a_iTrack, const std::string& a_rName, int32_t a_iRepeats) { Add(a_iTrack, 4, 0, 0, {I(0), S(a_rName), I(a_iRepeats)}); }
  // Kind 0 a voice-over sub-stream, 1 a sound cue.
  void Sound(int a_iTrack, int32_t a_iNumber, int32_t a_iKind) { Add(a_iTrack, 5, 0, 0, {I(0), I(a_iNumber), I(a_iKind)}); }
  void Fade(int a_iTrack, bool a_bToBlack, float a_fSeconds) { Add(a_iTrack, 7, 0, 0, {I(a_bToBlack ? 1 : 0), F(a_fSeconds)}); }
  void ActorBit(int a_iTrack, int32_t a_iBit) { Add(a_iTrack, 8, 0, 0, {I(a_iBit)}); }
  void SetFlag(int a_iTrack, int32_t a_iFlag) { Add(a_iTrack, 9, 0, a_iFlag, {}); }
  void Label(int a_iTrack) { Add(a_iTrack, 10, 0, 0, {}); }
  void JumpToLabel(int a_iTrack) { Add(a_iTrack, 11, 0, 0, {}); }
  // A named command with up to three arguments (empty: null).
  void Named(int a_iTrack, const std::string& a_rName, const std::string& a_rFirst = "", const std::string& a_rSecond = "",
             const std::string& a_rThird = "");

  // Damage and options.
  // No end record is added to the track.
  void SetNoEnd(int a_iTrack) { m_oTracks[size_t(a_iTrack)].bNoEnd = true; }
  // The base offset of fix-up list B (its pointers are stored less it).
  void SetBaseB(uint32_t a_uiBase) { m_uiBaseB = a_uiBase; }

  struct Layout
  {
    uint32_t uiKinds;          // data offset of the kinds array
    uint32_t uiOffsets;        // data offset of the first-command offsets
    std::vector<uint32_t> oTrackStarts;  // data offset of each track's first record
    uint32_t uiFixUpA;         // data offsets of the lists
    uint32_t uiFixUpB;
  };
  // The whole file; a_pLayout receives where things went.
  std::vector<uint8_t> Write(Layout* a_pLayout = nullptr) const;

private:
  static Operand I(int32_t a_iValue) { return Operand::Int(a_iValue); }
  static Operand F(float a_fValue) { return Operand::Float(a_fValue); }
  static Operand S(const std::string& a_rText) { return Operand::String(a_rText); }

  struct Command
  {
    int32_t iType;
    uint32_t uiFlagMode;
    int32_t iFlag;
    std::vector<Operand> oOperands;
  };
  struct Track
  {
    int32_t iKind;
    std::vector<Command> oCommands;
    bool bNoEnd = false;
  };

  std::string m_oName;
  std::vector<Track> m_oTracks;
  uint32_t m_uiBaseB = 8;
};

}  // namespace fixtures
