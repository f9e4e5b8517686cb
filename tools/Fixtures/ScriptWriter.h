// Pre-tokenised unit scripts: script text turned into the token stream the
// engine's token-file lexer reads (the resource file with the symbol "Main":
// the header, one kind byte per token, the values of identifiers, strings and
// numbers, and the keyword texts) and the line file (symbol "LineNums").
// Identifiers that spell a keyword of the state-machine language become that
// keyword's kind (25 + its index in ScriptKeywords()).
//
//   fixtures::ScriptStream oStream = fixtures::TokeniseScript("graze { machine graze { state eat { } } }");
//   fixtures::WriteScriptFiles("out", "allfsms", oStream);   // out/Data/Units/allfsms.kvz and allfsmsD.kvz
//
// Damaged streams: change the tokens or the keyword texts before writing;
// ScriptTokenFile writes them as given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

struct ScriptToken
{
  uint32_t uiType;
  // The text of identifiers, strings, comments and includes.
  std::string oText;
  // The value of the number kinds (a float's bits).
  uint32_t uiValue;
  int32_t iLine;
};

struct ScriptStream
{
  std::vector<ScriptToken> oTokens;
  // The texts of kinds 25 and up, kind 25 first.
  std::vector<std::string> oCustomNames;
};

// The keyword texts of the state-machine language, keyword 25 first.
const std::vector<std::string>& ScriptKeywords();

// The tokens of a script text, with the keyword texts as the custom names.
// Comments are skipped; a text the lexer refuses throws std::runtime_error
// with the line.
ScriptStream TokeniseScript(const std::string& a_rText);

// The token file, and the line file of the same stream.
std::vector<uint8_t> ScriptTokenFile(const ScriptStream& a_rStream, bool a_bCompressed = false);
std::vector<uint8_t> ScriptLineFile(const ScriptStream& a_rStream);

// "<folder>/Data/Units/<list>.kvz" and "<folder>/Data/Units/<list>D.kvz"
// (the folders are made).
void WriteScriptFiles(const std::string& a_rFolder, const std::string& a_rListName, const ScriptStream& a_rStream);

// The demo world's unit scripts (tools/DemoScripts/*.fsm, in name order),
// one text.
std::string DemoScriptText();
// The demo scripts tokenised into "<folder>/Data/Units/allfsms.kvz" and
// "allfsmsD.kvz".
void WriteDemoScripts(const std::string& a_rFolder);

}  // namespace fixtures
