/*
 * Turns script text into a token stream, then into a token file and a matching line file.
 * TokeniseScript runs the engine's lexer over the text in memory, stops at the first error and
 * swaps identifiers that spell keywords for keyword kinds. ScriptTokenFile and ScriptLineFile both
 * walk the stream in the same order, so entry i in one belongs to entry i in the other.
 * WriteDemoScripts chains all of this for the demo scripts, which are first joined into one text.
 */
#include "Fixtures/ScriptWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "File/TFileLexerUTF8.h"
#include "Fixtures/KVZWriter.h"
#include "Fixtures/MemoryFile.h"
#include "Vorlen/T2Allocator.h"
#include "Vorlen/TListener.h"
#include "Vorlen/TPString8Pool.h"
#include "Vorlen/TUtil.h"

#ifndef VORLEN_DEMO_SCRIPTS_DIR
// This fallback is a relative path, so it is resolved against the working directory.
#define VORLEN_DEMO_SCRIPTS_DIR "DemoScripts"
#endif

namespace fixtures {

namespace scriptwriter {

// For these kinds the token's content is a string; HasValue covers them and the number kinds too.
bool HasText(uint32_t a_uiType)
{
  using Vorlen::TFileLexer;
  return a_uiType == TFileLexer::TOKEN_IDENT || a_uiType == TFileLexer::TOKEN_STRING || a_uiType == TFileLexer::TOKEN_COMMENT ||
         a_uiType == TFileLexer::TOKEN_INCLUDE;
}

// Relies on the lexer's enum keeping the value-carrying kinds contiguous from TOKEN_IDENT to
// TOKEN_INCLUDE. Keywords lie above that range and are stored as a kind byte alone.
bool HasValue(uint32_t a_uiType)
{
  return a_uiType >= Vorlen::TFileLexer::TOKEN_IDENT && a_uiType <= Vorlen::TFileLexer::TOKEN_INCLUDE;
}

// The first error the lexer reports.
struct ErrorCatcher
{
  static Vorlen::TBOOL OnError(ErrorCatcher* a_pCatcher, Vorlen::TFileLexerUTF8*, Vorlen::TFileLexerUTF8::ErrorEvent* a_pEvent)
  {
    // Later errors are ignored once a message is held. A null message becomes "error", because
    // TokeniseScript recognises failure by the text not being empty.
    if (a_pCatcher->oMessage.empty())
    {
      a_pCatcher->iLine = a_pEvent->m_iLine;
      a_pCatcher->oMessage = a_pEvent->m_szMessage ? a_pEvent->m_szMessage : "error";
    }
    return TTRUE;
  }
  int iLine = 0;
  std::string oMessage;
};

// The lexer keeps texts as pooled strings: without a pool (a program that
// made no engine) one is installed while it works.
class PoolWhileTokenising : Vorlen::TUtil
{
public:
  // Never instantiated: the class only derives from TUtil so that the nested Scope can call its
  // pool functions by their plain names.
  PoolWhileTokenising() = delete;

  struct Scope
  {
    Scope() : m_bOwnsSlot(false), m_pPrevious(nullptr)
    {
      // With a pool already installed, m_pPool stays null and the destructor leaves everything
      // alone.
      if (Vorlen::TUtil::GetTPStringPool()) return;
      // The slot is created, and later destroyed, here only when the TUtil singleton does not
      // exist; otherwise just the pool in it is swapped.
      m_bOwnsSlot = !Vorlen::TUtil::IsSingletonCreated();
      if (m_bOwnsSlot) CreateTPStringPool();
      m_pPool.reset(new Vorlen::TPString8Pool(Vorlen::GetGlobalAllocator()));
      m_pPrevious = Vorlen::TUtil::SetTPStringPool(m_pPool.get());
    }
    ~Scope()
    {
      if (!m_pPool) return;
      // Undoes the constructor in reverse: the previous pool goes back before ours is freed, so
      // the slot never refers to a deleted pool, and the slot itself goes last.
      Vorlen::TUtil::SetTPStringPool(m_pPrevious);
      m_pPool.reset();
      if (m_bOwnsSlot) DestroyTPStringPool();
    }
    bool m_bOwnsSlot;
    Vorlen::TPString8Pool* m_pPrevious;
    std::unique_ptr<Vorlen::TPString8Pool> m_pPool;
  };
};

}  // namespace scriptwriter

const std::vector<std::string>& ScriptKeywords()
{
  // A text's position is its encoding: "if" at index 2 is kind 27. Inserting or reordering entries
  // renumbers every keyword after that point.
  static const std::vector<std::string> s_oKeywords = {
      "state",          // 25: a state's name follows
      "machine",        // 26: a machine's body
      "if",             // 27
      "transition",     // 28
      "native",         // 29: optional before a native call
      "local",          // 30
      "static",         // 31: a global
      "initial",        // 32
      "startexit",      // 33
      "endexit",        // 34
      "everyframe",     // 35
      "goto",           // 36
      "call",           // 37
      "callnamed",      // 38: the called machine named by a value
      "immediate",      // 39
      "stay",           // 40
      "myunit",         // 41
      "t_machine",      // 42
      "t_state",        // 43
      "else",           // 44 to 48 are read as names
      "while",          // 45
      "return",         // 46
      "break",          // 47
      "continue",       // 48
      "true",           // 49
      "false",          // 50
      "null",           // 51
      "assert",         // 52
      "nop",            // 53: the empty statement
      "setexception",   // 54
      "checkexception", // 55
      "clearexception", // 56
  };
  return s_oKeywords;
}

ScriptStream TokeniseScript(const std::string& a_rText)
{
  using Vorlen::TFileLexer;
  // Declared first so that it is destroyed last, after the lexer and the tokens that use pooled
  // strings.
  const scriptwriter::PoolWhileTokenising::Scope oPool;
  MemoryFile oFile(std::vector<uint8_t>(a_rText.begin(), a_rText.end()));
  Vorlen::TFileLexerUTF8 oLexer(&oFile, 1);
  scriptwriter::ErrorCatcher oErrors;
  Vorlen::TListener<scriptwriter::ErrorCatcher, Vorlen::TFileLexerUTF8, Vorlen::TFileLexerUTF8::ErrorEvent> oListener;
  oListener.Connect(oLexer.GetEmitter(), &oErrors, &scriptwriter::ErrorCatcher::OnError, 0);

  ScriptStream oStream;
  oStream.oCustomNames = ScriptKeywords();
  for (;;)
  {
    TFileLexer::Token oToken;
    oLexer.GetNextToken(oToken);
    // Tested after each token and before the end-of-file test, so that an error reported while
    // reaching the end still throws.
    if (!oErrors.oMessage.empty())
      throw std::runtime_error("script line " + std::to_string(oErrors.iLine) + ": " + oErrors.oMessage);
    if (oToken.GetType() == TFileLexer::TOKEN_EOF) break;
    ScriptToken oOut{oToken.GetType(), "", oToken.GetUInteger(), oToken.GetLine()};
    if (scriptwriter::HasText(oOut.uiType))
    {
      oOut.oText = oToken.GetString().GetString();
      // The number was read from the token regardless of its kind; for texts it has no meaning and
      // is cleared.
      oOut.uiValue = 0;
    }
    if (oOut.uiType == TFileLexer::TOKEN_IDENT)
    {
      // The match is exact and case-sensitive, and applies to identifiers only: a quoted "goto"
      // stays a string, while a bare goto at index 11 becomes kind 36.
      const auto it = std::find(oStream.oCustomNames.begin(), oStream.oCustomNames.end(), oOut.oText);
      if (it != oStream.oCustomNames.end())
      {
        oOut.uiType = TFileLexer::TOKEN_NUMOF + uint32_t(it - oStream.oCustomNames.begin());
        oOut.oText.clear();
      }
    }
    oStream.oTokens.push_back(oOut);
  }
  oListener.Disconnect();
  return oStream;
}

std::vector<uint8_t> ScriptTokenFile(const ScriptStream& a_rStream, bool a_bCompressed)
{
  KVZWriter oWriter;
  KVZWriter::Section& rHeader = oWriter.AddSection();
  KVZWriter::Section& rData = oWriter.AddSection();
  KVZWriter::Section& rTexts = oWriter.AddSection();

  std::map<std::string, uint32_t> oTextAt;
  // Stores each distinct text once; repeated identifiers and keyword names share its offset.
  auto fText = [&](const std::string& a_rText) {
    auto it = oTextAt.find(a_rText);
    if (it != oTextAt.end()) return it->second;
    return oTextAt[a_rText] = rTexts.PutString(a_rText);
  };

  // Kinds are cut to one byte, so a value above 255 would lose its high bits.
  for (const ScriptToken& rToken : a_rStream.oTokens) rData.Put<uint8_t>(uint8_t(rToken.uiType));
  // The values are words and need alignment: five kind bytes put the first value at offset 8.
  rData.Align(4);
  const uint32_t uiValues = rData.Size();
  for (const ScriptToken& rToken : a_rStream.oTokens)
  {
    // Tokens without a value leave no gap, so a value's index is the number of value-carrying
    // tokens before it. For the kinds IDENT, keyword, IDENT, the second identifier's value is at
    // index 1.
    if (!scriptwriter::HasValue(rToken.uiType)) continue;
    if (scriptwriter::HasText(rToken.uiType))
      rData.PutPointer(rTexts, fText(rToken.oText));
    else
      rData.Put<uint32_t>(rToken.uiValue);
  }
  const uint32_t uiNames = rData.Size();
  for (const std::string& rName : a_rStream.oCustomNames) rData.PutPointer(rTexts, fText(rName));
  // Keeps the text section from being empty when the stream holds no texts.
  rTexts.PutZeros(1);

  rHeader.Put<uint32_t>(0);
  rHeader.Put<uint32_t>(uint32_t(a_rStream.oCustomNames.size()));
  rHeader.PutPointer(rData, 0);
  rHeader.PutPointer(rData, uiValues);
  rHeader.Put<int32_t>(int32_t(a_rStream.oTokens.size()));
  // Without custom names the header holds a null pointer instead of an address past the values.
  if (a_rStream.oCustomNames.empty())
    rHeader.Put<uint32_t>(0);
  else
    rHeader.PutPointer(rData, uiNames);
  oWriter.AddSymbol("Main", rHeader, 0);
  return oWriter.Write(a_bCompressed);
}

std::vector<uint8_t> ScriptLineFile(const ScriptStream& a_rStream)
{
  KVZWriter oWriter;
  KVZWriter::Section& rLines = oWriter.AddSection();
  for (const ScriptToken& rToken : a_rStream.oTokens) rLines.Put<int32_t>(rToken.iLine);
  oWriter.AddSymbol("LineNums", rLines, 0);
  return oWriter.Write(false);
}

void WriteScriptFiles(const std::string& a_rFolder, const std::string& a_rListName, const ScriptStream& a_rStream)
{
  const std::string oUnits = a_rFolder + "/Data/Units";
  std::filesystem::create_directories(oUnits);
  WriteBytes(oUnits + "/" + a_rListName + ".kvz", ScriptTokenFile(a_rStream));
  WriteBytes(oUnits + "/" + a_rListName + "D.kvz", ScriptLineFile(a_rStream));
}

std::string DemoScriptText()
{
  std::vector<std::filesystem::path> oFiles;
  for (const auto& rEntry : std::filesystem::directory_iterator(VORLEN_DEMO_SCRIPTS_DIR))
    if (rEntry.path().extension() == ".fsm") oFiles.push_back(rEntry.path());
  // Directory iteration has no specified order; sorting makes the joined text repeatable.
  std::sort(oFiles.begin(), oFiles.end());
  std::string oText;
  for (const std::filesystem::path& rFile : oFiles)
  {
    std::ifstream oIn(rFile, std::ios::binary);
    if (!oIn) throw std::runtime_error("cannot read " + rFile.string());
    std::ostringstream oContent;
    oContent << oIn.rdbuf();
    oText += oContent.str();
    // Keeps the last token of one script from merging with the first of the next when a file lacks
    // a final newline. The emptiness test guards back() when the leading files are empty.
    if (!oText.empty() && oText.back() != '\n') oText += '\n';
  }
  return oText;
}

void WriteDemoScripts(const std::string& a_rFolder)
{
  // Line numbers, in errors and in the line file, count through the joined text and not within a
  // single script.
  WriteScriptFiles(a_rFolder, "allfsms", TokeniseScript(DemoScriptText()));
}

}  // namespace fixtures
