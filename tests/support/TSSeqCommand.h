// One scripted-sequence command record in the engine heap, its strings
// after it (their addresses fit the record's 32-bit fields), for tests that
// hand single commands to actors.
//
//   testsupport::TSSeqCommand oWave = testsupport::TSSeqCommand::Animation("Wave", 2);
//   pActor->StartCommand(SSEQCMD_ANIMATION, oWave.Get());
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "Core/TMemory.h"
#include "FSM/ASSeqCommand.h"

namespace testsupport {

class TSSeqCommand
{
public:
  // Words from word 3 on: a string when bString, else the bits.
  struct Word
  {
    bool bString;
    Vorlen::TUINT32 uiBits;
    std::string oText;
    bool bNull;
  };
  static Word Int(Vorlen::TINT32 a_iValue) { return {false, Vorlen::TUINT32(a_iValue), {}, false}; }
  static Word Text(const char* a_szText) { return a_szText ? Word{true, 0, a_szText, false} : Word{true, 0, {}, true}; }

  TSSeqCommand(Vorlen::TINT32 a_eType, const std::vector<Word>& a_rWords)
  {
    size_t uiSize = 28;
    for (const Word& rWord : a_rWords) uiSize += rWord.bString ? rWord.oText.size() + 1 : 0;
    m_pBlock = static_cast<Vorlen::TUINT8*>(TMalloc(Vorlen::TUINT32(uiSize)));
    memset(m_pBlock, 0, uiSize);
    const Vorlen::TINT32 aHeader[3] = {a_eType, 0, 0};
    memcpy(m_pBlock, aHeader, sizeof(aHeader));
    size_t uiText = 28;
    for (size_t w = 0; w < a_rWords.size() && w < 4; w++)
    {
      Vorlen::TUINT32 uiBits = a_rWords[w].uiBits;
      if (a_rWords[w].bString && !a_rWords[w].bNull)
      {
        memcpy(m_pBlock + uiText, a_rWords[w].oText.c_str(), a_rWords[w].oText.size() + 1);
        uiBits = Vorlen::TUINT32(reinterpret_cast<uintptr_t>(m_pBlock + uiText));
        uiText += a_rWords[w].oText.size() + 1;
      }
      memcpy(m_pBlock + 12 + w * 4, &uiBits, 4);
    }
  }
  ~TSSeqCommand() { TFree(m_pBlock); }
  TSSeqCommand(TSSeqCommand&& a_rOther) noexcept : m_pBlock(a_rOther.m_pBlock) { a_rOther.m_pBlock = nullptr; }
  TSSeqCommand(const TSSeqCommand&) = delete;
  TSSeqCommand& operator=(const TSSeqCommand&) = delete;

  // Opcode 4: the animation name (word 4) and repeat count (word 5).
  static TSSeqCommand Animation(const char* a_szName, Vorlen::TINT32 a_iRepeats)
  {
    return TSSeqCommand(SSEQCMD_ANIMATION, {Int(0), Text(a_szName), Int(a_iRepeats), Int(0)});
  }
  // Opcode 12: the name (word 3) and up to three arguments.
  static TSSeqCommand Named(const char* a_szName, const char* a_szFirst = nullptr, const char* a_szSecond = nullptr, const char* a_szThird = nullptr)
  {
    return TSSeqCommand(SSEQCMD_NAMED, {Text(a_szName), Text(a_szFirst), Text(a_szSecond), Text(a_szThird)});
  }

  const ASSeqCommand* Get() const { return reinterpret_cast<const ASSeqCommand*>(m_pBlock); }

private:
  Vorlen::TUINT8* m_pBlock;
};

}  // namespace testsupport
