/*
 * Tables of inputs and expected results fix how TFile tidies one path and joins two, with the
 * forward slash as the separator in the results.
 */
#include <gtest/gtest.h>

#include "File/TFile.h"

using Vorlen::TFile;
using Vorlen::TString8;

TEST(TFilePath, SimplifyPath)
{
  struct Case
  {
    const char* szPath;
    const char* szResult;
  };
  // A ".." cancels the name before it and stays when no name is left: in "a/../../b" the first
  // takes "a" and the second remains, giving "../b".
  const Case aCases[] = {
      {"a/./b/../c", "a/c"},
      {"../x", "../x"},
      {"C:\\a\\..\\b", "C:/b"},
      {"/a//b", "/a//b"},
      {"a/b/", "a/b/"},
      {"a/../../b", "../b"},
      {"/..", "/.."},
      {"", ""},
      {"/", "/"},
      {"a\\b\\.\\c", "a/b/c"},
      {"../../a/../b", "../../b"},
      {"C:", "C:"},
      {"C:/..", "C:/.."},
      {"C:/a/b/../../..", "C:/.."},
      {"/a/b/../..", "/"},
      {"a/..", ""},
      {"./a", "a"},
      {"a/.", "a"},
  };
  for (const Case& rCase : aCases) EXPECT_STREQ(TFile::SimplifyPath(rCase.szPath), rCase.szResult) << rCase.szPath;
}

TEST(TFilePath, ConcatPath)
{
  struct Case
  {
    const char* szBase;
    const char* szPath;
    const char* szResult;
  };
  // A drive without a slash replaces just the drive, so "D:x" still lands in "game"; "/x" keeps
  // the base's drive and drops its folder; "D:\x" replaces both.
  const Case aCases[] = {
      {"C:\\game", "D:x", "D:/game/x"},
      {"C:\\game", "/x", "C:/x"},
      {"", "x", "x"},
      {"/", "Data/x.kvz", "/Data/x.kvz"},
      {"/", "../x", "/../x"},
      {"C:\\game\\", "data\\x", "C:/game/data/x"},
      {"C:\\game", "D:\\x", "D:/x"},
      {"base", "", "base"},
      {"a/b", "../c", "a/c"},
      {"C:", "x", "C:x"},
  };
  for (const Case& rCase : aCases)
    EXPECT_STREQ(TFile::ConcatPath(rCase.szBase, rCase.szPath), rCase.szResult) << rCase.szBase << " + " << rCase.szPath;
}
