// The data-driven GUI's host interfaces for tests: a texture factory that
// hands out IDs in registration order (names it is told to refuse get
// 0xFFFF), a font factory over a list of names, a sound factory that knows
// only some sounds, and an audio context that records what it plays. Header
// only, so that only the programs that use them link the GUI.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TGUI/TGUIAudioContext.h"
#include "TGUI/TGUIFontFactory.h"
#include "TGUI/TGUISoundFactory.h"
#include "TGUI/TGUITextureFactory.h"

namespace testsupport {

// A texture's ID is its index in m_aNames, and m_aFlags runs parallel to it. Both grow together
// and nothing is removed, so an ID stays valid for the factory's life.
class TFakeTextureFactory : public Vorlen::TGUITextureFactory
{
public:
  // Stops new registrations only: GetTextureID looks for the name first, so one that already has
  // an ID keeps it.
  void Refuse(const std::string& a_rName) { m_oRefused.insert(a_rName); }
  // One size serves every ID, including those handed out before the call and those never handed
  // out.
  void SetSize(Vorlen::TUINT16 a_uiWidth, Vorlen::TUINT16 a_uiHeight)
  {
    m_uiWidth = a_uiWidth;
    m_uiHeight = a_uiHeight;
  }
  size_t Count() const { return m_aNames.size(); }

  Vorlen::TUINT16 GetTextureID(const Vorlen::TPString8& a_rName) override
  {
    const Vorlen::TUINT16 uiID = FindTextureID(a_rName);
    if (uiID != NO_TEXTURE) return uiID;
    // Once 0xFFFF names are held the next is refused, so the highest ID is 0xFFFE and none can
    // equal NO_TEXTURE.
    if (m_oRefused.count(a_rName.GetString()) || m_aNames.size() >= NO_TEXTURE) return NO_TEXTURE;
    m_aNames.push_back(a_rName);
    m_aFlags.push_back(0);
    return Vorlen::TUINT16(m_aNames.size() - 1);
  }
  Vorlen::TUINT16 FindTextureID(const Vorlen::TPString8& a_rName) override
  {
    for (size_t i = 0; i < m_aNames.size(); i++)
      if (m_aNames[i] == a_rName) return Vorlen::TUINT16(i);
    return NO_TEXTURE;
  }
  // An ID out of range gives the empty m_oNone. Otherwise the reference points into m_aNames, and
  // a later GetTextureID that adds a name may invalidate it.
  const Vorlen::TPString8& GetTextureName(Vorlen::TUINT16 a_uiID) override { return a_uiID < m_aNames.size() ? m_aNames[a_uiID] : m_oNone; }
  Vorlen::TUINT16 GetTextureWidth(Vorlen::TUINT16) override { return m_uiWidth; }
  Vorlen::TUINT16 GetTextureHeight(Vorlen::TUINT16) override { return m_uiHeight; }
  Vorlen::TBOOL TestTextureFlags(Vorlen::TUINT16 a_uiID, Vorlen::TUINT32 a_uiMask) override
  {
    // One shared bit is enough: flags 5 with mask 6 answer true, through bit 4.
    return a_uiID < m_aFlags.size() && (m_aFlags[a_uiID] & a_uiMask) != 0;
  }
  void SetTextureFlags(Vorlen::TUINT16 a_uiID, Vorlen::TUINT32 a_uiMask, Vorlen::TBOOL a_bOn) override
  {
    if (a_uiID >= m_aFlags.size()) return;
    // Bits outside the mask are kept: flags 5 with mask 3 become 7 when set and 4 when cleared.
    m_aFlags[a_uiID] = a_bOn ? (m_aFlags[a_uiID] | a_uiMask) : (m_aFlags[a_uiID] & ~a_uiMask);
  }
  Vorlen::TUINT16 GetFirstTextureID() override { return m_aNames.empty() ? NO_TEXTURE : 0; }
  Vorlen::TUINT16 GetNextTextureID(Vorlen::TUINT16 a_uiID) override
  {
    // With three names, 1 gives 2 and 2 gives NO_TEXTURE, which ends the walk. The sum is wider
    // than 16 bits, so 0xFFFF does not wrap round to 0.
    return size_t(a_uiID) + 1 < m_aNames.size() ? Vorlen::TUINT16(a_uiID + 1) : NO_TEXTURE;
  }

private:
  std::vector<Vorlen::TPString8> m_aNames;
  std::vector<Vorlen::TUINT32> m_aFlags;
  std::set<std::string> m_oRefused;
  Vorlen::TPString8 m_oNone;
  Vorlen::TUINT16 m_uiWidth = 256;
  Vorlen::TUINT16 m_uiHeight = 256;
};

// Like the texture factory, an ID is an index into the names, but no name is refused: GetFontID
// registers whatever FindFontID answers -1 for.
class TFakeFontFactory : public Vorlen::TGUIFontFactory
{
public:
  Vorlen::TINT32 GetFontID(const Vorlen::TPString8& a_rName) override
  {
    const Vorlen::TINT32 iID = FindFontID(a_rName);
    if (iID >= 0) return iID;
    m_aNames.push_back(a_rName);
    return Vorlen::TINT32(m_aNames.size() - 1);
  }
  Vorlen::TINT32 FindFontID(const Vorlen::TPString8& a_rName) override
  {
    for (size_t i = 0; i < m_aNames.size(); i++)
      if (m_aNames[i] == a_rName) return Vorlen::TINT32(i);
    return -1;
  }
  const Vorlen::TPString8& GetFontName(Vorlen::TINT32 a_iID) override
  {
    return a_iID >= 0 && size_t(a_iID) < m_aNames.size() ? m_aNames[size_t(a_iID)] : m_oNone;
  }

private:
  std::vector<Vorlen::TPString8> m_aNames;
  Vorlen::TPString8 m_oNone;
};

// Knows the sounds it is given, whatever the requesting class.
class TFakeSoundFactory : public Vorlen::TGUISoundFactory
{
public:
  void Add(const std::string& a_rSound, Vorlen::TUINT16 a_uiID) { m_aSounds.emplace_back(a_rSound, a_uiID); }
  const std::vector<std::string>& Requests() const { return m_aRequests; }

  Vorlen::TUINT16 GetSoundID(const PProperties::PPropertyName& a_rRequest) override
  {
    // Recorded before the search, as "name/subname", so requests for unknown sounds are listed
    // too.
    m_aRequests.push_back(std::string(a_rRequest.GetName().GetString()) + "/" + a_rRequest.GetSubName().GetString());
    // Only the subname is compared, and the first match wins: adding a sound again under another
    // ID has no effect.
    for (const auto& rSound : m_aSounds)
      if (rSound.first == a_rRequest.GetSubName().GetString()) return rSound.second;
    return NO_SOUND;
  }
  void Reserved4() override {}
  void Reserved5() override {}

private:
  std::vector<std::pair<std::string, Vorlen::TUINT16>> m_aSounds;
  std::vector<std::string> m_aRequests;
};

// Plays nothing; it keeps the IDs in call order, repeats included, and drops those that IsSound
// rejects.
class TFakeAudioContext : public Vorlen::TGUIAudioContext
{
public:
  const std::vector<Vorlen::TUINT16>& Played() const { return m_aPlayed; }
  void PlaySound(Vorlen::TUINT16 a_uiSoundID) override
  {
    if (Vorlen::TGUISoundFactory::IsSound(a_uiSoundID)) m_aPlayed.push_back(a_uiSoundID);
  }

private:
  std::vector<Vorlen::TUINT16> m_aPlayed;
};

}  // namespace testsupport
